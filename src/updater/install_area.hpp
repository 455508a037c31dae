#pragma once

#include "platform/file_lock.hpp"
#include "updater/semver.hpp"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm::updater {

// The per-user installation: versions/<version>/ holds each installed app folder, `current` is
// a relative symbolic link to the one that runs, and staging/ holds work in progress. Only a
// rename ever changes what `current` names, so a reader sees the old or the new version, never
// a half-made one. Older versions are kept.
class InstallArea {
 public:
  explicit InstallArea(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path versions() const { return root_ / "versions"; }
  std::filesystem::path current_link() const { return root_ / "current"; }
  std::filesystem::path staging() const { return root_ / "staging"; }

  // The highest version that versions/ holds (folders not named by a version are passed over),
  // or nothing when it holds none or cannot be read.
  std::optional<SemVer> highest_installed_version() const;

  // A folder of work in progress and the lock that marks it in use while it is held.
  struct WorkFolder {
    std::filesystem::path path;
    platform::FileLock lock;
  };

  // A new empty folder under staging/, on the same file system as versions/ so that renames
  // from it are atomic. It holds only its lock file, which is held until the value is dropped.
  std::expected<WorkFolder, std::string> new_work_folder() const;

  // Removes what an interrupted update left under staging/ (a killed download leaves its whole
  // archive there): every entry but the work folders whose lock another update still holds.
  // Answers how many entries went.
  std::size_t remove_stale_work() const;

  // Moves `app_folder` (inside staging/) to versions/<version>, replacing a leftover folder of
  // that version, and points `current` at it. On failure the area is as it was.
  std::expected<void, std::string> install(const std::filesystem::path& app_folder,
                                           std::string_view version) const;

 private:
  std::filesystem::path root_;
};

}  // namespace qm::updater
