#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>

namespace qm::platform {

// An exclusive advisory lock on a file, held until the value is dropped or the process ends (the
// system releases it then, however the process ended).
class FileLock {
 public:
  struct Handle;
  explicit FileLock(std::unique_ptr<Handle> handle);
  FileLock(FileLock&&) noexcept;
  FileLock& operator=(FileLock&&) noexcept;
  ~FileLock();

 private:
  std::unique_ptr<Handle> handle_;
};

enum class LockOutcome { held_elsewhere, missing, failed };

struct LockFailure {
  LockOutcome outcome;
  std::string text;
};

// Takes the lock without waiting. `create`: make the file when it is missing; otherwise a missing
// file answers LockOutcome::missing.
std::expected<FileLock, LockFailure> try_lock_file(const std::filesystem::path& file, bool create);

}  // namespace qm::platform
