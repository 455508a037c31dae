#pragma once

// The match cache's records: a compact summary of one played match, read from a
// ".compact.json" file, and one champion's item statistics, written as a command's answer.

#include "json/reader.hpp"

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qm::models {

struct CompactRecentGame {
  std::string id;
  bool win = false;
  std::int64_t champion_id = 0;
  std::string champion_name;
  std::int32_t kills = 0;
  std::int32_t deaths = 0;
  std::int32_t assists = 0;
  std::int64_t timestamp = 0;  // wide enough for milliseconds since the epoch
  std::int32_t cs = 0;
  std::int32_t gold = 0;
  std::int32_t duration = 0;
  std::int32_t total_damage_dealt_to_champions = 0;
  std::int32_t vision_score = 0;
  double score = 0.0;
  std::string role;
  std::string opponent_champion_name;
  std::int32_t team_kills = 0;

  friend bool operator==(const CompactRecentGame&, const CompactRecentGame&) = default;
};

struct HighEloBuildStats {
  std::map<std::int32_t, std::int32_t> item_counts;  // item id -> occurrences
  std::int32_t total_games = 0;
};

// A cache file's whole text; the error is the reader's full text.
std::expected<CompactRecentGame, std::string> parse_compact_recent_game_file(std::string_view text);

json::Result<CompactRecentGame> read_compact_recent_game_json(json::Reader& r);

// The key's field number, counting from 1 in declaration order ("id" is 1, "team_kills" 17),
// or none for a key the record ignores.
std::optional<std::size_t> match_compact_recent_game_field(std::string_view key);

// Appends the statistics as one compact JSON object; item ids become the object's keys.
void write_high_elo_build_stats_json(std::string& out, const HighEloBuildStats& v);

}  // namespace qm::models
