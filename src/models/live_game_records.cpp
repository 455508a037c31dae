/*
 * Reads the live-game document into raw structs that mirror its layout. The RecordInfo tables give
 * the interface's own key spellings and decide which gaps are tolerated, and one response body
 * passes through json::parse_body, the outermost record and then the nested ones. The stolen flag
 * is the exception to the table-driven reading: it has a hand-written reader, because it can
 * arrive in two forms. An error in a nested record fails the records around it too, so a single
 * strict key can reject the whole document.
 */
#include "models/live_game_records.hpp"

#include "json/typed.hpp"

#include <algorithm>
#include <cctype>

namespace qm::models {
namespace {

// Texts of different length are unequal, so "True" matches "true" but "true " does not. The casts
// to unsigned char are needed because std::tolower is undefined for negative values, which a plain
// char above 127 can be.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The live interface sends "Stolen" as the text "True" or "False" rather than a JSON boolean, so
// both forms are read; any other value is still the usual invalid-type error.
json::Result<void> read_stolen(json::Reader& r, RawEvent& event) {
  // Only looks at the next character after any whitespace and leaves it unread, so read_bool still
  // sees its whole value.
  if (r.parse_whitespace() != '"') {
    auto v = json::read_bool(r);
    if (!v) return std::unexpected(std::move(v.error()));
    event.stolen = *v;
    return {};
  }
  // Steps over the opening quote, since parse_str starts with the content of the string.
  r.eat();
  auto text = r.parse_str();
  if (!text) return std::unexpected(std::move(text.error()));
  // Both words are matched explicitly. Text such as "yes" falls through to the error below instead
  // of quietly counting as false.
  if (equals_ignoring_ascii_case(*text, "true")) {
    event.stolen = true;
  } else if (equals_ignoring_ascii_case(*text, "false")) {
    event.stolen = false;
  } else {
    // The error names the string that was received, in the same wording as a wrong JSON type, so
    // both forms fail alike.
    return std::unexpected(
        r.fix(json::Reader::invalid_type(json::describe_string(*text), "a boolean")));
  }
  return {};
}

}  // namespace
}  // namespace qm::models

