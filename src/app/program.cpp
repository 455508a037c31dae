#include "app/program.hpp"

namespace qm::app {

CommandTable build_program_command_table(const Services& services) {
  CommandTable table(services.executor);
  // Each command joins the table together with its body.
  return table;
}

void setup_app(AppHandle& /*app*/, const Services& /*services*/) {
  // The background tasks join here as they are built: ranked emblems first, then the
  // game-client watcher. Neither start waits for the other.
}

}  // namespace qm::app
