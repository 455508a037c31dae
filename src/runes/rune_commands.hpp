#pragma once

#include "app/command_table.hpp"
#include "lcu/game_client_finder.hpp"
#include "lcu/local_client.hpp"

#include <memory>

namespace qm::runes {

// `get_champion_runes` (championId: unsigned 32-bit, position: text; both read, neither used)
// and `import_rune_page` (primaryStyleId, subStyleId, selectedPerkIds, name, and an optional
// pageId: the page to overwrite), async.
void add_rune_commands(app::CommandTable& table,
                       const std::shared_ptr<lcu::GameClientFinder>& finder,
                       const std::shared_ptr<lcu::LocalClient>& client);

}  // namespace qm::runes
