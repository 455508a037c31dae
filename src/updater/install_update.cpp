#include "updater/install_update.hpp"

#include "updater/minisign_verify.hpp"
#include "updater/release_comment.hpp"
#include "updater/semver.hpp"
#include "updater/unpack.hpp"

#include <system_error>

namespace qm::updater {

namespace fs = std::filesystem;

std::expected<void, UpdateError> verify_and_install(const InstallArea& area,
                                                    const MinisignPublicKey& key,
                                                    const DownloadedUpdate& update,
                                                    const std::string& executable_name) {
  auto signature = parse_minisign_signature(update.signature);
  if (!signature)
    return std::unexpected(UpdateError{UpdateErrorKind::signature, signature.error()});
  if (auto verified = verify_minisign(key, *signature, update.archive); !verified) {
    return std::unexpected(UpdateError{UpdateErrorKind::signature, verified.error()});
  }
  // The signature vouches for the bytes; only its trusted comment ties them to a version.
  if (auto named =
          check_release_comment(signature->trusted_comment, update.version, update.platform);
      !named) {
    return std::unexpected(UpdateError{UpdateErrorKind::signature, named.error()});
  }
  auto semver = parse_semver(update.version);
  if (!semver) return std::unexpected(UpdateError{UpdateErrorKind::manifest, semver.error()});
  // Never back below what was installed, even when the running version is older (a restart
  // into the new version has not happened yet).
  if (const auto highest = area.highest_installed_version();
      highest && precedence(*semver, *highest) < 0) {
    return std::unexpected(
        UpdateError{UpdateErrorKind::manifest,
                    "version " + update.version + " is older than a version already installed"});
  }

  const fs::path app_folder = update.work_folder / "app";
  std::error_code ec;
  fs::create_directory(app_folder, ec);
  if (ec) {
    return std::unexpected(
        UpdateError{UpdateErrorKind::install, "the update could not be unpacked: " + ec.message()});
  }
  if (auto unpacked = unpack_app_archive(update.archive, app_folder); !unpacked) {
    return std::unexpected(UpdateError{UpdateErrorKind::archive, unpacked.error()});
  }
  // Switching to a folder without a startable program would leave nothing to restart into.
  const fs::path program = app_folder / executable_name;
  const auto status = fs::symlink_status(program, ec);
  if (ec || !fs::is_regular_file(status) ||
      (status.permissions() & fs::perms::owner_exec) == fs::perms::none) {
    return std::unexpected(UpdateError{
        UpdateErrorKind::archive,
        "the update holds no program file `" + executable_name + "` at the top of its folder"});
  }

  if (auto installed = area.install(app_folder, update.version); !installed) {
    return std::unexpected(UpdateError{UpdateErrorKind::install, installed.error()});
  }
  return {};
}

}  // namespace qm::updater
