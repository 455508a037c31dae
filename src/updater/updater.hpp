#pragma once

#include "updater/download_event.hpp"
#include "updater/manifest.hpp"
#include "updater/minisign_format.hpp"
#include "updater/update_error.hpp"
#include "updater/updater_config.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qm::updater {

// The self-updater: reads the manifest, downloads the offered app folder into the install
// area, checks its minisign signature, and installs it without asking (the passive install).
// A cheap, copyable handle; copies share one state, so an install made through one is the
// install the others restart into.
class Updater {
 public:
  // Fails when the configuration cannot work: an endpoint that is not https, a key that is not
  // a minisign public key, a running version that is not a semantic version.
  static std::expected<Updater, UpdateError> create(boost::asio::any_io_executor executor,
                                                    UpdaterConfig config);

  // The running version, as configured.
  const std::string& version() const;

  // The update the manifest offers this platform when its version is strictly newer than the
  // running one, else nothing.
  boost::asio::awaitable<std::expected<std::optional<Update>, UpdateError>> check() const;

  // Downloads `update` into the install area's staging folder, verifies its signature, unpacks
  // and checks the app folder, moves it into place and switches `current` to it. Every check
  // comes before the install area changes; on any failure it is left as it was.
  boost::asio::awaitable<std::expected<void, UpdateError>> download_and_install(
      Update update, ProgressCallback progress = {}) const;

  // The program that restart() starts: the `current` version's program file once this process
  // installed an update, else nothing (restart() then starts the running program again).
  std::optional<std::filesystem::path> restart_target() const;

  // Replaces the running program: with the newly installed version after an install, else with
  // a new start of itself. Answers only when that fails.
  std::expected<void, UpdateError> restart() const;

 private:
  struct State;
  explicit Updater(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

}  // namespace qm::updater
