#pragma once

// The live-game interface's all-game-data document, with the interface's own keys. Only the
// members below are kept; everything else in the document is stepped over.

#include "json/reader.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::models {

// A spectator's client sends only {"error": "..."} here; every field then keeps its default.
struct RawActivePlayer {
  std::string summoner_name;
  std::string riot_id;

  friend bool operator==(const RawActivePlayer&, const RawActivePlayer&) = default;
};

struct RawScores {
  std::int32_t assists = 0;
  std::int32_t creep_score = 0;
  std::int32_t deaths = 0;
  std::int32_t kills = 0;
  double ward_score = 0.0;

  friend bool operator==(const RawScores&, const RawScores&) = default;
};

struct RawItem {
  std::int32_t item_id = 0;
  std::string display_name;
  std::int32_t count = 0;
  std::int32_t slot = 0;

  friend bool operator==(const RawItem&, const RawItem&) = default;
};

struct RawPlayer {
  std::string summoner_name;
  std::string riot_id;  // older clients leave it out
  std::string champion_name;
  std::int32_t level = 0;
  std::string position;
  std::string team;
  bool is_dead = false;
  double respawn_timer = 0.0;  // seconds of game clock
  RawScores scores;
  std::vector<RawItem> items;

  friend bool operator==(const RawPlayer&, const RawPlayer&) = default;
};

struct RawEvent {
  std::int32_t event_id = 0;
  std::string event_name;
  double event_time = 0.0;  // seconds of game clock
  std::optional<std::string> killer_name;
  std::optional<std::string> victim_name;
  std::vector<std::string> assisters;
  std::optional<std::string> dragon_type;
  bool stolen = false;
  std::optional<std::string> turret_killed;
  std::optional<std::string> inhib_killed;
  std::optional<std::string> result;
  std::optional<std::string> baron_killer;

  friend bool operator==(const RawEvent&, const RawEvent&) = default;
};

struct RawEventData {
  std::vector<RawEvent> events;

  friend bool operator==(const RawEventData&, const RawEventData&) = default;
};

struct RawGameData {
  std::string game_mode;
  double game_time = 0.0;  // seconds of game clock

  friend bool operator==(const RawGameData&, const RawGameData&) = default;
};

struct RawAllGameData {
  RawActivePlayer active_player;
  std::vector<RawPlayer> all_players;
  RawEventData events;
  RawGameData game_data;

  friend bool operator==(const RawAllGameData&, const RawAllGameData&) = default;
};

// The whole response body; the error is the reader's full text.
std::expected<RawAllGameData, std::string> parse_raw_all_game_data_body(std::string_view body);

json::Result<RawAllGameData> read_raw_all_game_data_json(json::Reader& r);
json::Result<RawActivePlayer> read_raw_active_player_json(json::Reader& r);
json::Result<RawPlayer> read_raw_player_json(json::Reader& r);
json::Result<RawScores> read_raw_scores_json(json::Reader& r);
json::Result<RawItem> read_raw_item_json(json::Reader& r);
json::Result<RawEventData> read_raw_event_data_json(json::Reader& r);
json::Result<RawEvent> read_raw_event_json(json::Reader& r);
json::Result<RawGameData> read_raw_game_data_json(json::Reader& r);

}  // namespace qm::models
