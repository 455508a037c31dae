#include "updater/install_area.hpp"

#include <sodium.h>

#include <array>
#include <string_view>
#include <system_error>
#include <vector>

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

std::string random_suffix() {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  std::array<unsigned char, 8> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::array<char, 17> hex{};
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  return std::string(hex.data(), 16);
}

std::string failure(std::string_view what, const std::error_code& ec) {
  return "the update could not be installed: " + std::string(what) + " (" + ec.message() + ")";
}

}  // namespace

std::optional<SemVer> InstallArea::highest_installed_version() const {
  std::optional<SemVer> highest;
  std::error_code ec;
  fs::directory_iterator entries(versions(), ec);
  if (ec) return highest;
  for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
    auto version = parse_semver(entries->path().filename().string());
    if (version && (!highest || precedence(*version, *highest) > 0)) highest = std::move(*version);
  }
  return highest;
}

// A work folder is made under a name no cleaner touches, gets its lock, and only then takes the
// name of a work folder: a cleaner never meets one of ours without its lock file.
constexpr std::string_view kLockFile = ".lock";
constexpr std::string_view kMakingPrefix = ".making-";

std::expected<InstallArea::WorkFolder, std::string> InstallArea::new_work_folder() const {
  std::error_code ec;
  fs::create_directories(staging(), ec);
  if (ec) return std::unexpected(failure("the staging folder could not be created", ec));
  // Random names keep concurrent updates of the same area apart.
  const std::string suffix = random_suffix();
  const fs::path making = staging() / (std::string(kMakingPrefix) + suffix);
  if (!fs::create_directory(making, ec) || ec) {
    return std::unexpected(failure("a staging folder could not be created", ec));
  }
  auto lock = platform::try_lock_file(making / kLockFile, true);
  fs::path folder = staging() / ("update-" + suffix);
  if (lock) fs::rename(making, folder, ec);
  if (!lock || ec) {
    std::error_code ignored;
    fs::remove_all(making, ignored);
    return std::unexpected(lock ? failure("a staging folder could not be named", ec)
                                : "the update could not be installed: a staging folder could "
                                  "not be locked (" +
                                      lock.error().text + ")");
  }
  return WorkFolder{std::move(folder), std::move(*lock)};
}

std::size_t InstallArea::remove_stale_work() const {
  std::size_t removed = 0;
  std::error_code ec;
  fs::directory_iterator entries(staging(), ec);
  if (ec) return removed;
  std::vector<fs::path> stale;
  for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
    const fs::path entry = entries->path();
    std::error_code type_ec;
    if (!fs::is_directory(fs::symlink_status(entry, type_ec))) {
      stale.push_back(entry);
      continue;
    }
    // A lock taken means its owner is gone; it is dropped before the folder goes (Windows
    // cannot remove a file it holds open), and a new owner never takes an existing folder, so
    // nothing comes between. A folder without a lock file was left by a version that did not
    // lock its work, unless it is one being made.
    const auto lock = platform::try_lock_file(entry / kLockFile, false);
    const bool unlocked_leftover = !lock &&
                                   lock.error().outcome == platform::LockOutcome::missing &&
                                   !entry.filename().string().starts_with(kMakingPrefix);
    if (lock || unlocked_leftover) stale.push_back(entry);
  }
  for (const fs::path& entry : stale) {
    std::error_code remove_ec;
    if (fs::remove_all(entry, remove_ec) > 0 && !remove_ec) ++removed;
  }
  return removed;
}

std::expected<void, std::string> InstallArea::install(const fs::path& app_folder,
                                                      std::string_view version) const {
  std::error_code ec;
  fs::create_directories(versions(), ec);
  if (ec) return std::unexpected(failure("the versions folder could not be created", ec));

  const fs::path target = versions() / std::string(version);
  // A folder left by an earlier attempt at this version goes aside, and back on failure.
  fs::path set_aside;
  const auto target_status = fs::symlink_status(target, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    return std::unexpected(failure("the version's folder could not be examined", ec));
  }
  ec.clear();
  if (fs::exists(target_status)) {
    set_aside = app_folder.parent_path() / "replaced";
    fs::rename(target, set_aside, ec);
    if (ec)
      return std::unexpected(failure("an earlier copy of the version could not be moved", ec));
  }
  const auto restore = [&] {
    std::error_code ignored;
    fs::rename(target, app_folder, ignored);
    if (!set_aside.empty()) fs::rename(set_aside, target, ignored);
  };

  fs::rename(app_folder, target, ec);
  if (ec) {
    if (!set_aside.empty()) {
      std::error_code ignored;
      fs::rename(set_aside, target, ignored);
    }
    return std::unexpected(failure("the new version could not be moved into place", ec));
  }

  // A relative target keeps the area valid if the user's data folder moves.
  const fs::path temporary_link = root_ / (".current-" + random_suffix());
  fs::create_directory_symlink(fs::path("versions") / std::string(version), temporary_link, ec);
  if (ec) {
    restore();
    return std::unexpected(failure("the link to the new version could not be made", ec));
  }
  fs::rename(temporary_link, current_link(), ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary_link, ignored);
    restore();
    return std::unexpected(failure("the current version could not be switched", ec));
  }
  return {};
}

}  // namespace qm::updater
