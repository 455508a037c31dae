/*
 * Converts player analyses to and from JSON. Unlike tables meant for one direction, each
 * RecordInfo here serves both json::read_record and json::write_record, so changing a key or its
 * presence in one place changes what is written and what is accepted together. The analysis is the
 * outermost record and pulls in the rank, champion, statistics, tag and matchup records through
 * its members. Thin functions below the tables expose each record, and a few lists, to other code,
 * which therefore needs no access to the tables; the champion-select reply uses the analysis
 * writer this way.
 */
#include "models/player_analysis.hpp"

#include "json/typed.hpp"

namespace qm::json {

using models::ChampMatchupEntry;
using models::LocalChampionStats;
using models::PlayerAnalysis;
using models::PlayerRank;
using models::RecentStats;
using models::SmartTag;
using models::TopChampionBrief;

// The field builder supplies a reader and a writer for each row. With every key required, a rank
// object that lacks, say, losses is an error and not a rank with 0 losses.
template <>
struct RecordInfo<PlayerRank> {
  static constexpr std::string_view name = "PlayerRank";
  static constexpr std::array fields = {
      field<&PlayerRank::tier>("tier", Presence::kRequired),
      field<&PlayerRank::rank>("rank", Presence::kRequired),
      field<&PlayerRank::league_points>("league_points", Presence::kRequired),
      field<&PlayerRank::wins>("wins", Presence::kRequired),
      field<&PlayerRank::losses>("losses", Presence::kRequired),
      field<&PlayerRank::win_rate>("win_rate", Presence::kRequired),
  };
};

// Reading is as strict as for the rank: a brief that misses one key fails, and with it the list
// that contains it.
template <>
struct RecordInfo<TopChampionBrief> {
  static constexpr std::string_view name = "TopChampionBrief";
  static constexpr std::array fields = {
      field<&TopChampionBrief::champion_id>("champion_id", Presence::kRequired),
      field<&TopChampionBrief::champion_name>("champion_name", Presence::kRequired),
      field<&TopChampionBrief::games_played>("games_played", Presence::kRequired),
      field<&TopChampionBrief::win_rate>("win_rate", Presence::kRequired),
      field<&TopChampionBrief::kda>("kda", Presence::kRequired),
  };
};

// A newly added required key makes previously written text unreadable; give it kDefault if such
// text must still load.
template <>
struct RecordInfo<RecentStats> {
  static constexpr std::string_view name = "RecentStats";
  static constexpr std::array fields = {
      field<&RecentStats::games_analyzed>("games_analyzed", Presence::kRequired),
      field<&RecentStats::avg_vision_per_game>("avg_vision_per_game", Presence::kRequired),
      field<&RecentStats::avg_damage_per_min>("avg_damage_per_min", Presence::kRequired),
      field<&RecentStats::avg_cs_per_min>("avg_cs_per_min", Presence::kRequired),
      field<&RecentStats::avg_kills>("avg_kills", Presence::kRequired),
      field<&RecentStats::avg_deaths>("avg_deaths", Presence::kRequired),
      field<&RecentStats::avg_assists>("avg_assists", Presence::kRequired),
      field<&RecentStats::current_win_streak>("current_win_streak", Presence::kRequired),
      field<&RecentStats::performance_score>("performance_score", Presence::kRequired),
  };
};

// All five keys are needed, including positive, so a tag never falls back silently to one side.
template <>
struct RecordInfo<SmartTag> {
  static constexpr std::string_view name = "SmartTag";
  static constexpr std::array fields = {
      field<&SmartTag::id>("id", Presence::kRequired),
      field<&SmartTag::label>("label", Presence::kRequired),
      field<&SmartTag::category>("category", Presence::kRequired),
      field<&SmartTag::positive>("positive", Presence::kRequired),
      field<&SmartTag::value>("value", Presence::kRequired),
  };
};

// Holds the counts and no rate, so whoever derives a win rate has to handle games being 0.
template <>
struct RecordInfo<ChampMatchupEntry> {
  static constexpr std::string_view name = "ChampMatchupEntry";
  static constexpr std::array fields = {
      field<&ChampMatchupEntry::champion_name>("champion_name", Presence::kRequired),
      field<&ChampMatchupEntry::wins>("wins", Presence::kRequired),
      field<&ChampMatchupEntry::games>("games", Presence::kRequired),
  };
};

// Reached through current_champ_stats in the analysis, where the whole object may be null or
// missing; once the object is there, though, all seven keys must be in it.
template <>
struct RecordInfo<LocalChampionStats> {
  static constexpr std::string_view name = "LocalChampionStats";
  static constexpr std::array fields = {
      field<&LocalChampionStats::champion_id>("champion_id", Presence::kRequired),
      field<&LocalChampionStats::champion_name>("champion_name", Presence::kRequired),
      field<&LocalChampionStats::games>("games", Presence::kRequired),
      field<&LocalChampionStats::wins>("wins", Presence::kRequired),
      field<&LocalChampionStats::avg_kills>("avg_kills", Presence::kRequired),
      field<&LocalChampionStats::avg_deaths>("avg_deaths", Presence::kRequired),
      field<&LocalChampionStats::avg_assists>("avg_assists", Presence::kRequired),
  };
};

// The first eleven rows are required and the last four may be missing. Their order matters for the
// array form, where values are matched by position: an array of eleven values ends at failed and
// leaves the other four at their defaults. Add new defaulted rows at the end, because a row
// inserted earlier would shift every value after it.
template <>
struct RecordInfo<PlayerAnalysis> {
  static constexpr std::string_view name = "PlayerAnalysis";
  static constexpr std::array fields = {
      field<&PlayerAnalysis::summoner_id>("summoner_id", Presence::kRequired),
      field<&PlayerAnalysis::puuid>("puuid", Presence::kRequired),
      field<&PlayerAnalysis::game_name>("game_name", Presence::kRequired),
      field<&PlayerAnalysis::tag_line>("tag_line", Presence::kRequired),
      field<&PlayerAnalysis::assigned_position>("assigned_position", Presence::kRequired),
      field<&PlayerAnalysis::champion_id>("champion_id", Presence::kRequired),
      field<&PlayerAnalysis::rank>("rank", Presence::kRequired),
      field<&PlayerAnalysis::top_champions>("top_champions", Presence::kRequired),
      field<&PlayerAnalysis::recent_stats>("recent_stats", Presence::kRequired),
      field<&PlayerAnalysis::tags>("tags", Presence::kRequired),
      field<&PlayerAnalysis::failed>("failed", Presence::kRequired),
      field<&PlayerAnalysis::is_local_player>("is_local_player", Presence::kDefault),
      field<&PlayerAnalysis::matchup_history>("matchup_history", Presence::kDefault),
      field<&PlayerAnalysis::synergy_history>("synergy_history", Presence::kDefault),
      // Optional and defaulted: null reads as none, and a short array form may leave it out.
      field<&PlayerAnalysis::current_champ_stats>("current_champ_stats", Presence::kDefault),
  };
};

}  // namespace qm::json

