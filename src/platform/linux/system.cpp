/*
 * Binds the platform factories to their Linux classes, so callers hold just the interfaces and a
 * different implementation can be swapped in here without touching them.
 */
#include "platform/system.hpp"

#include "platform/linux/proc_executable_folder.hpp"
#include "platform/linux/proc_game_client_locator.hpp"
#include "platform/linux/xdg_data_folder.hpp"

namespace qm::platform {

std::unique_ptr<DataFolder> make_system_data_folder() {
  return std::make_unique<linux_impl::XdgDataFolder>();
}

std::unique_ptr<ExecutableFolder> make_system_executable_folder() {
  return std::make_unique<linux_impl::ProcExecutableFolder>();
}

std::unique_ptr<GameClientLocator> make_system_game_client_locator() {
  return std::make_unique<linux_impl::ProcGameClientLocator>();
}

}  // namespace qm::platform
