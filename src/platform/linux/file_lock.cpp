#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm::platform {

struct FileLock::Handle {
  int fd = -1;
  ~Handle() {
    if (fd >= 0) ::close(fd);  // closing releases the lock
  }
};

FileLock::FileLock(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
FileLock::FileLock(FileLock&&) noexcept = default;
FileLock& FileLock::operator=(FileLock&&) noexcept = default;
FileLock::~FileLock() = default;

std::expected<FileLock, LockFailure> try_lock_file(const std::filesystem::path& file, bool create) {
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  auto handle = std::make_unique<FileLock::Handle>();
  handle->fd = ::open(file.c_str(), flags, 0600);
  if (handle->fd < 0) {
    const int error = errno;
    return std::unexpected(LockFailure{error == ENOENT ? LockOutcome::missing : LockOutcome::failed,
                                       std::strerror(error)});
  }
  // flock, not fcntl locks: they belong to the open file, so two locks taken in one process on
  // the same file exclude each other as well.
  if (::flock(handle->fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    return std::unexpected(
        LockFailure{error == EWOULDBLOCK ? LockOutcome::held_elsewhere : LockOutcome::failed,
                    std::strerror(error)});
  }
  return FileLock(std::move(handle));
}

}  // namespace qm::platform
