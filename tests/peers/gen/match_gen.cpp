#include "peers/gen/match_gen.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "peers/gen/live_game_script.hpp"
#include "peers/gen/rng.hpp"
#include "peers/roster.hpp"

namespace qm::peers::gen {
namespace {

constexpr std::array<std::string_view, 30> kStrangerNames{
    "Kairos",       "NightOwl", "Tomás Rivera", "Lumière",    "Jöhnny Ö", "Dräkon",
    "xX Shadow Xx", "Aiko",     "Mïa",          "Fenrir",     "Quetzal",  "Pingüino Feliz",
    "Sakura 桜",    "Bjørn",    "Élan Vital",   "Caña Brava", "Ñoño",     "Thorn",
    "Vesper",       "Zeal",     "Kuro",         "Marisol",    "Halcyon",  "Yūki",
    "Oráculo",      "Pelusa",   "Raijin",       "Soledad",    "Tlaloc",   "Umbra"};
constexpr std::array<std::string_view, 8> kStrangerTags{"LAN", "LAS",  "1234", "MX1",
                                                        "EUW", "0707", "GG",   "KR1"};
constexpr std::array<std::string_view, 9> kTiers{
    "IRON", "BRONZE", "SILVER", "GOLD", "PLATINUM", "EMERALD", "DIAMOND", "MASTER", "GRANDMASTER"};
constexpr std::array<std::string_view, 4> kDivisions{"I", "II", "III", "IV"};

bool same_ascii_folded(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

double role_value(std::string_view role, double top, double jungle, double mid, double bottom,
                  double support) {
  if (role == "TOP") return top;
  if (role == "JUNGLE") return jungle;
  if (role == "BOTTOM") return bottom;
  if (role == "UTILITY") return support;
  return mid;
}

int role_index(std::string_view role) {
  return static_cast<int>(std::ranges::find(kRoles, role) - kRoles.begin());
}

struct TurretSpot {
  const char* tower_type;
  const char* lane;
  int x;
  int y;
};

// Blue side's turrets; red side's stand mirrored across the map's diagonal.
constexpr std::array<TurretSpot, 11> kBlueTurrets{{
    {"OUTER_TURRET", "TOP_LANE", 981, 10441},
    {"OUTER_TURRET", "MID_LANE", 5846, 6396},
    {"OUTER_TURRET", "BOT_LANE", 10504, 1029},
    {"INNER_TURRET", "TOP_LANE", 1512, 6699},
    {"INNER_TURRET", "MID_LANE", 5048, 4812},
    {"INNER_TURRET", "BOT_LANE", 6919, 1483},
    {"BASE_TURRET", "TOP_LANE", 1169, 4287},
    {"BASE_TURRET", "MID_LANE", 3651, 3696},
    {"BASE_TURRET", "BOT_LANE", 4281, 1253},
    {"NEXUS_TURRET", "MID_LANE", 1748, 2270},
    {"NEXUS_TURRET", "MID_LANE", 2177, 1807},
}};

std::array<int, 2> mirror(int x, int y, int team_id) {
  return team_id == 100 ? std::array{x, y} : std::array{14870 - x, 14870 - y};
}

class MatchBuilder {
 public:
  MatchBuilder(const Profile& owner, std::string id, std::int64_t start_ms, int duration_s,
               std::uint64_t seed)
      : owner_(owner), rng_(seed) {
    match_.id = std::move(id);
    match_.start_ms = start_ms;
    match_.duration_s = duration_s;
    match_.seed = seed;
  }

  Match build() {
    pick_players();
    plan_kills();
    plan_objectives();
    plan_purchases_and_wards();
    std::ranges::stable_sort(match_.events, {}, &TimelineEvent::timestamp);
    match_.events.push_back(TimelineEvent{
        .timestamp = duration_ms(), .type = "GAME_END", .team_id = match_.winning_team});
    finish_stats();
    return std::move(match_);
  }

 private:
  std::int64_t duration_ms() const { return std::int64_t{match_.duration_s} * 1000; }
  double minutes() const { return match_.duration_s / 60.0; }
  MatchPlayer& player(int participant_id) {
    return match_.players[static_cast<std::size_t>(participant_id - 1)];
  }
  int jungler(int team_id) const { return team_id == 100 ? 2 : 7; }

  void pick_players() {
    const int owner_team = rng_.chance(0.5) ? 100 : 200;
    match_.winning_team = rng_.chance(0.54) ? owner_team : 300 - owner_team;
    const std::string owner_role =
        rng_.chance(0.8) ? owner_.role : std::string(kRoles[rng_.next() % kRoles.size()]);
    std::set<int> used_champions;
    std::set<std::string_view> used_names;
    int participant_id = 1;
    for (int team_id : {100, 200}) {
      for (std::string_view role : kRoles) {
        MatchPlayer p;
        p.participant_id = participant_id++;
        p.team_id = team_id;
        p.position = std::string(role);
        const Champion* champ = nullptr;
        if (team_id == owner_team && role == owner_role) {
          match_.local_index = p.participant_id - 1;
          p.puuid = owner_.puuid;
          p.game_name = owner_.game_name;
          p.tag_line = owner_.tag_line;
          const double roll = rng_.real(0.0, 1.0);
          const std::size_t pick = roll < 0.5 ? 0 : (roll < 0.8 ? 1 : 2);
          if (pick < owner_.mains.size()) champ = find_champion(owner_.mains[pick]);
          if (champ != nullptr && used_champions.contains(champ->id)) champ = nullptr;
        } else {
          std::string_view name;
          do {
            name = kStrangerNames[rng_.next() % kStrangerNames.size()];
          } while (used_names.contains(name) || name == owner_.game_name);
          used_names.insert(name);
          p.game_name = std::string(name);
          p.tag_line = std::string(kStrangerTags[rng_.next() % kStrangerTags.size()]);
          p.puuid = puuid_for(p.game_name, p.tag_line);
        }
        if (champ == nullptr) {
          const auto options = champions_for_role(role);
          do {
            champ = options[rng_.next() % options.size()];
          } while (used_champions.contains(champ->id));
        }
        used_champions.insert(champ->id);
        p.champion = champ;
        p.spells = spells_for_role(role);
        p.runes = &rune_page_for_role(role, static_cast<int>(rng_.next() % 2));
        match_.players.push_back(std::move(p));
      }
    }
  }

  std::array<int, 2> near_lane(const MatchPlayer& p, std::int64_t t) {
    auto spot = position_at(match_, p, t, false);
    return {std::clamp(spot[0] + rng_.between(-400, 400), 0, 14870),
            std::clamp(spot[1] + rng_.between(-400, 400), 0, 14870)};
  }

  void plan_kills() {
    const int winner = match_.winning_team;
    const int win_kills =
        rng_.between(static_cast<int>(minutes() * 0.8), static_cast<int>(minutes() * 1.2));
    const int lose_kills =
        rng_.between(static_cast<int>(minutes() * 0.4), static_cast<int>(minutes() * 0.8));
    struct Planned {
      std::int64_t t;
      int team;
    };
    std::vector<Planned> plan;
    for (int i = 0; i < win_kills + lose_kills; ++i) {
      plan.push_back(
          {rng_.between(90, match_.duration_s - 15) * std::int64_t{1000} + rng_.between(0, 999),
           i < win_kills ? winner : 300 - winner});
    }
    std::ranges::sort(plan, {}, &Planned::t);

    std::map<int, std::int64_t> last_kill;
    std::map<int, int> burst;
    std::map<int, int> streak;
    bool first = true;
    for (const auto& kill : plan) {
      const int base = kill.team == 100 ? 1 : 6;
      const int enemy = kill.team == 100 ? 6 : 1;
      int killer = base;
      double total_weight = 0.0;
      std::array<double, 5> weights{};
      for (int i = 0; i < 5; ++i) {
        weights[static_cast<std::size_t>(i)] =
            role_value(kRoles[static_cast<std::size_t>(i)], 1.0, 1.0, 1.3, 1.5, 0.35);
        total_weight += weights[static_cast<std::size_t>(i)];
      }
      double roll = rng_.real(0.0, total_weight);
      for (int i = 0; i < 5; ++i) {
        roll -= weights[static_cast<std::size_t>(i)];
        if (roll <= 0.0) {
          killer = base + i;
          break;
        }
      }
      const int victim = enemy + rng_.between(0, 4);
      TimelineEvent event{.timestamp = kill.t,
                          .type = "CHAMPION_KILL",
                          .killer_id = killer,
                          .victim_id = victim,
                          .killer_team_id = kill.team,
                          .has_position = true,
                          .gold_reward = first ? 400 : 300,
                          .has_combat_stats = match_.events.size() % 3 == 0};
      for (int mate = base; mate < base + 5; ++mate) {
        const double chance = role_value(player(mate).position, 0.35, 0.5, 0.35, 0.35, 0.65);
        if (mate != killer && event.assists.size() < 4 && rng_.chance(chance)) {
          event.assists.push_back(mate);
        }
      }
      const auto spot = near_lane(player(victim), kill.t);
      event.x = spot[0];
      event.y = spot[1];
      match_.events.push_back(event);

      auto& k = player(killer);
      ++k.kills;
      ++player(victim).deaths;
      for (int a : event.assists) ++player(a).assists;
      if (first) k.first_blood_kill = true;
      first = false;
      streak[killer] += 1;
      streak[victim] = 0;
      k.largest_killing_streak = std::max(k.largest_killing_streak, streak[killer]);
      const bool chained = last_kill.contains(killer) && kill.t - last_kill[killer] <= 10000;
      burst[killer] = chained ? burst[killer] + 1 : 1;
      last_kill[killer] = kill.t;
      switch (burst[killer]) {
        case 2:
          ++k.double_kills;
          break;
        case 3:
          ++k.triple_kills;
          break;
        case 4:
          ++k.quadra_kills;
          break;
        case 5:
          ++k.penta_kills;
          break;
        default:
          break;
      }
    }
  }

  void elite(std::int64_t t, int team, std::string type, std::string sub_type, int x, int y) {
    TimelineEvent event{.timestamp = t,
                        .type = "ELITE_MONSTER_KILL",
                        .killer_id = jungler(team),
                        .killer_team_id = team,
                        .has_position = true,
                        .x = x,
                        .y = y,
                        .gold_reward = 0,
                        .monster_type = std::move(type),
                        .monster_sub_type = std::move(sub_type)};
    const int base = team == 100 ? 1 : 6;
    for (int mate = base; mate < base + 5; ++mate) {
      if (mate != event.killer_id && rng_.chance(0.4)) event.assists.push_back(mate);
    }
    match_.events.push_back(std::move(event));
  }

  void building(std::int64_t t, int owner_team, const TurretSpot& spot, bool inhibitor) {
    const int attackers = 300 - owner_team;
    const int base = attackers == 100 ? 1 : 6;
    const bool minion = rng_.chance(0.15);
    const int killer = minion ? 0 : base + rng_.between(0, 4);
    const auto where = mirror(spot.x, spot.y, owner_team);
    TimelineEvent event{.timestamp = t,
                        .type = "BUILDING_KILL",
                        .killer_id = killer,
                        .team_id = owner_team,
                        .has_position = true,
                        .x = where[0],
                        .y = where[1],
                        .gold_reward = inhibitor ? 50 : 250,
                        .building_type = inhibitor ? "INHIBITOR_BUILDING" : "TOWER_BUILDING",
                        .tower_type = inhibitor ? "" : spot.tower_type,
                        .lane_type = spot.lane};
    for (int mate = base; mate < base + 5; ++mate) {
      if (mate != killer && rng_.chance(0.3)) event.assists.push_back(mate);
    }
    if (!inhibitor && killer != 0 && !first_tower_taken_) player(killer).first_tower_kill = true;
    if (!inhibitor) first_tower_taken_ = true;
    match_.events.push_back(std::move(event));
  }

  void plan_objectives() {
    const int winner = match_.winning_team;
    const int loser = 300 - winner;
    static constexpr std::array<std::string_view, 6> kDragons{"FIRE_DRAGON",    "WATER_DRAGON",
                                                              "EARTH_DRAGON",   "AIR_DRAGON",
                                                              "HEXTECH_DRAGON", "CHEMTECH_DRAGON"};
    for (std::int64_t t = 300'000; t < duration_ms() - 60'000; t += 330'000) {
      const int team = rng_.chance(0.62) ? winner : loser;
      elite(t + rng_.between(0, 20'000), team, "DRAGON",
            std::string(kDragons[rng_.next() % kDragons.size()]), 9866, 4414);
    }
    for (int i = 0; i < 3; ++i) {
      elite(370'000 + i * 9'000, rng_.chance(0.5) ? winner : loser, "HORDE", "", 5007, 10471);
    }
    if (duration_ms() > 1'000'000) {
      elite(960'000 + rng_.between(0, 40'000), rng_.chance(0.6) ? winner : loser, "RIFTHERALD", "",
            5007, 10471);
    }
    if (duration_ms() > 1'620'000) {
      elite(1'560'000 + rng_.between(0, 30'000), winner, "BARON_NASHOR", "", 5007, 10471);
    }

    const double span = static_cast<double>(duration_ms());
    // The loser's base falls in order, outer to nexus, over the last two thirds of the game.
    for (std::size_t i = 0; i < kBlueTurrets.size(); ++i) {
      const double at = span * (0.33 + 0.6 * static_cast<double>(i) / kBlueTurrets.size());
      building(static_cast<std::int64_t>(at), loser, kBlueTurrets[i], false);
      if (i == 7) {
        building(static_cast<std::int64_t>(at) + 20'000, loser,
                 TurretSpot{"", "MID_LANE", 3203, 3208}, true);
      }
    }
    const int winner_losses = rng_.between(1, 3);
    for (int i = 0; i < winner_losses; ++i) {
      building(static_cast<std::int64_t>(span * (0.3 + 0.12 * i)), winner,
               kBlueTurrets[static_cast<std::size_t>(i)], false);
    }
  }

  void plan_purchases_and_wards() {
    for (auto& p : match_.players) {
      const ItemPlan plan = item_plan_for_role(p.position);
      auto buy = [&](std::int64_t t, int item_id) {
        if (t >= duration_ms()) return false;
        match_.events.push_back(TimelineEvent{.timestamp = t,
                                              .type = "ITEM_PURCHASED",
                                              .participant_id = p.participant_id,
                                              .item_id = item_id});
        return true;
      };
      std::vector<int> held;
      for (int start : plan.start) {
        buy(rng_.between(14'000, 30'000), start);
        if (start != 2003) held.push_back(start);
      }
      if (buy(rng_.between(380'000, 480'000), 1001)) held.push_back(1001);
      if (buy(rng_.between(800'000, 900'000), plan.boots))
        std::ranges::replace(held, 1001, plan.boots);
      int core_bought = 0;
      for (std::size_t i = 0; i < plan.core.size(); ++i) {
        const std::int64_t t =
            540'000 + static_cast<std::int64_t>(i) * 330'000 + rng_.between(0, 60'000);
        if (!buy(t, plan.core[i])) break;
        held.push_back(plan.core[i]);
        ++core_bought;
        if (held.size() > 6) {
          match_.events.push_back(TimelineEvent{.timestamp = t + 500,
                                                .type = "ITEM_SOLD",
                                                .participant_id = p.participant_id,
                                                .item_id = held.front()});
          held.erase(held.begin());
        }
      }
      const double ward_every = role_value(p.position, 200, 140, 200, 210, 70);
      const double control_every = role_value(p.position, 600, 300, 600, 900, 220);
      for (double t = 60'000; t < duration_ms(); t += ward_every * 1000 * rng_.real(0.7, 1.3)) {
        static constexpr std::array<std::string_view, 5> kWards{
            "YELLOW_TRINKET", "SIGHT_WARD", "CONTROL_WARD", "BLUE_TRINKET", "UNDEFINED"};
        const auto ward = kWards[rng_.next() % kWards.size()];
        match_.events.push_back(TimelineEvent{.timestamp = static_cast<std::int64_t>(t),
                                              .type = "WARD_PLACED",
                                              .creator_id = p.participant_id,
                                              .ward_type = std::string(ward)});
        if (ward != "UNDEFINED") ++p.wards_placed;
      }
      for (double t = 240'000; t < duration_ms(); t += control_every * 1000 * rng_.real(0.8, 1.2)) {
        if (buy(static_cast<std::int64_t>(t), 2055)) ++p.control_wards;
      }
      const double sweep_every = role_value(p.position, 500, 260, 480, 520, 230);
      for (double t = 300'000; t < duration_ms(); t += sweep_every * 1000 * rng_.real(0.7, 1.3)) {
        match_.events.push_back(TimelineEvent{.timestamp = static_cast<std::int64_t>(t),
                                              .type = "WARD_KILL",
                                              .killer_id = p.participant_id,
                                              .ward_type = "YELLOW_TRINKET"});
        ++p.wards_killed;
      }
      std::ranges::fill(p.items, 0);
      for (std::size_t i = 0; i < held.size() && i < 6; ++i) p.items[i] = held[i];
      p.items[6] = p.position == "UTILITY" ? 3364 : (p.position == "BOTTOM" ? 3363 : 3340);
    }
  }

  void finish_stats() {
    std::array<int, 2> team_kills{};
    std::array<int, 2> team_damage{};
    for (auto& p : match_.players) {
      const double m = minutes();
      auto jitter = [&] { return rng_.real(0.85, 1.15); };
      const std::string& role = p.position;
      p.minions_killed = static_cast<int>(role_value(role, 7.0, 0.8, 7.5, 8.0, 1.2) * m * jitter());
      p.jungle_minions_killed =
          static_cast<int>(role_value(role, 0.3, 5.5, 0.4, 0.3, 0.0) * m * jitter());
      p.champ_level = std::min(
          18, 1 + static_cast<int>(m * 0.55 * role_value(role, 1.0, 0.95, 1.0, 0.92, 0.8)));
      p.gold_earned =
          static_cast<int>(500 + m * role_value(role, 330, 320, 340, 350, 240) * jitter()) +
          p.kills * 300 + p.assists * 120;
      p.damage_to_champions =
          static_cast<int>(role_value(role, 650, 550, 850, 900, 320) * m * jitter()) +
          p.kills * 350;
      const double magic_share =
          (role == "MIDDLE" && p.champion->resource == "MANA") || role == "UTILITY" ? 0.75 : 0.12;
      const double true_share = rng_.real(0.03, 0.08);
      p.magic_damage = static_cast<int>(p.damage_to_champions * magic_share);
      p.true_damage = static_cast<int>(p.damage_to_champions * true_share);
      p.physical_damage = p.damage_to_champions - p.magic_damage - p.true_damage;
      p.damage_taken = static_cast<int>(role_value(role, 900, 950, 550, 500, 450) * m * jitter());
      p.self_mitigated = static_cast<int>(role_value(role, 800, 700, 250, 200, 300) * m * jitter());
      p.total_heal = static_cast<int>(role_value(role, 120, 160, 80, 90, 260) * m * jitter());
      p.shielded = static_cast<int>(role_value(role, 5, 10, 10, 5, 220) * m * jitter());
      p.cc_time = static_cast<int>(role_value(role, 1.5, 2.5, 1.8, 0.8, 3.5) * m * jitter());
      const double winner_bonus = p.team_id == match_.winning_team ? 1.5 : 0.6;
      p.damage_to_buildings =
          static_cast<int>(role_value(role, 180, 70, 120, 200, 40) * m * winner_bonus * jitter());
      p.damage_to_objectives =
          p.damage_to_buildings +
          static_cast<int>(role_value(role, 20, 900, 30, 40, 15) * m * jitter());
      p.vision_score =
          static_cast<int>(p.wards_placed * 1.2 + p.wards_killed * 1.5 + p.control_wards * 2);
      const std::size_t team = p.team_id == 100 ? 0 : 1;
      team_kills[team] += p.kills;
      team_damage[team] += p.damage_to_champions;
    }
    for (auto& p : match_.players) {
      const std::size_t team = p.team_id == 100 ? 0 : 1;
      const double kda = (p.kills + p.assists) / std::max(1.0, static_cast<double>(p.deaths));
      const double kp = team_kills[team] == 0
                            ? 0.0
                            : (p.kills + p.assists) / static_cast<double>(team_kills[team]);
      const double share =
          p.damage_to_champions / std::max(1.0, static_cast<double>(team_damage[team]));
      const double raw = 2.0 + std::min(kda, 8.0) * 0.45 + kp * 2.5 + share * 6.0 +
                         (p.team_id == match_.winning_team ? 0.8 : 0.0) + p.vision_score / 60.0;
      p.score = std::round(std::clamp(raw, 0.0, 10.0) * 10.0) / 10.0;
      p.performance_rank = performance_rank_for(p.score);
    }
    for (const auto& event : match_.events) {
      auto count = [&](int team_id) -> TeamObjectives& {
        return match_.objectives[team_id == 100 ? 0 : 1];
      };
      if (event.type == "ELITE_MONSTER_KILL") {
        auto& side = count(event.killer_team_id);
        if (event.monster_type == "DRAGON") ++side.dragon;
        if (event.monster_type == "BARON_NASHOR") ++side.baron;
        if (event.monster_type == "RIFTHERALD") ++side.rift_herald;
        if (event.monster_type == "HORDE") ++side.horde;
      } else if (event.type == "BUILDING_KILL") {
        auto& side = count(300 - event.team_id);
        ++(event.building_type == "INHIBITOR_BUILDING" ? side.inhibitor : side.tower);
      }
    }
  }

  const Profile& owner_;
  Rng rng_;
  Match match_;
  bool first_tower_taken_ = false;
};

}  // namespace

std::string performance_rank_for(double score) {
  if (score >= 9.0) return "S+";
  if (score >= 8.5) return "S";
  if (score >= 8.0) return "S-";
  if (score >= 7.5) return "A+";
  if (score >= 6.5) return "A";
  if (score >= 5.5) return "B";
  if (score >= 4.5) return "C";
  return "D";
}

Profile profile_for(std::string_view game_name, std::string_view tag_line) {
  for (const auto& player : roster()) {
    if (!same_ascii_folded(player.game_name, game_name) ||
        !same_ascii_folded(player.tag_line, tag_line)) {
      continue;
    }
    Profile profile{player.game_name,   player.tag_line,        player.puuid,
                    player.summoner_id, player.profile_icon_id, player.summoner_level,
                    player.position,    {player.champion_id},   player.tier,
                    player.division,    player.league_points,   player.wins,
                    player.losses};
    for (const auto* champ : champions_for_role(player.position)) {
      if (profile.mains.size() < 3 && champ->id != player.champion_id) {
        profile.mains.push_back(champ->id);
      }
    }
    return profile;
  }
  std::string key(game_name);
  key += '#';
  key += tag_line;
  Rng rng(hash_text(key, 99));
  Profile profile;
  profile.game_name = std::string(game_name);
  profile.tag_line = std::string(tag_line);
  profile.puuid = puuid_for(game_name, tag_line);
  profile.summoner_id = 2'000'000'000 + static_cast<std::int64_t>(rng.next() % 2'000'000'000);
  profile.profile_icon_id = rng.between(1, 6000);
  profile.summoner_level = rng.between(30, 700);
  profile.role = std::string(kRoles[rng.next() % kRoles.size()]);
  auto options = champions_for_role(profile.role);
  for (std::size_t i = 0; i < options.size() && profile.mains.size() < 3; ++i) {
    profile.mains.push_back(options[(rng.next() + i) % options.size()]->id);
  }
  std::ranges::sort(profile.mains);
  profile.mains.erase(std::ranges::unique(profile.mains).begin(), profile.mains.end());
  profile.tier = std::string(kTiers[rng.next() % kTiers.size()]);
  profile.division = profile.tier == "MASTER" || profile.tier == "GRANDMASTER"
                         ? "I"
                         : std::string(kDivisions[rng.next() % kDivisions.size()]);
  profile.league_points = rng.between(0, 99);
  profile.wins = rng.between(20, 200);
  profile.losses = profile.wins + rng.between(-25, 25);
  return profile;
}

std::vector<Match> season_matches(const Profile& owner, std::string_view platform,
                                  std::int64_t now_ms, int count) {
  Rng rng(hash_text(owner.puuid, hash_text(platform)));
  const std::int64_t base =
      1'500'000'000 + static_cast<std::int64_t>(hash_text(owner.puuid) % 400'000) * 1000;
  std::vector<Match> out;
  std::int64_t start = now_ms - rng.between(3'600, 18'000) * std::int64_t{1000};
  for (int i = 0; i < count; ++i) {
    const int duration = rng.between(1250, 2300);
    start -= std::int64_t{duration} * 1000;
    std::string id = std::string(platform) + "_" + std::to_string(base + (count - i) * 3);
    const std::uint64_t seed = hash_text(id, 7);
    out.push_back(MatchBuilder(owner, std::move(id), start, duration, seed).build());
    start -= rng.between(1'200, 100'000) * std::int64_t{1000};
  }
  return out;
}

std::array<int, 2> position_at(const Match& match, const MatchPlayer& player,
                               std::int64_t timestamp, bool dead) {
  const bool blue = player.team_id == 100;
  if (dead || timestamp < 15'000) return blue ? std::array{400, 400} : std::array{14470, 14470};
  const int role = role_index(player.position);
  static constexpr std::array<std::array<int, 2>, 5> kBlueLanes{
      {{1800, 12200}, {3900, 7800}, {6900, 6900}, {12200, 1900}, {11700, 2300}}};
  static constexpr std::array<std::array<int, 2>, 5> kRedLanes{
      {{2600, 13000}, {11000, 7100}, {7900, 7900}, {13000, 2700}, {12600, 3100}}};
  auto spot = (blue ? kBlueLanes : kRedLanes)[static_cast<std::size_t>(std::clamp(role, 0, 4))];
  // Later in the game everybody drifts towards the middle of the map and the objectives.
  const double late = std::clamp((timestamp / 60'000.0 - 14.0) / 12.0, 0.0, 1.0);
  spot[0] = static_cast<int>(spot[0] + (7400 - spot[0]) * late * 0.6);
  spot[1] = static_cast<int>(spot[1] + (7400 - spot[1]) * late * 0.6);
  Rng wobble(match.seed ^
             static_cast<std::uint64_t>(player.participant_id * 977 + timestamp / 10'000));
  return {std::clamp(spot[0] + wobble.between(-700, 700), 0, 14870),
          std::clamp(spot[1] + wobble.between(-700, 700), 0, 14870)};
}

}  // namespace qm::peers::gen
