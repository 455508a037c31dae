// Windows implementation of the game-client locator: the `wmic` process query and the default
// install paths on drives C to G.
#include "platform/game_client_locator.hpp"
#include "platform/system.hpp"
#include "platform/windows/handle.hpp"
#include "platform/windows/process_snapshot.hpp"
#include "platform/wmic_output.hpp"

#include <windows.h>

#include <memory>
#include <string>

namespace qm::platform::windows_impl {

namespace {

std::wstring widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

// Runs wmic without a console window and collects its whole standard output; its standard error
// goes nowhere and its exit status is not looked at. Nothing when it cannot be started.
std::optional<std::string> run_wmic_query() {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_raw = nullptr;
  HANDLE write_raw = nullptr;
  if (!CreatePipe(&read_raw, &write_raw, &inheritable, 0)) return std::nullopt;
  Handle read_end(read_raw);
  Handle write_end(write_raw);
  // Only the child's end may be inherited, or the read below never sees the end of the output.
  SetHandleInformation(read_raw, HANDLE_FLAG_INHERIT, 0);
  Handle null_device(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inheritable, OPEN_EXISTING, 0, nullptr));
  Handle null_input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inheritable, OPEN_EXISTING, 0, nullptr));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input.get();
  startup.hStdOutput = write_raw;
  startup.hStdError = null_device.get();

  std::wstring command_line =
      L"wmic process where name='LeagueClient.exe' get ExecutablePath /format:list";
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &process)) {
    return std::nullopt;
  }
  Handle process_handle(process.hProcess);
  Handle thread_handle(process.hThread);
  write_end.reset();

  std::string output;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(read_raw, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    output.append(buffer, read);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  return output;
}

class WmicGameClientLocator final : public GameClientLocator {
 public:
  // wmic first; where it is missing (newer Windows 11 drops it) or cannot answer this query
  // (Wine's), the system's process list answers instead.
  std::optional<std::filesystem::path> running_client_executable() const override {
    if (const auto output = run_wmic_query()) {
      if (const auto path = executable_path_from_wmic_output(*output)) {
        return std::filesystem::path(widen(*path));
      }
    }
    return running_process_image(L"LeagueClient.exe");
  }

  std::vector<std::filesystem::path> default_lockfile_paths() const override {
    std::vector<std::filesystem::path> paths;
    for (const wchar_t drive : {L'C', L'D', L'E', L'F', L'G'}) {
      paths.emplace_back(std::wstring(1, drive) + L":\\Riot Games\\League of Legends\\lockfile");
    }
    return paths;
  }
};

}  // namespace

}  // namespace qm::platform::windows_impl

namespace qm::platform {

std::unique_ptr<GameClientLocator> make_system_game_client_locator() {
  return std::make_unique<windows_impl::WmicGameClientLocator>();
}

}  // namespace qm::platform
