/*
 * Turns one generated match into the JSON record the pages read. match_summary_json is the outer
 * step: it lifts the owner's figures to the top level and sorts the players into allies and
 * enemies, calling match_participant_json for each. Both leave out the position, spells and runes
 * when the record lacks them, rather than writing null, so a reader must cope with missing keys.
 * Nothing here changes the match, so several threads may write records at once.
 */
#include "peers/gen/match_json.hpp"

#include <cmath>

namespace qm::peers::gen {
namespace {

using nlohmann::json;

// Both spells go out as a plain two-element array: the braces hold bare texts, not key and value
// pairs, so the JSON library builds an array and not an object.
json spells_json(const MatchPlayer& p) {
  return {p.spells[0].image, p.spells[1].image};
}
// Reads through the rune page pointer without a check, so callers test it for null first.
json runes_json(const MatchPlayer& p) {
  return {p.runes->keystone_icon, p.runes->sub_tree_icon};
}

json objectives_json(const TeamObjectives& side) {
  return {{"baron", side.baron},         {"dragon", side.dragon},           {"horde", side.horde},
          {"inhibitor", side.inhibitor}, {"rift_herald", side.rift_herald}, {"tower", side.tower}};
}

int team_kills(const Match& match, int team_id) {
  int total = 0;
  for (const auto& p : match.players) {
    if (p.team_id == team_id) total += p.kills;
  }
  return total;
}

}  // namespace

// `p` must be an element of `match.players` itself: `is_local` compares addresses, so a copy of
// the owner would come out as false.
json match_participant_json(const Match& match, const MatchPlayer& p) {
  const int kills_of_team = team_kills(match, p.team_id);
  // Kill participation is a percentage with one decimal: 3 kills and 4 assists out of 9 team kills
  // give 7 * 1000 / 9 = 777.8, rounded to 778 and written as 77.8. A team without kills gets 0
  // instead of a division by zero.
  json out = {
      {"participant_id", p.participant_id},
      {"puuid", p.puuid},
      {"is_local", &p == &match.local()},
      {"summoner_name", p.game_name},
      {"riot_id_tagline", p.tag_line},
      {"champion_name", p.champion->name},
      {"champion_id", p.champion->id},
      {"team_id", p.team_id},
      {"win", p.team_id == match.winning_team},
      {"kills", p.kills},
      {"deaths", p.deaths},
      {"assists", p.assists},
      {"cs", p.minions_killed + p.jungle_minions_killed},
      {"gold_earned", p.gold_earned},
      {"champ_level", p.champ_level},
      {"items", p.items},
      {"performance_rank", p.performance_rank},
      {"score", p.score},
      {"kill_participation",
       kills_of_team == 0 ? 0.0
                          : std::round((p.kills + p.assists) * 1000.0 / kills_of_team) / 10.0},
      {"first_blood_kill", p.first_blood_kill},
      {"first_tower_kill", p.first_tower_kill},
      {"double_kills", p.double_kills},
      {"triple_kills", p.triple_kills},
      {"quadra_kills", p.quadra_kills},
      {"penta_kills", p.penta_kills},
      {"largest_killing_streak", p.largest_killing_streak},
      {"total_damage_dealt_to_champions", p.damage_to_champions},
      {"physical_damage_dealt_to_champions", p.physical_damage},
      {"magic_damage_dealt_to_champions", p.magic_damage},
      {"true_damage_dealt_to_champions", p.true_damage},
      {"total_damage_taken", p.damage_taken},
      {"damage_self_mitigated", p.self_mitigated},
      {"total_heal", p.total_heal},
      {"total_damage_shielded_on_teammates", p.shielded},
      {"total_time_cc_dealt", p.cc_time},
      {"damage_dealt_to_buildings", p.damage_to_buildings},
      {"damage_dealt_to_objectives", p.damage_to_objectives},
      {"vision_score", p.vision_score},
      {"wards_placed", p.wards_placed},
      {"wards_killed", p.wards_killed},
      {"vision_wards_bought_in_game", p.control_wards},
  };
  // Some records lose the position, or carry the backend's "Invalid", and some lack the
  // spells and runes altogether.
  if (!p.reported_position.empty()) out["individual_position"] = p.reported_position;
  if (p.runes != nullptr) {
    out["spells"] = spells_json(p);
    out["runes"] = runes_json(p);
  }
  return out;
}

json match_summary_json(const Match& match) {
  const MatchPlayer& me = match.local();
  json allies = json::array();
  json enemies = json::array();
  for (const auto& p : match.players) {
    (p.team_id == me.team_id ? allies : enemies).push_back(match_participant_json(match, p));
  }
  // Objectives are stored blue first, so the owner's side decides the index: a red owner (team
  // 200) finds its allies' objectives at 1 and the enemies' at 0.
  const bool blue = me.team_id == 100;
  json out = {
      {"id", match.id},
      {"queue_id", 420},
      {"game_mode", "CLASSIC"},
      {"win", match.local_won()},
      {"timestamp", match.start_ms},
      {"duration", match.duration_s},
      {"champion_name", me.champion->name},
      {"champion_id", me.champion->id},
      {"kills", me.kills},
      {"deaths", me.deaths},
      {"assists", me.assists},
      {"cs", me.minions_killed + me.jungle_minions_killed},
      {"gold", me.gold_earned},
      {"total_damage_dealt_to_champions", me.damage_to_champions},
      {"vision_score", me.vision_score},
      {"score", me.score},
      {"performance_rank", me.performance_rank},
      {"items", me.items},
      {"participants", {{"allies", allies}, {"enemies", enemies}}},
      {"team_objectives",
       {{"allies", objectives_json(match.objectives[blue ? 0 : 1])},
        {"enemies", objectives_json(match.objectives[blue ? 1 : 0])}}},
  };
  if (!me.reported_position.empty()) out["role"] = me.reported_position;
  if (me.runes != nullptr) {
    out["spells"] = spells_json(me);
    out["runes"] = runes_json(me);
  }
  return out;
}

}  // namespace qm::peers::gen
