#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "peers/gen/match_gen.hpp"

namespace qm::peers::gen {

// What a champion-select analysis request asks about one player.
struct AnalysisRequest {
  std::string assigned_position;
  std::int64_t champion_id = 0;
  std::string game_name;
  bool is_local = false;
  std::string region;
  std::string summoner_id_str;
  std::string tag_line;
};

// The backend's analysis of one player (snake_case keys), from the player's recent matches.
nlohmann::json player_analysis_json(const Profile& profile, const std::vector<Match>& matches,
                                    const AnalysisRequest& request);

}  // namespace qm::peers::gen
