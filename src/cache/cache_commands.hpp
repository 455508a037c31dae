#pragma once

#include "app/command_table.hpp"
#include "platform/executable_folder.hpp"

#include <memory>

namespace qm::cache {

// `get_high_elo_builds`: the build statistics of a champion from the match cache, loaded on the
// first call (on the calling thread), or null.
void add_cache_commands(app::CommandTable& table,
                        std::shared_ptr<const platform::ExecutableFolder> exe_folder);

}  // namespace qm::cache
