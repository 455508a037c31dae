#include "peers/gen/timeline_json.hpp"

#include <algorithm>
#include <cmath>

#include "peers/gen/live_game_script.hpp"

namespace qm::peers::gen {
namespace {

using nlohmann::json;

struct Respawn {
  int victim;
  std::int64_t death;
  std::int64_t respawn_ms;
};

int level_at(const MatchPlayer& p, double fraction) {
  return std::clamp(1 + static_cast<int>((p.champ_level - 1) * std::pow(fraction, 0.8)), 1, 18);
}

std::vector<Respawn> respawns(const Match& match) {
  std::vector<Respawn> out;
  const double duration = match.duration_s * 1000.0;
  for (const auto& event : match.events) {
    if (event.type != "CHAMPION_KILL") continue;
    const auto& victim = match.players[static_cast<std::size_t>(event.victim_id - 1)];
    const int level = level_at(victim, event.timestamp / duration);
    const double seconds = respawn_seconds(level, event.timestamp / 1000.0);
    out.push_back({event.victim_id, event.timestamp, static_cast<std::int64_t>(seconds * 1000)});
  }
  return out;
}

bool dead_at(const std::vector<Respawn>& all, int participant, std::int64_t t) {
  return std::ranges::any_of(all, [&](const Respawn& r) {
    return r.victim == participant && r.death <= t && t < r.death + r.respawn_ms;
  });
}

json position_json(std::array<int, 2> spot) {
  return {{"x", spot[0]}, {"y", spot[1]}};
}

json combat_stats_json(const Match& match, const TimelineEvent& event) {
  json rows = json::array();
  int dealt = 0, taken = 0, objectives = 0, cc = 0;
  std::vector<int> involved{event.killer_id, event.victim_id};
  involved.insert(involved.end(), event.assists.begin(), event.assists.end());
  for (int id : involved) {
    if (id <= 0) continue;
    const auto& p = match.players[static_cast<std::size_t>(id - 1)];
    const int row_dealt = p.damage_to_champions / std::max(1, p.kills + p.assists + 3);
    const int row_taken = p.damage_taken / std::max(1, p.deaths + 6);
    const int row_cc = p.cc_time / std::max(1, p.kills + p.assists + 4);
    rows.push_back({{"participantId", id},
                    {"damageDealt", row_dealt},
                    {"damageTaken", row_taken},
                    {"damageToObjectives", 0},
                    {"timeCCing", row_cc}});
    dealt += row_dealt;
    taken += row_taken;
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
  if (e.killer_id > 0 || e.type == "BUILDING_KILL") out["killer_id"] = e.killer_id;
  if (e.victim_id > 0) out["victim_id"] = e.victim_id;
  if (e.creator_id > 0) out["creator_id"] = e.creator_id;
  if (e.team_id > 0) out["team_id"] = e.team_id;
  if (e.killer_team_id > 0) out["killer_team_id"] = e.killer_team_id;
  if (e.type == "CHAMPION_KILL" || e.type == "BUILDING_KILL" || e.type == "ELITE_MONSTER_KILL") {
    out["assists"] = e.assists;
  }
  if (e.has_position) out["position"] = position_json({e.x, e.y});
  if (e.gold_reward > 0) out["gold_reward"] = e.gold_reward;
  if (e.item_id > 0) out["item_id"] = e.item_id;
  if (!e.ward_type.empty()) out["ward_type"] = e.ward_type;
  if (!e.monster_type.empty()) out["monster_type"] = e.monster_type;
  if (!e.monster_sub_type.empty()) out["monster_sub_type"] = e.monster_sub_type;
  if (!e.building_type.empty()) out["building_type"] = e.building_type;
  if (!e.tower_type.empty()) out["tower_type"] = e.tower_type;
  if (!e.lane_type.empty()) out["lane_type"] = e.lane_type;
  if (e.has_combat_stats) out["combat_stats"] = combat_stats_json(match, e);
  return out;
}

}  // namespace

json timeline_json(const Match& match) {
  json participants = json::array();
  for (const auto& p : match.players) {
    participants.push_back({{"participant_id", p.participant_id}, {"puuid", p.puuid}});
  }
  const auto deaths = respawns(match);
  const std::int64_t duration = std::int64_t{match.duration_s} * 1000;
  json frames = json::array();
  for (std::int64_t t = 0;; t += 60'000) {
    const std::int64_t at = std::min(t, duration);
    const double f = static_cast<double>(at) / static_cast<double>(duration);
    json rows = json::array();
    for (const auto& p : match.players) {
      const double grow = std::pow(f, 1.1);
      rows.push_back({
          {"participant_id", p.participant_id},
          {"level", level_at(p, f)},
          {"position",
           position_json(position_at(match, p, at, dead_at(deaths, p.participant_id, at)))},
          {"total_gold", static_cast<int>(500 + (p.gold_earned - 500) * grow)},
          {"current_gold", static_cast<int>(std::fmod(500 + p.gold_earned * grow, 1400.0))},
          {"xp", static_cast<int>(18'360 * std::pow(f, 0.9) * p.champ_level / 18.0)},
          {"minions_killed", static_cast<int>(p.minions_killed * f)},
          {"jungle_minions_killed", static_cast<int>(p.jungle_minions_killed * f)},
          {"total_damage_to_champions", static_cast<int>(p.damage_to_champions * grow)},
          {"total_damage_taken", static_cast<int>(p.damage_taken * grow)},
          {"total_damage_done",
           static_cast<int>((p.damage_to_champions * 4 + p.damage_to_objectives) * grow)},
          {"time_enemy_spent_controlled", static_cast<int>(p.cc_time * grow)},
      });
    }
    frames.push_back({{"timestamp", at}, {"participant_frames", rows}});
    if (at == duration) break;
  }
  json events = json::array();
  for (const auto& event : match.events) events.push_back(event_json(match, event));
  return {{"match_id", match.id},
          {"frame_interval", 60'000},
          {"participants", participants},
          {"frames", frames},
          {"events", events}};
}

json timeline_animation_json(const Match& match) {
  const auto deaths = respawns(match);
  const std::int64_t duration = std::int64_t{match.duration_s} * 1000;
  json movement = json::object();
  for (const auto& p : match.players) {
    json samples = json::array();
    for (std::int64_t t = 0; t <= duration; t += 10'000) {
      samples.push_back({{"timestamp", t},
                         {"position", position_json(position_at(
                                          match, p, t, dead_at(deaths, p.participant_id, t)))}});
    }
    movement[std::to_string(p.participant_id)] = samples;
  }
  json respawn_list = json::array();
  for (const auto& r : deaths) {
    respawn_list.push_back(
        {{"victim_id", r.victim}, {"death_timestamp", r.death}, {"respawn_ms", r.respawn_ms}});
  }
  return {{"match_id", match.id}, {"participant_movement", movement}, {"respawns", respawn_list}};
}

}  // namespace qm::peers::gen
