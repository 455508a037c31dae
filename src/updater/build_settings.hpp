#pragma once

#include "updater/updater_config.hpp"

#include <filesystem>
#include <string_view>

namespace qm::updater {

// The running program's version, fixed when it was built.
std::string_view app_version();

// The updater as this build is configured: the build's manifest address and public key, the
// build's version, installing into `install_root` (the application's data folder).
UpdaterConfig build_updater_config(std::filesystem::path install_root);

}  // namespace qm::updater
