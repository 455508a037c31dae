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

// What an analysis adds beyond what the player's own matches say, switchable while the
// simulators run. Both off, an analysis is the plain story of the player's matches.
struct AnalysisExtras {
  // A vision medal for every player with games: "high_vision", "avg_vision" or "low_vision"
  // by vision score a minute, in place of "vision_king".
  bool vision_tags = false;
  // A scripted player's histories name exactly the other scripted players' picks, with
  // records that land in every colour band the pages draw (see kEnemyBands, kAllyBands).
  bool history_bands = false;
};

// Vision medals by vision score a minute over the recent games: supports clear the upper
// line, junglers sit between, laners stay under the lower one.
inline constexpr double kHighVisionPerMinute = 1.15;
inline constexpr double kLowVisionPerMinute = 0.8;

// {wins, games} of the scripted histories, one per enemy and ally in roster order: the
// boundaries 55 and 45, 44.5 (shown as "45" but below the band), one game won and lost,
// and no games at all.
struct BandRecord {
  int wins;
  int games;
};
inline constexpr BandRecord kEnemyBands[] = {{11, 20}, {9, 20}, {89, 200}, {1, 1}, {0, 0}};
inline constexpr BandRecord kAllyBands[] = {{0, 1}, {27, 50}, {0, 0}, {7, 10}};

// The backend's analysis of one player (snake_case keys), from the player's recent matches.
nlohmann::json player_analysis_json(const Profile& profile, const std::vector<Match>& matches,
                                    const AnalysisRequest& request,
                                    const AnalysisExtras& extras = {});

}  // namespace qm::peers::gen
