#pragma once

#include "platform/data_folder.hpp"
#include "platform/executable_folder.hpp"
#include "platform/game_client_locator.hpp"

#include <memory>

namespace qm::platform {

// The real system's implementations; each OS folder defines these once.
std::unique_ptr<DataFolder> make_system_data_folder();
std::unique_ptr<ExecutableFolder> make_system_executable_folder();
std::unique_ptr<GameClientLocator> make_system_game_client_locator();

}  // namespace qm::platform