namespace qm::models {

using json::Reader;
using json::Result;
using json::ValueIo;

// For text that is one complete analysis. The error side carries a message instead of the reader's
// own error type.
std::expected<PlayerAnalysis, std::string> parse_player_analysis_body(std::string_view body) {
  return json::parse_body(body, read_player_analysis_json);
}

// Nested records are read within this call through their own tables, so the first failure among
// them becomes the failure of the analysis.
Result<PlayerAnalysis> read_player_analysis_json(Reader& r) {
  return json::read_record<PlayerAnalysis>(r);
}
// The single-record readers from here on apply the same rules as a read through the analysis, and
// leave the Reader after the value for the caller to go on.
Result<PlayerRank> read_player_rank_json(Reader& r) {
  return json::read_record<PlayerRank>(r);
}
Result<TopChampionBrief> read_top_champion_brief_json(Reader& r) {
  return json::read_record<TopChampionBrief>(r);
}
Result<RecentStats> read_recent_stats_json(Reader& r) {
  return json::read_record<RecentStats>(r);
}
Result<SmartTag> read_smart_tag_json(Reader& r) {
  return json::read_record<SmartTag>(r);
}
Result<ChampMatchupEntry> read_champ_matchup_entry_json(Reader& r) {
  return json::read_record<ChampMatchupEntry>(r);
}
Result<LocalChampionStats> read_local_champion_stats_json(Reader& r) {
  return json::read_record<LocalChampionStats>(r);
}
// Goes through ValueIo rather than read_record because null is a legal value here: it gives an
// empty optional, while an object must be a complete record.
Result<std::optional<LocalChampionStats>> read_optional_local_champion_stats_json(Reader& r) {
  return ValueIo<std::optional<LocalChampionStats>>::read(r);
}
// The three list readers take a JSON array, possibly empty, and need the element's table above.
// One bad element fails the list; no shortened list is returned.
Result<std::vector<TopChampionBrief>> read_top_champion_brief_list_json(Reader& r) {
  return ValueIo<std::vector<TopChampionBrief>>::read(r);
}
Result<std::vector<SmartTag>> read_smart_tag_list_json(Reader& r) {
  return ValueIo<std::vector<SmartTag>>::read(r);
}
Result<std::vector<ChampMatchupEntry>> read_champ_matchup_list_json(Reader& r) {
  return ValueIo<std::vector<ChampMatchupEntry>>::read(r);
}

// Appends and never clears, which write_team relies on when it puts several analyses between
// brackets in one string.
void write_player_analysis_json(std::string& out, const PlayerAnalysis& v) {
  json::write_record(out, v);
}
// These writers emit a bare object for one nested record, with the same keys the matching reader
// expects, so their output can be read back by it.
void write_player_rank_json(std::string& out, const PlayerRank& v) {
  json::write_record(out, v);
}
void write_top_champion_brief_json(std::string& out, const TopChampionBrief& v) {
  json::write_record(out, v);
}
void write_recent_stats_json(std::string& out, const RecentStats& v) {
  json::write_record(out, v);
}
void write_smart_tag_json(std::string& out, const SmartTag& v) {
  json::write_record(out, v);
}
void write_champ_matchup_entry_json(std::string& out, const ChampMatchupEntry& v) {
  json::write_record(out, v);
}
void write_local_champion_stats_json(std::string& out, const LocalChampionStats& v) {
  json::write_record(out, v);
}

}  // namespace qm::models
