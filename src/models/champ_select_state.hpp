#pragma once

// The answer of the champion-select command: the running champion select with both teams'
// analyses and bans, or the short in-game state. Only ever written.

#include "models/player_analysis.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::models {

struct ChampSelectState {
  bool is_active = false;
  bool is_in_game = false;
  std::string phase;
  double time_left = 0.0;  // milliseconds, as the game client sends it
  std::vector<PlayerAnalysis> my_team;
  std::vector<PlayerAnalysis> their_team;
  std::vector<std::int64_t> my_bans;
  std::vector<std::int64_t> their_bans;
};

// Appends the record as one compact JSON object, members in their fixed order.
void write_champ_select_state_json(std::string& out, const ChampSelectState& v);

// The command's reply text: "null" when there is no champion select to show.
std::string write_champ_select_state_to_text(const std::optional<ChampSelectState>& v);

}  // namespace qm::models