namespace qm::json {

using models::RawActivePlayer;
using models::RawAllGameData;
using models::RawEvent;
using models::RawEventData;
using models::RawGameData;
using models::RawItem;
using models::RawPlayer;
using models::RawScores;

// Neither key may become required: a spectator's {"error": "..."} object has none of them and
// would then fail the whole document. As it stands, it reads as two empty names.
template <>
struct RecordInfo<RawActivePlayer> {
  static constexpr std::string_view name = "RawActivePlayer";
  static constexpr std::array fields = {
      field<&RawActivePlayer::summoner_name>("summonerName", Presence::kDefault),
      field<&RawActivePlayer::riot_id>("riotId", Presence::kDefault),
  };
};

// All five numbers must be present. A player's scores are required as well, so one missing count
// rejects the document rather than showing up as a 0.
template <>
struct RecordInfo<RawScores> {
  static constexpr std::string_view name = "RawScores";
  static constexpr std::array fields = {
      field<&RawScores::assists>("assists", Presence::kRequired),
      field<&RawScores::creep_score>("creepScore", Presence::kRequired),
      field<&RawScores::deaths>("deaths", Presence::kRequired),
      field<&RawScores::kills>("kills", Presence::kRequired),
      field<&RawScores::ward_score>("wardScore", Presence::kRequired),
  };
};

// Only the id is indispensable; an item without a count reads as count 0, not 1. Note the capital
// D in itemID, unlike the other keys here.
template <>
struct RecordInfo<RawItem> {
  static constexpr std::string_view name = "RawItem";
  static constexpr std::array fields = {
      field<&RawItem::item_id>("itemID", Presence::kRequired),
      field<&RawItem::display_name>("displayName", Presence::kDefault),
      field<&RawItem::count>("count", Presence::kDefault),
      field<&RawItem::slot>("slot", Presence::kDefault),
  };
};

// A player may lack everything except scores. A missing riotId leaves an empty string, which
// callers have to expect, and missing items leave an empty list.
template <>
struct RecordInfo<RawPlayer> {
  static constexpr std::string_view name = "RawPlayer";
  static constexpr std::array fields = {
      field<&RawPlayer::summoner_name>("summonerName", Presence::kDefault),
      field<&RawPlayer::riot_id>("riotId", Presence::kDefault),
      field<&RawPlayer::champion_name>("championName", Presence::kDefault),
      field<&RawPlayer::level>("level", Presence::kDefault),
      field<&RawPlayer::position>("position", Presence::kDefault),
      field<&RawPlayer::team>("team", Presence::kDefault),
      field<&RawPlayer::is_dead>("isDead", Presence::kDefault),
      field<&RawPlayer::respawn_timer>("respawnTimer", Presence::kDefault),
      field<&RawPlayer::scores>("scores", Presence::kRequired),
      field<&RawPlayer::items>("items", Presence::kDefault),
  };
};

// Id, name and time identify any event and are required; the rest depends on the kind of event.
// Keys read as kOptional end up as an empty std::optional when missing, whereas missing Assisters
// give an empty list and a missing Stolen stays false. The Stolen row is built by hand to plug in
// read_stolen, and its null writer slot means this table is for reading only.
template <>
struct RecordInfo<RawEvent> {
  static constexpr std::string_view name = "RawEvent";
  static constexpr std::array fields = {
      field<&RawEvent::event_id>("EventID", Presence::kRequired),
      field<&RawEvent::event_name>("EventName", Presence::kRequired),
      field<&RawEvent::event_time>("EventTime", Presence::kRequired),
      field<&RawEvent::killer_name>("KillerName", Presence::kOptional),
      field<&RawEvent::victim_name>("VictimName", Presence::kOptional),
      field<&RawEvent::assisters>("Assisters", Presence::kDefault),
      field<&RawEvent::dragon_type>("DragonType", Presence::kOptional),
      FieldDesc<RawEvent>{"Stolen", Presence::kDefault, &models::read_stolen, nullptr},
      field<&RawEvent::turret_killed>("TurretKilled", Presence::kOptional),
      field<&RawEvent::inhib_killed>("InhibKilled", Presence::kOptional),
      field<&RawEvent::result>("Result", Presence::kOptional),
      field<&RawEvent::baron_killer>("BaronKiller", Presence::kOptional),
  };
};

// Mirrors the extra level in the document, where the list sits at "events":{"Events":[...]}. An
// empty list is fine, a missing one is an error.
template <>
struct RecordInfo<RawEventData> {
  static constexpr std::string_view name = "RawEventData";
  static constexpr std::array fields = {
      field<&RawEventData::events>("Events", Presence::kRequired),
  };
};

// Both keys may be missing, so "gameData":{} gives an empty mode and time 0.0.
template <>
struct RecordInfo<RawGameData> {
  static constexpr std::string_view name = "RawGameData";
  static constexpr std::array fields = {
      field<&RawGameData::game_mode>("gameMode", Presence::kDefault),
      field<&RawGameData::game_time>("gameTime", Presence::kDefault),
  };
};

// All four sections must be present, even though two of them, activePlayer and gameData, may be
// empty objects.
template <>
struct RecordInfo<RawAllGameData> {
  static constexpr std::string_view name = "RawAllGameData";
  static constexpr std::array fields = {
      field<&RawAllGameData::active_player>("activePlayer", Presence::kRequired),
      field<&RawAllGameData::all_players>("allPlayers", Presence::kRequired),
      field<&RawAllGameData::events>("events", Presence::kRequired),
      field<&RawAllGameData::game_data>("gameData", Presence::kRequired),
  };
};

}  // namespace qm::json

namespace qm::models {

using json::Reader;
using json::Result;

// Use this for a complete response; the functions below are for a Reader already inside one.
std::expected<RawAllGameData, std::string> parse_raw_all_game_data_body(std::string_view body) {
  return json::parse_body(body, read_raw_all_game_data_json);
}

Result<RawAllGameData> read_raw_all_game_data_json(Reader& r) {
  return json::read_record<RawAllGameData>(r);
}
// This and the following functions each read one nested record by itself, under the same table and
// strictness as when it is reached through the whole document.
Result<RawActivePlayer> read_raw_active_player_json(Reader& r) {
  return json::read_record<RawActivePlayer>(r);
}
Result<RawPlayer> read_raw_player_json(Reader& r) {
  return json::read_record<RawPlayer>(r);
}
Result<RawScores> read_raw_scores_json(Reader& r) {
  return json::read_record<RawScores>(r);
}
Result<RawItem> read_raw_item_json(Reader& r) {
  return json::read_record<RawItem>(r);
}
Result<RawEventData> read_raw_event_data_json(Reader& r) {
  return json::read_record<RawEventData>(r);
}
Result<RawEvent> read_raw_event_json(Reader& r) {
  return json::read_record<RawEvent>(r);
}
Result<RawGameData> read_raw_game_data_json(Reader& r) {
  return json::read_record<RawGameData>(r);
}

}  // namespace qm::models
