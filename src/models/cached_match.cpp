/*
 * Maps two match records to and from JSON through field tables. Each RecordInfo specialisation
 * ties JSON keys to struct members, and the functions at the end pass the work to shared json
 * templates that are instantiated for the record type. The specialisations must stay ahead of
 * those functions, since a template has to be specialised before its first use. The compact game
 * is read here, while the build statistics are only written.
 */
#include "models/cached_match.hpp"

#include "json/typed.hpp"

namespace qm::json {

using models::CompactRecentGame;
using models::HighEloBuildStats;

template <>
struct RecordInfo<CompactRecentGame> {
  static constexpr std::string_view name = "CompactRecentGame";
  // The order matters beyond reading: match_compact_recent_game_field takes its numbers from the
  // positions here, so inserting or moving an entry renumbers those after it.
  static constexpr std::array fields = {
      field<&CompactRecentGame::id>("id", Presence::kRequired),
      field<&CompactRecentGame::win>("win", Presence::kRequired),
      field<&CompactRecentGame::champion_id>("champion_id", Presence::kRequired),
      field<&CompactRecentGame::champion_name>("champion_name", Presence::kRequired),
      field<&CompactRecentGame::kills>("kills", Presence::kRequired),
      field<&CompactRecentGame::deaths>("deaths", Presence::kRequired),
      field<&CompactRecentGame::assists>("assists", Presence::kRequired),
      field<&CompactRecentGame::timestamp>("timestamp", Presence::kRequired),
      field<&CompactRecentGame::cs>("cs", Presence::kRequired),
      field<&CompactRecentGame::gold>("gold", Presence::kRequired),
      field<&CompactRecentGame::duration>("duration", Presence::kRequired),
      field<&CompactRecentGame::total_damage_dealt_to_champions>("total_damage_dealt_to_champions",
                                                                 Presence::kRequired),
      field<&CompactRecentGame::vision_score>("vision_score", Presence::kRequired),
      field<&CompactRecentGame::score>("score", Presence::kRequired),
      field<&CompactRecentGame::role>("role", Presence::kRequired),
      field<&CompactRecentGame::opponent_champion_name>("opponent_champion_name",
                                                        Presence::kRequired),
      field<&CompactRecentGame::team_kills>("team_kills", Presence::kRequired),
  };
};

template <>
struct RecordInfo<HighEloBuildStats> {
  static constexpr std::string_view name = "HighEloBuildStats";
  // Entries made with out_field carry no Presence, as this record has no reader here.
  static constexpr std::array fields = {
      out_field<&HighEloBuildStats::item_counts>("item_counts"),
      out_field<&HighEloBuildStats::total_games>("total_games"),
  };
};

}  // namespace qm::json

namespace qm::models {

std::expected<CompactRecentGame, std::string> parse_compact_recent_game_file(
    std::string_view text) {
  // The record reader is passed as a callback, so a whole file and a value inside a larger
  // document go through the same field table.
  return json::parse_body(text, read_compact_recent_game_json);
}

json::Result<CompactRecentGame> read_compact_recent_game_json(json::Reader& r) {
  return json::read_record<CompactRecentGame>(r);
}

std::optional<std::size_t> match_compact_recent_game_field(std::string_view key) {
  const auto& fields = json::RecordInfo<CompactRecentGame>::fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Keys must match exactly, including case. "id" at index 0 gives 1 and "champion_id" at index
    // 2 gives 3, while "championId" matches no entry and gives none.
    if (fields[i].key == key) return i + 1;
  }
  return std::nullopt;
}

void write_high_elo_build_stats_json(std::string& out, const HighEloBuildStats& v) {
  json::write_record(out, v);
}

}  // namespace qm::models
