#pragma once

#include "app/app_handle.hpp"
#include "app/command_table.hpp"
#include "app/endpoints.hpp"
#include "app/identity.hpp"
#include "platform/data_folder.hpp"
#include "platform/executable_folder.hpp"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace qm::lcu {
class GameClientFinder;
class LocalClient;
}  // namespace qm::lcu

namespace qm::app {

// The composition root: what the program's commands and background tasks are built from, and
// the two functions that build them from every feature's library. (The namespace is the
// program's, as the command table's is.)
struct Services {
  Endpoints endpoints;
  boost::asio::io_context::executor_type executor;
  // Where the match cache folder lives (beside the executable).
  std::shared_ptr<const platform::ExecutableFolder> executable_folder;
  // The game-client link, one per process: the cached lockfile path and the pooled local
  // client are shared by every user of the client. Left empty, the wiring builds the system's.
  std::shared_ptr<lcu::GameClientFinder> game_client_finder;
  std::shared_ptr<lcu::LocalClient> local_client;
  // The user's data folder (the ranked emblems live under it). Left empty, the system's.
  std::shared_ptr<const platform::DataFolder> data_folder;
  // Names the application's folder inside the data folder.
  std::string app_identifier{kAppIdentifier};
  // How long one live-game fetch answers every window that asks; left empty, the program's own
  // (a tool that steps the game between calls sets zero).
  std::optional<std::chrono::milliseconds> live_game_share_period;
};

// The program's command table: every command whose body exists.
CommandTable build_program_command_table(const Services& services);

// The setup hook: starts the background tasks (ranked emblems first, then the game-client
// watcher) on the runtime and returns at once. Opens no window, registers no shortcut.
void setup_app(AppHandle& app, const Services& services);

}  // namespace qm::app
