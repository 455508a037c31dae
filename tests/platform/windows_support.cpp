/*
 * Lets tests run a real program and find a Windows path's name on a Wine host. A ChildProcess owns
 * its process handle from construction to destruction. A null handle means the start failed, and
 * waiting, reading the exit code and destruction each check for it first.
 */
#include "windows_support.hpp"

#include <windows.h>

#include <cstdlib>

namespace qm::testing_support {

std::optional<std::string> wine_unix_path(const std::filesystem::path& windows_path) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return std::nullopt;
  // Through the generic function type: FARPROC names no signature of its own.
  const auto unix_name = reinterpret_cast<UnixName>(
      reinterpret_cast<void (*)()>(GetProcAddress(kernel, "wine_get_unix_file_name")));
  // Windows itself exports no such function, so the lookup gives null there and the result is
  // empty.
  if (unix_name == nullptr) return std::nullopt;
  char* name = unix_name(windows_path.c_str());
  if (name == nullptr) return std::nullopt;
  // Copied first, because the buffer comes from the process heap and is freed on the next line.
  std::string result(name);
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::wstring& arguments,
                           const std::filesystem::path& output) {
  // The quotes keep a program path with spaces in one piece; callers quote their own arguments.
  std::wstring command = L"\"" + program.wstring() + L"\"";
  if (!arguments.empty()) command += L" " + arguments;
  STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
  HANDLE output_file = INVALID_HANDLE_VALUE;
  if (!output.empty()) {
    SECURITY_ATTRIBUTES inherited{.nLength = sizeof(SECURITY_ATTRIBUTES),
                                  .lpSecurityDescriptor = nullptr,
                                  .bInheritHandle = TRUE};
    output_file = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output_file == INVALID_HANDLE_VALUE) return;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output_file;
    startup.hStdError = output_file;
  }
  PROCESS_INFORMATION process{};
  // Handles are inherited only when there is an output file. The command is passed as a writable
  // buffer because CreateProcessW may modify it.
  if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr,
                     output_file != INVALID_HANDLE_VALUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    CloseHandle(process.hThread);
    process_ = process.hProcess;
  }
  // Closed whether or not the start succeeded; a running child keeps its own inherited copy.
  if (output_file != INVALID_HANDLE_VALUE) CloseHandle(output_file);
}

ChildProcess::~ChildProcess() {
  if (process_ == nullptr) return;
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 1);
    // TerminateProcess only requests the end, so this wait is what guarantees it.
    WaitForSingleObject(process_, INFINITE);
  }
  CloseHandle(process_);
}

std::optional<unsigned long> ChildProcess::exit_code() const {
  DWORD code = 0;
  if (process_ == nullptr || !GetExitCodeProcess(process_, &code) || code == STILL_ACTIVE) {
    return std::nullopt;
  }
  return code;
}

bool ChildProcess::wait_for_exit(std::chrono::milliseconds deadline) {
  return process_ != nullptr &&
         WaitForSingleObject(process_, static_cast<DWORD>(deadline.count())) == WAIT_OBJECT_0;
}

}  // namespace qm::testing_support
