#pragma once

#include "app/command_table.hpp"
#include "emblems/ranked_emblems.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace qm::emblems {

// The local file of one tier's emblem (the tier in any letter case), when it exists. Errors:
// "El emblema para {} no existe localmente" with the tier as given, or the data folder's text.
// Only the ten tier names reach the file system, so no text from a page can name another file.
std::expected<std::string, std::string> get_emblem_path(std::string_view tier,
                                                        const EmblemPlace& place);

// `get_emblem_path` as a sync command: argument `tier`, answer the path as a JSON text.
void add_emblem_commands(app::CommandTable& table, EmblemPlace place);

}  // namespace qm::emblems
