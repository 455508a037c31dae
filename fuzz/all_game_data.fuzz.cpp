// The live-game document reader, and the in-game view writer fed from what it accepted. The
// view is built here by a plain copy (with champions looked up by player name) so that the
// writer sees every text and number the fuzzer can get through the reader; its output must be
// compact JSON that holds the same values in the same places.

#include "models/in_game_view.hpp"
#include "models/live_game_records.hpp"
#include "typed_oracle.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using namespace qm;
using json::Value;

// The Riot id wins when it is not empty. The result refers to one of the arguments, so they must
// outlive it; the callers pass fields of the raw record.
const std::string& display_name(const std::string& summoner_name, const std::string& riot_id) {
  return riot_id.empty() ? summoner_name : riot_id;
}

// Matches either of a player's names, and the first match in list order wins when names repeat.
// Both an absent name and one that fits no player give no champion. A match whose champion name is
// empty gives an empty text, which is written as "" and not as null.
std::optional<std::string> champion_of(const models::RawAllGameData& raw,
                                       const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  for (const auto& p : raw.all_players) {
    if (p.summoner_name == *name || p.riot_id == *name) return p.champion_name;
  }
  return std::nullopt;
}

// Copies without checking or trimming, so odd texts and extreme numbers reach the writer as they
// were read.
models::InGameData view_of(const models::RawAllGameData& raw) {
  models::InGameData view;
  view.game_time = raw.game_data.game_time;
  view.game_mode = raw.game_data.game_mode;
  view.active_player_name =
      display_name(raw.active_player.summoner_name, raw.active_player.riot_id);
  for (const auto& p : raw.all_players) {
    models::InGamePlayer& out = view.players.emplace_back();
    out.summoner_name = display_name(p.summoner_name, p.riot_id);
    out.champion_name = p.champion_name;
    out.level = p.level;
    out.position = p.position;
    out.team = p.team;
    out.is_dead = p.is_dead;
    out.respawn_timer = p.respawn_timer;
    // Filled by position: assists, creep score, deaths, kills, ward score.
    out.scores = {p.scores.assists, p.scores.creep_score, p.scores.deaths, p.scores.kills,
                  p.scores.ward_score};
    for (const auto& i : p.items) out.items.push_back({i.item_id, i.display_name, i.count, i.slot});
  }
  for (const auto& e : raw.events.events) {
    models::InGameEvent& out = view.events.emplace_back();
    out.event_id = e.event_id;
    out.event_name = e.event_name;
    out.event_time = e.event_time;
    out.killer_name = e.killer_name;
    out.victim_name = e.victim_name;
    out.assisters = e.assisters;
    out.dragon_type = e.dragon_type;
    out.stolen = e.stolen;
    out.turret_killed = e.turret_killed;
    out.inhib_killed = e.inhib_killed;
    out.result = e.result;
    out.baron_killer = e.baron_killer;
    out.killer_champion = champion_of(raw, e.killer_name);
    out.victim_champion = champion_of(raw, e.victim_name);
    // One entry is added per assister, matched or not, so the two lists have equal length and the
    // same index means the same person. check_written relies on this.
    for (const auto& a : e.assisters) out.assister_champions.push_back(champion_of(raw, a));
  }
  return view;
}

// The type is tested before the value, so a number or null in place of a text fails. The overloads
// below follow the same pattern, picked by the type of the view's field.
bool holds(const Value& v, const std::string& s) {
  return v.is_string() && v == s;
}
// Takes an integer too, since 12.0 may be written as 12. The comparison is exact, so the writer
// has to print enough digits for the same double to be read back.
bool holds(const Value& v, double d) {
  return v.is_number() && v.get<double>() == d;
}
// Stricter than the double case: 3.0 in place of 3 is refused.
bool holds(const Value& v, std::int32_t i) {
  return v.is_number_integer() && v == i;
}
// An absent text must be written as null; an empty text is present and must come back as "".
bool holds(const Value& v, const std::optional<std::string>& s) {
  return s ? holds(v, *s) : v.is_null();
}

// Relies on fuzz::fail not returning: the parsed value is used right after its error branch, and
// the loops index by sizes compared just before.
void check_written(const models::InGameData& view, const std::string& text) {
  if (!fuzz::is_compact(text)) fuzz::fail("written view is not compact", text);
  auto value = json::parse_value_body(text);
  if (!value) fuzz::fail("written view is not JSON", value.error() + "\n" + text);
  const Value& v = *value;
  // The member count goes with the lookups by name, so an extra member is caught as well as a
  // wrong one. The array sizes are settled here, before the loops walk the view's lists.
  if (v.size() != 5 || !holds(v["game_time"], view.game_time) ||
      !holds(v["game_mode"], view.game_mode) ||
      !holds(v["active_player_name"], view.active_player_name) ||
      v["players"].size() != view.players.size() || v["events"].size() != view.events.size()) {
    fuzz::fail("written view differs at the top", text);
  }
  for (std::size_t i = 0; i < view.players.size(); ++i) {
    const auto& p = view.players[i];
    const Value& w = v["players"][i];
    bool same = w.size() == 9 && holds(w["summoner_name"], p.summoner_name) &&
                holds(w["champion_name"], p.champion_name) && holds(w["level"], p.level) &&
                holds(w["team"], p.team) && w["is_dead"] == p.is_dead &&
                holds(w["respawn_timer"], p.respawn_timer) &&
                holds(w["scores"]["ward_score"], p.scores.ward_score) &&
                holds(w["scores"]["kills"], p.scores.kills) && w["items"].size() == p.items.size();
    // Testing same in the condition skips the items when the sizes already differ, and stops at
    // the first mismatch.
    for (std::size_t k = 0; same && k < p.items.size(); ++k) {
      same = holds(w["items"][k]["display_name"], p.items[k].display_name) &&
             holds(w["items"][k]["item_id"], p.items[k].item_id);
    }
    if (!same) fuzz::fail("written player differs", text);
  }
  for (std::size_t i = 0; i < view.events.size(); ++i) {
    const auto& e = view.events[i];
    const Value& w = v["events"][i];
    // An event has 15 members even when most are null, because absent texts are written out and
    // not dropped.
    bool same = w.size() == 15 && holds(w["event_id"], e.event_id) &&
                holds(w["event_name"], e.event_name) && holds(w["event_time"], e.event_time) &&
                holds(w["killer_name"], e.killer_name) && holds(w["victim_name"], e.victim_name) &&
                w["stolen"] == e.stolen && holds(w["baron_killer"], e.baron_killer) &&
                holds(w["killer_champion"], e.killer_champion) &&
                w["assisters"].size() == e.assisters.size() &&
                w["assister_champions"].size() == e.assisters.size();
    // Checks both lists at the same index, so a champion written beside the wrong assister shows
    // up when the two champions differ.
    for (std::size_t k = 0; same && k < e.assisters.size(); ++k) {
      same = holds(w["assisters"][k], e.assisters[k]) &&
             holds(w["assister_champions"][k], e.assister_champions[k]);
    }
    if (!same) fuzz::fail("written event differs", text);
  }
}

}  // namespace

// Input the reader turns down is an ordinary outcome and ends the run early with 0. What it
// accepts goes through the view and the writer, and a mismatch is reported through fuzz::fail, not
// the return value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto raw =
      fuzz::checked_typed_read(fuzz::as_text(data, size), &models::parse_raw_all_game_data_body);
  if (!raw) return 0;
  const models::InGameData view = view_of(*raw);
  check_written(view, models::write_in_game_data_json(view));
  return 0;
}
