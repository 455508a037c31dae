// Windows implementation of the restart: start the same executable again, then leave.
#include "platform/process_restart.hpp"

#include <windows.h>

#include <cstdlib>
#include <vector>

namespace qm::platform {

// Returns only on failure: once the new process exists, std::exit ends this one.
std::expected<void, std::string> restart_current_process() {
  std::vector<wchar_t> path(32768);
  if (GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())) == 0) {
    return std::unexpected(std::string("restart failed: GetModuleFileNameW"));
  }
  STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
  PROCESS_INFORMATION process{};
  // The command line is passed on unchanged, so the new process gets the same arguments; FALSE
  // keeps inheritable handles out of it.
  if (!CreateProcessW(path.data(), GetCommandLineW(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return std::unexpected(std::string("restart failed: CreateProcessW"));
  }
  // Closing these only gives up this process's references; the new process runs on.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::exit(0);
}

}  // namespace qm::platform
