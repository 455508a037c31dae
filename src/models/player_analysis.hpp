/*
 * Declares value types for one player's analysis, with functions that read them from JSON and
 * write them back. PlayerAnalysis owns the smaller structs by value, so a copy shares nothing with
 * its source. The read functions take the caller's json::Reader by reference and return a value or
 * an error, while the parse function starts from a whole reply body. The write functions append to
 * the caller's string, so nested objects can share one buffer.
 */
#pragma once

// One player's analysis as the analytics backend returns it; the same snake_case keys are used
// when it is passed on to the pages inside the champion-select result.

#include "json/reader.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::models {

struct PlayerRank {
  std::string tier;
  std::string rank;
  std::int32_t league_points = 0;
  std::int32_t wins = 0;
  std::int32_t losses = 0;
  // Stored beside wins and losses with nothing here tying them together: changing a count leaves
  // the rate as it was.
  double win_rate = 0.0;

  // A member added later joins the comparison by itself. Doubles must match exactly, so a rate
  // computed as 0.1 + 0.2 differs from one read as 0.3.
  friend bool operator==(const PlayerRank&, const PlayerRank&) = default;
};

struct TopChampionBrief {
  std::int64_t champion_id = 0;
  std::string champion_name;
  std::int32_t games_played = 0;
  double win_rate = 0.0;
  double kda = 0.0;

  friend bool operator==(const TopChampionBrief&, const TopChampionBrief&) = default;
};

struct RecentStats {
  std::int32_t games_analyzed = 0;
  double avg_vision_per_game = 0.0;
  double avg_damage_per_min = 0.0;
  double avg_cs_per_min = 0.0;
  double avg_kills = 0.0;
  double avg_deaths = 0.0;
  double avg_assists = 0.0;
  std::int32_t current_win_streak = 0;
  double performance_score = 0.0;

  friend bool operator==(const RecentStats&, const RecentStats&) = default;
};

struct SmartTag {
  std::string id;
  std::string label;
  std::string category;
  bool positive = false;
  double value = 0.0;

  friend bool operator==(const SmartTag&, const SmartTag&) = default;
};

// Identifies its champion by name alone, with no id. Both matchup_history and synergy_history hold
// this type, so an entry taken out of its vector no longer tells which it came from.
struct ChampMatchupEntry {
  std::string champion_name;
  std::int32_t wins = 0;
  std::int32_t games = 0;

  friend bool operator==(const ChampMatchupEntry&, const ChampMatchupEntry&) = default;
};

// Code that derives a win rate from wins and games must handle games == 0, the default.
struct LocalChampionStats {
  std::int64_t champion_id = 0;
  std::string champion_name;
  std::int32_t games = 0;
  std::int32_t wins = 0;
  double avg_kills = 0.0;
  double avg_deaths = 0.0;
  double avg_assists = 0.0;

  friend bool operator==(const LocalChampionStats&, const LocalChampionStats&) = default;
};

struct PlayerAnalysis {
  std::string summoner_id;  // decimal text, as the backend keys players
  std::string puuid;
  std::string game_name;
  std::string tag_line;
  std::string assigned_position;
  std::int64_t champion_id = 0;
  PlayerRank rank;
  std::vector<TopChampionBrief> top_champions;
  RecentStats recent_stats;
  std::vector<SmartTag> tags;
  // Separate from a parse error: a body can parse well and still hold true here.
  bool failed = false;
  bool is_local_player = false;
  std::vector<ChampMatchupEntry> matchup_history;
  std::vector<ChampMatchupEntry> synergy_history;
  // Empty is distinct from a value with games == 0, and the two compare unequal.
  std::optional<LocalChampionStats> current_champ_stats;

  // Vectors compare element by element, so the same tags in another order make two analyses
  // unequal.
  friend bool operator==(const PlayerAnalysis&, const PlayerAnalysis&) = default;
};

// A reply body holding exactly one analysis; the error is the reader's full text.
std::expected<PlayerAnalysis, std::string> parse_player_analysis_body(std::string_view body);

json::Result<PlayerAnalysis> read_player_analysis_json(json::Reader& r);
json::Result<PlayerRank> read_player_rank_json(json::Reader& r);
json::Result<TopChampionBrief> read_top_champion_brief_json(json::Reader& r);
json::Result<RecentStats> read_recent_stats_json(json::Reader& r);
json::Result<SmartTag> read_smart_tag_json(json::Reader& r);
json::Result<ChampMatchupEntry> read_champ_matchup_entry_json(json::Reader& r);
json::Result<LocalChampionStats> read_local_champion_stats_json(json::Reader& r);
// JSON null gives none.
json::Result<std::optional<LocalChampionStats>> read_optional_local_champion_stats_json(
    json::Reader& r);
json::Result<std::vector<TopChampionBrief>> read_top_champion_brief_list_json(json::Reader& r);
json::Result<std::vector<SmartTag>> read_smart_tag_list_json(json::Reader& r);
json::Result<std::vector<ChampMatchupEntry>> read_champ_matchup_list_json(json::Reader& r);

// Each appends one compact JSON object with every member, in declaration order.
void write_player_analysis_json(std::string& out, const PlayerAnalysis& v);
// Text already in `out` is kept, so a caller reusing a buffer must clear it first.
void write_player_rank_json(std::string& out, const PlayerRank& v);
void write_top_champion_brief_json(std::string& out, const TopChampionBrief& v);
void write_recent_stats_json(std::string& out, const RecentStats& v);
void write_smart_tag_json(std::string& out, const SmartTag& v);
void write_champ_matchup_entry_json(std::string& out, const ChampMatchupEntry& v);
void write_local_champion_stats_json(std::string& out, const LocalChampionStats& v);

}  // namespace qm::models
