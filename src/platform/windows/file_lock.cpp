// Windows implementation of the file lock: LockFileEx on the whole file, released when the handle
// closes. Compiles on its own with the Windows SDK; not part of the Linux build.
#include "platform/file_lock.hpp"

#include <windows.h>

namespace qm::platform {

struct FileLock::Handle {
  HANDLE file = INVALID_HANDLE_VALUE;
  ~Handle() {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
};

FileLock::FileLock(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
FileLock::FileLock(FileLock&&) noexcept = default;
FileLock& FileLock::operator=(FileLock&&) noexcept = default;
FileLock::~FileLock() = default;

std::expected<FileLock, LockFailure> try_lock_file(const std::filesystem::path& file, bool create) {
  auto handle = std::make_unique<FileLock::Handle>();
  // Sharing delete lets a lock holder's folder be removed by its own owner.
  handle->file = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle->file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return std::unexpected(LockFailure{missing ? LockOutcome::missing : LockOutcome::failed,
                                       "CreateFileW failed (" + std::to_string(error) + ")"});
  }
  OVERLAPPED whole{};
  if (!LockFileEx(handle->file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                  MAXDWORD, &whole)) {
    const DWORD error = GetLastError();
    return std::unexpected(LockFailure{
        error == ERROR_LOCK_VIOLATION ? LockOutcome::held_elsewhere : LockOutcome::failed,
        "LockFileEx failed (" + std::to_string(error) + ")"});
  }
  return FileLock(std::move(handle));
}

}  // namespace qm::platform
