#pragma once

// The live-game view the pages receive, with snake_case keys. Only ever written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::models {

struct InGameScores {
  std::int32_t assists = 0;
  std::int32_t creep_score = 0;
  std::int32_t deaths = 0;
  std::int32_t kills = 0;
  double ward_score = 0.0;
};

struct InGameItem {
  std::int32_t item_id = 0;
  std::string display_name;
  std::int32_t count = 0;
  std::int32_t slot = 0;
};

struct InGamePlayer {
  std::string summoner_name;
  std::string champion_name;
  std::int32_t level = 0;
  std::string position;
  std::string team;
  bool is_dead = false;
  double respawn_timer = 0.0;
  InGameScores scores;
  std::vector<InGameItem> items;
};

struct InGameEvent {
  std::int32_t event_id = 0;
  std::string event_name;
  double event_time = 0.0;
  std::optional<std::string> killer_name;
  std::optional<std::string> victim_name;
  std::vector<std::string> assisters;
  std::optional<std::string> dragon_type;
  bool stolen = false;
  std::optional<std::string> turret_killed;
  std::optional<std::string> inhib_killed;
  std::optional<std::string> result;
  std::optional<std::string> baron_killer;
  std::optional<std::string> killer_champion;
  std::optional<std::string> victim_champion;
  // One entry per assister, null entries kept in place so the n-th belongs to the n-th assister.
  std::vector<std::optional<std::string>> assister_champions;
};

struct InGameData {
  double game_time = 0.0;
  std::string game_mode;
  std::string active_player_name;
  std::vector<InGamePlayer> players;
  std::vector<InGameEvent> events;
};

// The command's reply text: one compact JSON object, every member present, in fixed order.
std::string write_in_game_data_json(const InGameData& v);

void write_in_game_player_json(std::string& out, const InGamePlayer& v);
void write_in_game_scores_json(std::string& out, const InGameScores& v);
void write_in_game_item_json(std::string& out, const InGameItem& v);
void write_in_game_event_json(std::string& out, const InGameEvent& v);

}  // namespace qm::models
