#pragma once

#include "shell/updater_area.hpp"

#include <boost/asio/any_io_executor.hpp>

#include <expected>
#include <filesystem>
#include <memory>
#include <string>

namespace qm {

// The pages' updater as this build configures it: the build's manifest address and public key,
// comparing with `running_version` and installing into the application's data folder, its
// network work on `executor`. Fails when that configuration cannot work, a broken build.
std::expected<std::shared_ptr<shell::UpdaterArea>, std::string> make_program_updater(
    const std::filesystem::path& data_dir, const std::string& running_version,
    boost::asio::any_io_executor executor);

// The pages' updater when the application's data folder is unknown: the check and the install
// fail with `reason` (answered on `executor`); the restart starts the running program again.
std::shared_ptr<shell::UpdaterArea> make_unavailable_updater(std::string reason,
                                                             boost::asio::any_io_executor executor);

}  // namespace qm
