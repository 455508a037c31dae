// Windows implementation: start the named program with the running program's arguments, then
// leave.
#include "platform/program_exec.hpp"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace qm::platform {

namespace {

// The command line after its first argument, as the running program received it.
std::wstring arguments_after_program() {
  const wchar_t* line = GetCommandLineW();
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  return line;
}

}  // namespace

void close_descriptors_on_exec() {
  // CreateProcessW below passes bInheritHandles = FALSE: no handle reaches the new program.
}

std::expected<void, std::string> exec_program_with_current_arguments(
    const std::filesystem::path& program) {
  std::wstring command = L"\"" + program.wstring() + L"\"" + arguments_after_program();
  STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return std::unexpected("could not start " + program.string() + ": CreateProcessW failed (" +
                           std::to_string(GetLastError()) + ")");
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::exit(0);
}

}  // namespace qm::platform
