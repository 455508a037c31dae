/*
 * Turns a generated match into the JSON of its timeline and of its movement animation. Frames are
 * not recorded anywhere: each minute's numbers are scaled down from the players' end-of-game
 * totals, and positions are read off paths computed per player. The event list merges the match's
 * stored events with computed progression events and sorts them by time. Both answers build paths
 * and respawns with the same helpers, and everything relies on the players being stored in
 * participant id order, starting at 1.
 */
#include "peers/gen/timeline_json.hpp"

#include <algorithm>
#include <cmath>

namespace qm::peers::gen {
namespace {

using nlohmann::json;

json position_json(std::array<int, 2> spot) {
  return {{"x", spot[0]}, {"y", spot[1]}};
}

// Ids start at 1 while the vector starts at 0. An id of 0 or less would index out of range, so
// callers must filter it out first.
const MatchPlayer& player_of(const Match& match, int id) {
  return match.players[static_cast<std::size_t>(id - 1)];
}

// The numbers of the moment, a slice of each participant's game totals: a kill weighs less
// than a fight over an objective or a building.
json combat_stats_json(const Match& match, const TimelineEvent& event) {
  const bool objective = event.type != "CHAMPION_KILL";
  json rows = json::array();
  int dealt = 0, taken = 0, objectives = 0, cc = 0;
  // Killer, victim and assistants each get a row; an id of 0 or less stands for no participant and
  // is skipped below.
  std::vector<int> involved{event.killer_id, event.victim_id};
  involved.insert(involved.end(), event.assists.begin(), event.assists.end());
  for (int id : involved) {
    if (id <= 0) continue;
    const auto& p = player_of(match, id);
    // The constant keeps a share below the full total even for a player without kills. With 7
    // kills and 8 assists the divisor is 18, so 18000 damage to champions gives 1000 here.
    const int fights = std::max(1, p.kills + p.assists + 3);
    const int row_dealt = p.damage_to_champions / fights;
    const int row_taken = p.damage_taken / std::max(1, p.deaths + 6);
    // The divisor grows with the number of events but stays at 4 up to 199 of them; 400 events
    // give 10.
    const int row_objectives =
        objective ? p.damage_to_objectives / std::max(4, static_cast<int>(match.events.size() / 40))
                  : 0;
    // The record's crowd-control total is in seconds; the timeline counts milliseconds.
    const int row_cc = p.cc_time * 1000 / std::max(1, fights + 1);
    rows.push_back({{"participantId", id},
                    {"damageDealt", row_dealt},
                    {"damageTaken", row_taken},
                    {"damageToObjectives", row_objectives},
                    {"timeCCing", row_cc}});
    dealt += row_dealt;
    taken += row_taken;
    objectives += row_objectives;
    cc += row_cc;
  }
  return {{"totalDamageDealt", dealt},
          {"totalDamageTaken", taken},
          {"totalDamageToObjectives", objectives},
          {"totalTimeCCing", cc},
          {"participants", rows}};
}

json event_json(const Match& match, const TimelineEvent& e) {
  json out = {{"timestamp", e.timestamp}, {"event_type", e.type}};
  if (e.participant_id > 0) out["participant_id"] = e.participant_id;
  // Other ids are left out when they are 0, but an explicit killer is written even then.
  if (e.killer_id > 0 || e.explicit_killer) out["killer_id"] = e.killer_id;
  if (e.victim_id > 0) out["victim_id"] = e.victim_id;
  if (e.creator_id > 0) out["creator_id"] = e.creator_id;
  if (e.team_id > 0) out["team_id"] = e.team_id;
  if (e.killer_team_id > 0) out["killer_team_id"] = e.killer_team_id;
  // These types carry the assists array even when it is empty.
  if (e.type == "CHAMPION_KILL" || e.type == "BUILDING_KILL" || e.type == "ELITE_MONSTER_KILL") {
    out["assists"] = e.assists;
  }
  // The flag decides, not the coordinates, so a spot at 0, 0 is still written.
  if (e.has_position) out["position"] = position_json({e.x, e.y});
  if (e.gold_reward > 0) out["gold_reward"] = e.gold_reward;
  if (e.item_id > 0) out["item_id"] = e.item_id;
  if (e.type == "WARD_PLACED" || !e.ward_type.empty()) {
    if (!e.ward_type.empty()) out["ward_type"] = e.ward_type;
  }
  if (!e.monster_type.empty()) out["monster_type"] = e.monster_type;
  if (!e.monster_sub_type.empty()) out["monster_sub_type"] = e.monster_sub_type;
  if (!e.building_type.empty()) out["building_type"] = e.building_type;
  if (!e.tower_type.empty()) out["tower_type"] = e.tower_type;
  if (!e.lane_type.empty()) out["lane_type"] = e.lane_type;
  if (e.type == "LEVEL_UP") out["level"] = e.level;
  if (e.type == "SKILL_LEVEL_UP") {
    out["skill_slot"] = e.skill_slot;
    out["level_up_type"] = "NORMAL";
  }
  if (!e.kill_type.empty()) {
    out["kill_type"] = e.kill_type;
    // Events with a kill type reuse the level field for the length of the multi-kill.
    if (e.level > 0) out["multi_kill_length"] = e.level;
  }
  if (e.has_combat_stats) out["combat_stats"] = combat_stats_json(match, e);
  return out;
}

json respawns_json(const Match& match) {
  json out = json::array();
  for (const auto& e : match.events) {
    if (e.type != "CHAMPION_KILL" || !e.respawn_listed) continue;
    out.push_back({{"victim_id", e.victim_id},
                   {"death_timestamp", e.timestamp},
                   {"respawn_ms", e.respawn_ms}});
  }
  return out;
}

// Keys are the path's index plus one, as text, which matches the participant ids. Starting from an
// object makes an empty list come out as {} and not null.
json movement_json(const std::vector<std::vector<Sample>>& paths) {
  json out = json::object();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    json samples = json::array();
    for (const auto& s : paths[i]) {
      samples.push_back({{"timestamp", s.t}, {"position", {{"x", s.x}, {"y", s.y}}}});
    }
    out[std::to_string(i + 1)] = std::move(samples);
  }
  return out;
}

// One path per player in player order, so a participant's path sits at id - 1.
std::vector<std::vector<Sample>> paths_of(const Match& match) {
  std::vector<std::vector<Sample>> out;
  out.reserve(match.players.size());
  for (const auto& p : match.players) out.push_back(movement(match, p));
  return out;
}

}  // namespace

