/*
 * Turns a champion-select state into its JSON reply. The text function chooses between a bare null
 * and the record, and the record goes through the RecordInfo table. Plain members use the generic
 * row builder there, while both team lists take the detour through write_team, which hands each
 * player to the analysis writer.
 */
#include "models/champ_select_state.hpp"

#include "json/typed.hpp"

namespace qm::models {
namespace {

// The analyses' field tables live with their own records; the team lists go through their writer.
template <std::vector<PlayerAnalysis> ChampSelectState::*Team>
void write_team(std::string& out, const ChampSelectState& v) {
  out += '[';
  // The comma goes before every player but the first: two players give [A,B], and an empty team
  // gives [].
  bool first = true;
  for (const auto& player : v.*Team) {
    if (!first) out += ',';
    first = false;
    write_player_analysis_json(out, player);
  }
  out += ']';
}

}  // namespace
}  // namespace qm::models

namespace qm::json {

using models::ChampSelectState;

template <>
struct RecordInfo<ChampSelectState> {
  static constexpr std::string_view name = "ChampSelectState";
  // The team rows are built by hand to plug in write_team; their null slot is the reader, so this
  // table serves writing only.
  static constexpr std::array fields = {
      out_field<&ChampSelectState::is_active>("is_active"),
      out_field<&ChampSelectState::is_in_game>("is_in_game"),
      out_field<&ChampSelectState::phase>("phase"),
      out_field<&ChampSelectState::time_left>("time_left"),
      FieldDesc<ChampSelectState>{"my_team", Presence::kRequired, nullptr,
                                  &models::write_team<&ChampSelectState::my_team>},
      FieldDesc<ChampSelectState>{"their_team", Presence::kRequired, nullptr,
                                  &models::write_team<&ChampSelectState::their_team>},
      out_field<&ChampSelectState::my_bans>("my_bans"),
      out_field<&ChampSelectState::their_bans>("their_bans"),
  };
};

}  // namespace qm::json

namespace qm::models {

void write_champ_select_state_json(std::string& out, const ChampSelectState& v) {
  json::write_record(out, v);
}

std::string write_champ_select_state_to_text(const std::optional<ChampSelectState>& v) {
  std::string out;
  if (v) {
    write_champ_select_state_json(out, *v);
  } else {
    // An empty string would not be valid JSON, so absence is spelled out.
    json::write_null(out);
  }
  return out;
}

}  // namespace qm::models
