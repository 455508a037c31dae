#pragma once

// Deterministic documents shaped like what the program reads in a late game: the live-game
// interface's all-game-data document (ten players with full inventories and the many members
// the records skip) and the analytics backend's ten analysis replies of a champion select.

#include "models/in_game_view.hpp"
#include "models/live_game_records.hpp"

#include <string>
#include <vector>

namespace qm::bench {

// About 100 KB, indented with four spaces as the interface sends it, 150 events.
std::string make_all_game_data_document();

// One reply body per player of a champion select.
std::vector<std::string> make_player_analysis_bodies();

// The view the live-game command would build from the document.
models::InGameData make_in_game_view(const models::RawAllGameData& raw);

}  // namespace qm::bench