json timeline_json(const Match& match) {
  json participants = json::array();
  for (const auto& p : match.players) {
    participants.push_back({{"participant_id", p.participant_id}, {"puuid", p.puuid}});
  }
  const auto paths = paths_of(match);
  const std::int64_t duration = std::int64_t{match.duration_s} * 1000;
  json frames = json::array();
  // One frame a minute, plus a last one clamped to the end of the match. A match of 1830 s gets
  // frames at minutes 0 to 30 and one at 1,830,000 ms; one of exactly 1800 s stops at minute 30.
  // With no_frames the array stays empty.
  for (std::int64_t t = 0; !match.shape.no_frames; t += 60'000) {
    const std::int64_t at = std::min(t, duration);
    const double f = static_cast<double>(at) / static_cast<double>(duration);
    json rows = json::array();
    for (const auto& p : match.players) {
      // The exponent makes totals lag behind the clock early and still reach the full value at the
      // end, where f is 1. Halfway, grow is about 0.467, so a player ending on 12,500 gold shows
      // about 6,098.
      const double grow = std::pow(f, 1.1);
      // Total gold runs from 500 to the final amount, while current gold wraps at 1400 to imitate
      // spending.
      rows.push_back({
          {"participant_id", p.participant_id},
          {"level", level_at(p, f)},
          {"position",
           position_json(position_at(paths[static_cast<std::size_t>(p.participant_id - 1)], at))},
          {"total_gold", static_cast<int>(500 + (p.gold_earned - 500) * grow)},
          {"current_gold", static_cast<int>(std::fmod(500 + p.gold_earned * grow, 1400.0))},
          {"xp", static_cast<int>(18'360 * std::pow(f, 0.9) * p.champ_level / 18.0)},
          {"minions_killed", static_cast<int>(p.minions_killed * f)},
          {"jungle_minions_killed", static_cast<int>(p.jungle_minions_killed * f)},
          {"total_damage_to_champions", static_cast<int>(p.damage_to_champions * grow)},
          {"total_damage_taken", static_cast<int>(p.damage_taken * grow)},
          {"total_damage_done",
           static_cast<int>((p.damage_to_champions * 4 + p.damage_to_objectives) * grow)},
          // Milliseconds, from the record's seconds.
          {"time_enemy_spent_controlled", static_cast<int>(p.cc_time * 1000 * grow)},
      });
    }
    frames.push_back({{"timestamp", at}, {"participant_frames", rows}});
    // The loop has no time bound of its own; this ends it once the clamped frame is written.
    if (at == duration) break;
  }
  const auto progression = progression_events(match);
  // Holds pointers into the match and the local progression list, so neither may change or go away
  // before the events are written.
  std::vector<const TimelineEvent*> ordered;
  ordered.reserve(match.events.size() + progression.size());
  for (const auto& e : match.events) ordered.push_back(&e);
  for (const auto& e : progression) ordered.push_back(&e);
  // The match's own events first among those of one millisecond.
  std::ranges::stable_sort(ordered, {}, &TimelineEvent::timestamp);
  json events = json::array();
  for (const auto* event : ordered) events.push_back(event_json(match, *event));
  json out = {{"match_id", match.id},
              {"frame_interval", 60'000},
              {"participants", participants},
              {"frames", frames},
              {"events", events}};
  if (match.shape.embed_movement) {
    out["participant_movement"] = movement_json(paths);
    out["respawns"] = respawns_json(match);
  }
  return out;
}

// Here empty_movement drops only the paths; the respawns are still listed.
json timeline_animation_json(const Match& match) {
  return {{"match_id", match.id},
          {"participant_movement",
           match.shape.empty_movement ? json::object() : movement_json(paths_of(match))},
          {"respawns", respawns_json(match)}};
}

}  // namespace qm::peers::gen
