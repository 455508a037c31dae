#pragma once

#include "app/app_handle.hpp"
#include "app/command_table.hpp"
#include "app/endpoints.hpp"
#include "platform/executable_folder.hpp"

#include <boost/asio/io_context.hpp>

#include <memory>

namespace qm::app {

// What the program's commands and background tasks are built from.
struct Services {
  Endpoints endpoints;
  boost::asio::io_context::executor_type executor;
  // Where the match cache folder lives (beside the executable).
  std::shared_ptr<const platform::ExecutableFolder> executable_folder;
};

// The program's command table: every command whose body exists. (Built in src/wiring, which
// links every command's library.)
CommandTable build_program_command_table(const Services& services);

// The setup hook: starts the background tasks (ranked emblems first, then the game-client
// watcher) on the runtime and returns at once. Opens no window, registers no shortcut.
void setup_app(AppHandle& app, const Services& services);

}  // namespace qm::app
