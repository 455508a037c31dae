#include "app/program.hpp"

#include "cache/cache_commands.hpp"
#include "commands/analytics_commands.hpp"
#include "in_game/in_game_command.hpp"
#include "platform/system.hpp"

namespace qm::app {

CommandTable build_program_command_table(const Services& services) {
  CommandTable table(services.executor);
  // Each command joins the table together with its body.
  commands::add_analytics_commands(table, services);
  in_game::add_in_game_commands(table, services);
  cache::add_cache_commands(table, services.executable_folder
                                       ? services.executable_folder
                                       : std::shared_ptr<const platform::ExecutableFolder>(
                                             platform::make_system_executable_folder()));
  return table;
}

void setup_app(AppHandle& /*app*/, const Services& /*services*/) {
  // The background tasks join here as they are built: ranked emblems first, then the
  // game-client watcher. Neither start waits for the other.
}

}  // namespace qm::app
