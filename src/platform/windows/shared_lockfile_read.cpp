// Windows implementation of the lockfile read: the client holds its lockfile open and deletes it
// when it exits, so the file is opened sharing read, write and delete access.
#include "platform/game_client_locator.hpp"
#include "platform/windows/handle.hpp"

#include <windows.h>

#include <memory>

namespace qm::platform {

namespace {

// A lockfile is one short line; anything longer is not one.
constexpr DWORD kMaxLockfileBytes = 4096;

}  // namespace

std::optional<std::string> GameClientLocator::read_lockfile(
    const std::filesystem::path& path) const {
  HANDLE raw = CreateFileW(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (raw == INVALID_HANDLE_VALUE) return std::nullopt;
  const windows_impl::Handle file(raw);
  // Only a file on disk: a pipe or a device put where the lockfile belongs could hold the caller.
  if (GetFileType(raw) != FILE_TYPE_DISK) return std::nullopt;
  std::string bytes;
  char buffer[kMaxLockfileBytes + 1];
  while (bytes.size() <= kMaxLockfileBytes) {
    DWORD got = 0;
    if (!ReadFile(raw, buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(buffer, got);
  }
  return std::nullopt;
}

}  // namespace qm::platform
