/*
 * Serialises the live-game view to JSON. Each record type gets a RecordInfo table that pairs its
 * members with their snake_case keys, and json::write_record works from that table. The game data
 * holds players and events, and players in turn hold scores and items, so one call on the
 * outermost record writes the whole tree. The remaining writers expose the inner records one at a
 * time.
 */
#include "models/in_game_view.hpp"

#include "json/typed.hpp"

namespace qm::json {

using models::InGameData;
using models::InGameEvent;
using models::InGameItem;
using models::InGamePlayer;
using models::InGameScores;

// Records nested in others are specialised first, because C++ requires an explicit specialisation
// to be declared before anything would instantiate the primary template. Keep that order when
// adding a record.
template <>
struct RecordInfo<InGameScores> {
  static constexpr std::string_view name = "InGameScores";
  static constexpr std::array fields = {
      out_field<&InGameScores::assists>("assists"),
      out_field<&InGameScores::creep_score>("creep_score"),
      out_field<&InGameScores::deaths>("deaths"),
      out_field<&InGameScores::kills>("kills"),
      out_field<&InGameScores::ward_score>("ward_score"),
  };
};

template <>
struct RecordInfo<InGameItem> {
  static constexpr std::string_view name = "InGameItem";
  static constexpr std::array fields = {
      out_field<&InGameItem::item_id>("item_id"),
      out_field<&InGameItem::display_name>("display_name"),
      out_field<&InGameItem::count>("count"),
      out_field<&InGameItem::slot>("slot"),
  };
};

// Scores come out as a nested object and items as an array of objects, each through its own table
// above.
template <>
struct RecordInfo<InGamePlayer> {
  static constexpr std::string_view name = "InGamePlayer";
  static constexpr std::array fields = {
      out_field<&InGamePlayer::summoner_name>("summoner_name"),
      out_field<&InGamePlayer::champion_name>("champion_name"),
      out_field<&InGamePlayer::level>("level"),
      out_field<&InGamePlayer::position>("position"),
      out_field<&InGamePlayer::team>("team"),
      out_field<&InGamePlayer::is_dead>("is_dead"),
      out_field<&InGamePlayer::respawn_timer>("respawn_timer"),
      out_field<&InGamePlayer::scores>("scores"),
      out_field<&InGamePlayer::items>("items"),
  };
};

// The optional members are listed like the others, so an event that lacks a killer still carries
// the killer_name key. assisters and assister_champions must stay the same length and order: with
// two assisters and only the second champion known, the latter is [null,"Ahri"].
template <>
struct RecordInfo<InGameEvent> {
  static constexpr std::string_view name = "InGameEvent";
  static constexpr std::array fields = {
      out_field<&InGameEvent::event_id>("event_id"),
      out_field<&InGameEvent::event_name>("event_name"),
      out_field<&InGameEvent::event_time>("event_time"),
      out_field<&InGameEvent::killer_name>("killer_name"),
      out_field<&InGameEvent::victim_name>("victim_name"),
      out_field<&InGameEvent::assisters>("assisters"),
      out_field<&InGameEvent::dragon_type>("dragon_type"),
      out_field<&InGameEvent::stolen>("stolen"),
      out_field<&InGameEvent::turret_killed>("turret_killed"),
      out_field<&InGameEvent::inhib_killed>("inhib_killed"),
      out_field<&InGameEvent::result>("result"),
      out_field<&InGameEvent::baron_killer>("baron_killer"),
      out_field<&InGameEvent::killer_champion>("killer_champion"),
      out_field<&InGameEvent::victim_champion>("victim_champion"),
      out_field<&InGameEvent::assister_champions>("assister_champions"),
  };
};

// The outermost record, and the last one here because its lists need the player and event tables.
template <>
struct RecordInfo<InGameData> {
  static constexpr std::string_view name = "InGameData";
  static constexpr std::array fields = {
      out_field<&InGameData::game_time>("game_time"),
      out_field<&InGameData::game_mode>("game_mode"),
      out_field<&InGameData::active_player_name>("active_player_name"),
      out_field<&InGameData::players>("players"),
      out_field<&InGameData::events>("events"),
  };
};

}  // namespace qm::json

namespace qm::models {

// Starts from an empty string, so the result holds this one object and nothing else.
std::string write_in_game_data_json(const InGameData& v) {
  std::string out;
  json::write_record(out, v);
  return out;
}

// This writer and the three below append to out without clearing it, so a caller can place the
// object inside a larger text but must add any separators itself.
void write_in_game_player_json(std::string& out, const InGamePlayer& v) {
  json::write_record(out, v);
}
void write_in_game_scores_json(std::string& out, const InGameScores& v) {
  json::write_record(out, v);
}
void write_in_game_item_json(std::string& out, const InGameItem& v) {
  json::write_record(out, v);
}
void write_in_game_event_json(std::string& out, const InGameEvent& v) {
  json::write_record(out, v);
}

}  // namespace qm::models
