#pragma once

#include "updater/install_area.hpp"
#include "updater/minisign_format.hpp"
#include "updater/update_error.hpp"

#include <expected>
#include <filesystem>
#include <string>

namespace qm::updater {

struct DownloadedUpdate {
  std::filesystem::path archive;      // the downloaded .tar.gz, in `work_folder`
  std::filesystem::path work_folder;  // this update's folder under staging/
  std::string version;                // a validated semantic version
  std::string signature;              // the .minisig text
  std::string platform;               // the manifest's name for this build's platform
};

// Blocking. Verifies the download's signature with `key` and that its trusted comment names
// this version and platform, refuses a version below the highest one installed, unpacks it into
// the work folder, requires the app folder's program file, and only then installs it. Nothing
// outside the work folder changes unless every step passed.
std::expected<void, UpdateError> verify_and_install(const InstallArea& area,
                                                    const MinisignPublicKey& key,
                                                    const DownloadedUpdate& update,
                                                    const std::string& executable_name);

}  // namespace qm::updater
