#pragma once

// The reference the benchmark compares against: nlohmann::json parses the same bytes into its
// tree, and the tree is copied into the same records with at() and get<>(). Object form only;
// type errors surface as nlohmann's exceptions.

#include "models/in_game_view.hpp"
#include "models/live_game_records.hpp"
#include "models/player_analysis.hpp"

#include <string>
#include <string_view>

namespace qm::bench {

models::RawAllGameData nlohmann_read_all_game_data(std::string_view body);
models::PlayerAnalysis nlohmann_read_player_analysis(std::string_view body);
std::string nlohmann_write_in_game_view(const models::InGameData& view);

}  // namespace qm::bench
