/*
 * Reads the game client's champion-select and summoner answers into plain structs. A RecordInfo
 * table for each type maps the camelCase keys to members and says which may be missing. The body
 * functions take a whole response and hand it, with the matching read function, to
 * json::parse_body; the read functions work on a Reader that is already positioned in a document.
 * Failures travel back as the error side of the result.
 */
#include "models/lcu_records.hpp"

#include "json/typed.hpp"

namespace qm::json {

using models::LcuAction;
using models::LcuChampSelectSession;
using models::LcuMyTeamEntry;
using models::LcuSummonerInfo;
using models::LcuTimer;

// Every key may be missing, in which case the member keeps its initial value: an entry without
// championId reads as champion_id 0. Callers therefore cannot tell a missing id from a sent 0.
template <>
struct RecordInfo<LcuMyTeamEntry> {
  static constexpr std::string_view name = "LcuMyTeamEntry";
  static constexpr std::array fields = {
      field<&LcuMyTeamEntry::summoner_id>("summonerId", Presence::kDefault),
      field<&LcuMyTeamEntry::assigned_position>("assignedPosition", Presence::kDefault),
      field<&LcuMyTeamEntry::cell_id>("cellId", Presence::kDefault),
      field<&LcuMyTeamEntry::champion_id>("championId", Presence::kDefault),
      field<&LcuMyTeamEntry::puuid>("puuid", Presence::kDefault),
  };
};

// A missing completed or isAllyAction reads as false, so such an action counts as unfinished or as
// not an ally's.
template <>
struct RecordInfo<LcuAction> {
  static constexpr std::string_view name = "LcuAction";
  static constexpr std::array fields = {
      field<&LcuAction::type>("type", Presence::kDefault),
      field<&LcuAction::champion_id>("championId", Presence::kDefault),
      field<&LcuAction::completed>("completed", Presence::kDefault),
      field<&LcuAction::is_ally_action>("isAllyAction", Presence::kDefault),
  };
};

template <>
struct RecordInfo<LcuTimer> {
  static constexpr std::string_view name = "LcuTimer";
  static constexpr std::array fields = {
      field<&LcuTimer::adjusted_time_left_in_phase>("adjustedTimeLeftInPhase", Presence::kDefault),
      field<&LcuTimer::phase>("phase", Presence::kDefault),
  };
};

// The timer is the one key that must be there. A session without it is refused, while "timer":{}
// is accepted and gives 0.0 milliseconds and an empty phase, since the timer's own keys may be
// missing.
template <>
struct RecordInfo<LcuChampSelectSession> {
  static constexpr std::string_view name = "LcuChampSelectSession";
  static constexpr std::array fields = {
      field<&LcuChampSelectSession::my_team>("myTeam", Presence::kDefault),
      field<&LcuChampSelectSession::their_team>("theirTeam", Presence::kDefault),
      field<&LcuChampSelectSession::local_player_cell_id>("localPlayerCellId", Presence::kDefault),
      field<&LcuChampSelectSession::timer>("timer", Presence::kRequired),
      field<&LcuChampSelectSession::actions>("actions", Presence::kDefault),
  };
};

template <>
struct RecordInfo<LcuSummonerInfo> {
  static constexpr std::string_view name = "LcuSummonerInfo";
  static constexpr std::array fields = {
      field<&LcuSummonerInfo::puuid>("puuid", Presence::kDefault),
      field<&LcuSummonerInfo::game_name>("gameName", Presence::kDefault),
      field<&LcuSummonerInfo::tag_line>("tagLine", Presence::kDefault),
      field<&LcuSummonerInfo::summoner_id>("summonerId", Presence::kDefault),
  };
};

}  // namespace qm::json

namespace qm::models {

using json::Reader;
using json::Result;
using json::ValueIo;

// Passes the read function declared in the header as a callback; its result type decides what
// parse_body returns.
std::expected<LcuChampSelectSession, std::string> parse_lcu_champ_select_session_body(
    std::string_view body) {
  return json::parse_body(body, read_lcu_champ_select_session_json);
}

std::expected<LcuSummonerInfo, std::string> parse_lcu_summoner_info_body(std::string_view body) {
  return json::parse_body(body, read_lcu_summoner_info_json);
}

// The body must be a quoted JSON string, and the result is its content without the quotes.
std::expected<std::string, std::string> parse_string_from_json_body(std::string_view body) {
  return json::parse_body(body, json::read_string);
}

Result<LcuChampSelectSession> read_lcu_champ_select_session_json(Reader& r) {
  return json::read_record<LcuChampSelectSession>(r);
}
Result<LcuMyTeamEntry> read_lcu_my_team_entry_json(Reader& r) {
  return json::read_record<LcuMyTeamEntry>(r);
}
Result<LcuAction> read_lcu_action_json(Reader& r) {
  return json::read_record<LcuAction>(r);
}
Result<LcuTimer> read_lcu_timer_json(Reader& r) {
  return json::read_record<LcuTimer>(r);
}
Result<LcuSummonerInfo> read_lcu_summoner_info_json(Reader& r) {
  return json::read_record<LcuSummonerInfo>(r);
}
// A list has no table of its own. ValueIo reads the array and relies on the element's RecordInfo,
// so that specialisation has to stand above this point.
Result<std::vector<LcuMyTeamEntry>> read_lcu_team_entry_list_json(Reader& r) {
  return ValueIo<std::vector<LcuMyTeamEntry>>::read(r);
}
// The nesting is kept rather than flattened: [[a,b],[c]] gives two groups, of two actions and one.
Result<std::vector<std::vector<LcuAction>>> read_lcu_action_groups_json(Reader& r) {
  return ValueIo<std::vector<std::vector<LcuAction>>>::read(r);
}

}  // namespace qm::models
