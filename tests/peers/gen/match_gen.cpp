/*
 * Builds whole seasons of made-up but repeatable matches from an account's name, so that the same
 * name, platform, clock and game count give the same games. profile_for turns a name into a
 * profile, season_matches plans each game and its start time, and a MatchBuilder then plays each
 * plan on its own seed. Every random draw comes from seeded generators, so adding, dropping or
 * moving a draw changes what follows it. Deaths and presence spots left by the builder are the
 * shared record from which movement later draws a path, read with position_at. Levels follow one
 * curve, level_at, which both respawn times and progression_events use.
 */
#include "peers/gen/match_gen.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "peers/gen/live_game_script.hpp"
#include "peers/gen/rng.hpp"
#include "peers/roster.hpp"

namespace qm::peers::gen {
namespace {

// A match draws nine different names from here for the players around the owner, retrying on
// repeats and on the owner's own name. The list therefore needs at least ten distinct entries for
// that loop to end. The builder keeps views of these strings while it picks.
constexpr std::array<std::string_view, 30> kStrangerNames{
    "Kairos",       "NightOwl", "Tomás Rivera", "Lumière",    "Jöhnny Ö", "Dräkon",
    "xX Shadow Xx", "Aiko",     "Mïa",          "Fenrir",     "Quetzal",  "Pingüino Feliz",
    "Sakura 桜",    "Bjørn",    "Élan Vital",   "Caña Brava", "Ñoño",     "Thorn",
    "Vesper",       "Zeal",     "Kuro",         "Marisol",    "Halcyon",  "Yūki",
    "Oráculo",      "Pelusa",   "Raijin",       "Soledad",    "Tlaloc",   "Umbra"};
constexpr std::array<std::string_view, 8> kStrangerTags{"LAN", "LAS",  "1234", "MX1",
                                                        "EUW", "0707", "GG",   "KR1"};
// A rolled profile takes its tier from this list alone, so CHALLENGER and UNRANKED reach a rolled
// profile through the presets in profile_for.
constexpr std::array<std::string_view, 9> kTiers{
    "IRON", "BRONZE", "SILVER", "GOLD", "PLATINUM", "EMERALD", "DIAMOND", "MASTER", "GRANDMASTER"};
constexpr std::array<std::string_view, 4> kDivisions{"I", "II", "III", "IV"};

constexpr std::array<int, 2> kDragonPit{9866, 4414};
constexpr std::array<int, 2> kBaronPit{5007, 10471};

// Works as a small table with one column per role, in the order top, jungle, mid, bottom, support.
// Any string that isn't one of the four tested names gets the mid value, so a misspelt role passes
// unnoticed instead of failing.
double role_value(std::string_view role, double top, double jungle, double mid, double bottom,
                  double support) {
  if (role == "TOP") return top;
  if (role == "JUNGLE") return jungle;
  if (role == "BOTTOM") return bottom;
  if (role == "UTILITY") return support;
  return mid;
}

// An unknown role gives the size of kRoles, one past the last index, so a caller that indexes with
// the result must clamp it first, as lane_spot does.
int role_index(std::string_view role) {
  return static_cast<int>(std::ranges::find(kRoles, role) - kRoles.begin());
}

double distance(std::array<int, 2> a, std::array<int, 2> b) {
  return std::hypot(static_cast<double>(a[0] - b[0]), static_cast<double>(a[1] - b[1]));
}

// Rounds before clamping, so any offset added to a spot near the edge still ends within 0 to 14870
// on both axes.
std::array<int, 2> clamp_to_map(double x, double y) {
  return {std::clamp(static_cast<int>(std::lround(x)), 0, 14870),
          std::clamp(static_cast<int>(std::lround(y)), 0, 14870)};
}

std::array<int, 2> fountain(int team_id) {
  return team_id == 100 ? kBlueFountain : kRedFountain;
}

struct TurretSpot {
  const char* tower_type;
  const char* lane;
  int x;
  int y;
};

// Blue side's turrets; red side's stand mirrored across the map's other diagonal, so a red
// top-lane turret stays on the top lane.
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

// Reflects a blue-side point across the line x + y = 14870 for the red team. The blue outer top
// turret at (981, 10441) becomes (4429, 13889), which is still on the top lane, whereas turning
// the map half round would have put it on the bottom lane.
std::array<int, 2> mirror(int x, int y, int team_id) {
  return team_id == 100 ? std::array{x, y} : std::array{14870 - y, 14870 - x};
}

// Where a role stands in lane at a moment, before any event pulls it elsewhere.
std::array<int, 2> lane_spot(const Match& match, const MatchPlayer& player,
                             std::int64_t timestamp) {
  const bool blue = player.team_id == 100;
  const int role = role_index(player.position);
  static constexpr std::array<std::array<int, 2>, 5> kBlueLanes{
      {{1800, 12200}, {3900, 7800}, {6900, 6900}, {12200, 1900}, {11700, 2300}}};
  static constexpr std::array<std::array<int, 2>, 5> kRedLanes{
      {{2600, 13000}, {11000, 7100}, {7900, 7900}, {13000, 2700}, {12600, 3100}}};
  auto spot = (blue ? kBlueLanes : kRedLanes)[static_cast<std::size_t>(std::clamp(role, 0, 4))];
  // Later in the game everybody drifts towards the middle of the map and the objectives.
  const double late = std::clamp((timestamp / 60'000.0 - 14.0) / 12.0, 0.0, 1.0);
  // The pull starts at minute 14 and is full at minute 26, when a player has covered 60% of the
  // way to 7400 on each axis. Blue's top laner then moves from (1800, 12200) to about (5160,
  // 9320), and at minute 20 has gone half of that distance.
  spot[0] = static_cast<int>(spot[0] + (7400 - spot[0]) * late * 0.6);
  spot[1] = static_cast<int>(spot[1] + (7400 - spot[1]) * late * 0.6);
  // The offset depends on the match seed, the player and the ten-second bucket alone. Asking again
  // within a bucket gives the same offset, and since this is a separate generator, the call takes
  // nothing from the builder's own sequence of draws.
  Rng wobble(match.seed ^
             static_cast<std::uint64_t>(player.participant_id * 977 + timestamp / 10'000));
  return {std::clamp(spot[0] + wobble.between(-700, 700), 0, 14870),
          std::clamp(spot[1] + wobble.between(-700, 700), 0, 14870)};
}

// Speed is in map units per second. Rounding up keeps an arrival from being a fraction too early:
// 1000 units at speed 330 take 3030.3 ms and count as 3031.
std::int64_t travel_ms(std::array<int, 2> from, std::array<int, 2> to, int speed) {
  return static_cast<std::int64_t>(std::ceil(distance(from, to) * 1000.0 / speed));
}

// What one game of a season must show, decided before it is played.
struct GamePlan {
  // Left empty, owner_wins lets the profile's win chance decide. A set value forces the result,
  // which is how recent form and nemesis losses come about.
  int duration_s = 1800;
  bool remake = false;
  std::optional<bool> owner_wins;
  bool nemesis = false;
  std::string position_quirk;  // "", "absent" or "Invalid"
  bool bare = false;           // no spells, no runes
  bool edges = false;          // the rare events views must survive
  TimelineShape shape;
};

// Plays one game and is then spent, because build() moves the match out. It keeps references to
// the owner's profile and style, so the profile must outlive it. Participants are known by ids 1
// to 10, and id 0 stands for no champion.
class MatchBuilder {
 public:
  MatchBuilder(const Profile& owner, std::string id, std::int64_t start_ms, GamePlan plan,
               std::uint64_t seed)
      : owner_(owner), style_(owner.style), plan_(std::move(plan)), rng_(seed) {
    match_.id = std::move(id);
    match_.start_ms = start_ms;
    match_.duration_s = plan_.duration_s;
    match_.seed = seed;
    match_.remake = plan_.remake;
    match_.shape = plan_.shape;
  }

  Match build() {
    // The order of these steps matters. Everything refers to the players by id, so they come
    // first. Wards skip dead players, so deaths must be planned before them, and the final
    // statistics count kills, wards and objective events. A remake leaves out the fights and
    // objectives altogether.
    pick_players();
    if (!match_.remake) plan_game();
    plan_purchases_and_wards();
    // Events were added by topic and player rather than by time. A stable sort keeps those of the
    // same millisecond in the order they were added, so a first-blood or multi-kill event stays
    // ahead of the kill it belongs to.
    std::ranges::stable_sort(match_.events, {}, &TimelineEvent::timestamp);
    match_.events.push_back(TimelineEvent{
        .timestamp = duration_ms(), .type = "GAME_END", .team_id = match_.winning_team});
    finish_stats();
    return std::move(match_);
  }

 private:
  std::int64_t duration_ms() const { return std::int64_t{match_.duration_s} * 1000; }
  double minutes() const { return match_.duration_s / 60.0; }
  // Ids start at 1 while the vector starts at 0. Callers must test for killer 0 first, as it would
  // index before the first player.
  MatchPlayer& player(int participant_id) {
    return match_.players[static_cast<std::size_t>(participant_id - 1)];
  }
  bool is_owner(int participant_id) const { return participant_id - 1 == match_.local_index; }
  // Relies on pick_players numbering team 100 from 1 to 5 and team 200 from 6 to 10 in the order
  // of kRoles, with the jungler second. Changing that order would break these ids.
  int jungler(int team_id) const { return team_id == 100 ? 2 : 7; }
  int first_of(int team_id) const { return team_id == 100 ? 1 : 6; }

  void pick_players() {
    const int owner_team = rng_.chance(0.5) ? 100 : 200;
    // value_or evaluates its argument even when the result is already fixed, so the chance draw is
    // spent either way and the later draws of this seed don't shift.
    const bool owner_wins = plan_.owner_wins.value_or(rng_.chance(style_.win_chance));
    // Team ids are 100 and 200, so 300 minus one gives the other. The same trick is used
    // throughout the builder.
    match_.winning_team = owner_wins ? owner_team : 300 - owner_team;
    // A game off the main role draws from all roles, the main one included, so the true share of
    // main-role games is a little above main_role_share.
    const std::string owner_role = rng_.chance(style_.main_role_share)
                                       ? owner_.role
                                       : std::string(kRoles[rng_.next() % kRoles.size()]);
    std::set<int> used_champions;
    std::set<std::string_view> used_names;
    const Champion* nemesis = plan_.nemesis ? find_champion(style_.nemesis) : nullptr;
    int participant_id = 1;
    for (int team_id : {100, 200}) {
      for (std::string_view role : kRoles) {
        MatchPlayer p;
        p.participant_id = participant_id++;
        p.team_id = team_id;
        p.position = std::string(role);
        p.reported_position = p.position;
        const Champion* champ = nullptr;
        if (team_id == owner_team && role == owner_role) {
          match_.local_index = p.participant_id - 1;
          p.puuid = owner_.puuid;
          p.game_name = owner_.game_name;
          p.tag_line = owner_.tag_line;
          // The first main is played half the time, the second 30% and the third 20%, cut to the
          // size of the pool: with a pool of 2 a roll of 0.9 gives the second main, and a pool of
          // 1 gives the first each time. The mains are used even when the owner is off its role.
          const double roll = rng_.real(0.0, 1.0);
          std::size_t pick = roll < 0.5 ? 0 : (roll < 0.8 ? 1 : 2);
          pick =
              std::min<std::size_t>(pick, static_cast<std::size_t>(std::max(1, style_.pool)) - 1);
          if (pick < owner_.mains.size()) champ = find_champion(owner_.mains[pick]);
          // A player picked earlier may already have this champion. The owner then falls back to a
          // random one for the role, like anybody else.
          if (champ != nullptr && used_champions.contains(champ->id)) champ = nullptr;
          // The quirks touch the reported position alone. The position field keeps the true role,
          // which the rest of the generator depends on for lanes, items and statistics.
          if (plan_.position_quirk == "absent") p.reported_position.clear();
          if (plan_.position_quirk == "Invalid") p.reported_position = "Invalid";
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
          // Draws again until the champion is new to this match. The nemesis is held back so that
          // it is free for the owner's opponent below. The role's list must hold at least one
          // champion that passes both tests, or the loop doesn't end.
          do {
            champ = options[rng_.next() % options.size()];
          } while (used_champions.contains(champ->id) || (nemesis != nullptr && champ == nemesis));
        }
        used_champions.insert(champ->id);
        p.champion = champ;
        p.spells = spells_for_role(role);
        p.runes = &rune_page_for_role(role, static_cast<int>(rng_.next() % 2));
        p.move_speed = 330 + champ->id % 15;
        // Final level grows with game length and role. After 30 minutes a mid laner gets 1 + 16 =
        // 17 and a support 1 + 13 = 14, with 18 as the ceiling. Levels during the game are worked
        // back from this number by level_at.
        p.champ_level = std::min(
            18,
            1 + static_cast<int>(minutes() * 0.55 * role_value(role, 1.0, 0.95, 1.0, 0.92, 0.8)));
        match_.players.push_back(std::move(p));
      }
    }
    if (nemesis != nullptr) {
      // The owner's lane opponent is the champion it keeps losing to.
      for (auto& p : match_.players) {
        // Swaps the champion and nothing else: spells, runes, move speed and level stay as drawn
        // above.
        if (p.team_id != owner_team && p.position == owner_role) p.champion = nemesis;
      }
    }
    // A game without runes is marked by a null page for the owner, so code that reads runes must
    // accept null. The other nine players keep theirs.
    if (plan_.bare) match_.players[static_cast<std::size_t>(match_.local_index)].runes = nullptr;
  }

  // ---- life and reach -------------------------------------------------------------------

  bool alive(int id, std::int64_t t) { return !player(id).dead_at(t); }

  // The earliest moment a participant could stand at `where`: after its last respawn and
  // its last event, walking at its own speed.
  std::int64_t ready_at(int id, std::array<int, 2> where) {
    auto& p = player(id);
    // Players leave the fountain 15 seconds into the game, and movement uses the same figure. Both
    // the death log and the spots must be added to in time order, since their last entries are
    // taken as the latest.
    std::int64_t from_t = 15'000;
    std::array<int, 2> from = fountain(p.team_id);
    if (!p.death_log.empty()) from_t = p.death_log.back().respawn;
    // A spot older than the last respawn, such as the place of death, is passed over, so the walk
    // starts from the fountain. A later spot replaces the fountain as the starting point.
    if (!p.spots.empty() && p.spots.back().t >= from_t) {
      from_t = p.spots.back().t;
      from = {p.spots.back().x, p.spots.back().y};
    }
    return from_t + travel_ms(from, where, p.move_speed);
  }

  bool available(int id, std::int64_t t, std::array<int, 2> where) {
    return alive(id, t) && ready_at(id, where) <= t;
  }

  // Places a participant near a spot at a moment. Kinds of presence weigh differently: a
  // victim dies where the kill is, a killer stands closer than a helper, and a fight's
  // opening gathering yields to anything that happens at the same moment.
  enum Weight { kGathered = 0, kHelped = 1, kKilled = 2, kDied = 3 };
  // Keeps at most one spot per player and millisecond, as nobody can be in two places at once. The
  // heavier reason wins and an equal one keeps the first: somebody who gathers for a fight and
  // kills at that same instant ends up at the kill. The random offset is drawn before the test, so
  // it is spent in either case.
  void stand(int id, std::int64_t t, std::array<int, 2> near, int spread, int weight) {
    auto& p = player(id);
    const auto spot = clamp_to_map(near[0] + rng_.between(-spread, spread),
                                   near[1] + rng_.between(-spread, spread));
    if (!p.spots.empty() && p.spots.back().t == t) {
      if (p.spots.back().weight >= weight) return;
      p.spots.pop_back();
    }
    p.spots.push_back({t, spot[0], spot[1], weight});
  }

  // ---- fights ---------------------------------------------------------------------------

  struct Fight {
    // This is the wish for a fight rather than its outcome: fight() may start it later, find fewer
    // people than asked or stop before all the kills are made.
    std::int64_t t;
    std::array<int, 2> centre;
    int min_people;
    int max_people;
    int kills;
    std::int64_t span_ms;
    std::vector<int> preferred;  // these join first when they can
    int doomed = 0;              // dies first, when it joins
  };

  // Weights matter only relative to the others in the fight. A bottom laner at 1.5 is over four
  // times as likely to get the kill as a support at 0.35, and the owner's style multiplies its own
  // weight on top of that. Deaths work the same way in victim_weight.
  double killer_weight(int id) {
    const double w = role_value(player(id).position, 1.0, 1.0, 1.3, 1.5, 0.35);
    return is_owner(id) ? w * style_.kill_weight : w;
  }
  double victim_weight(int id) {
    const double w = role_value(player(id).position, 1.0, 0.9, 1.0, 1.1, 0.9);
    return is_owner(id) ? w * style_.death_weight : w;
  }

  // Walks down the list, taking each weight off the roll until nothing is left. With weights 1.0,
  // 1.3 and 1.5 and a roll of 2.0, the first leaves 1.0 and the second goes below zero, so the
  // second is picked. The list must not be empty, and its last id catches a remainder left by
  // rounding.
  int weighted_pick(const std::vector<int>& ids, auto weight) {
    double total = 0;
    for (int id : ids) total += weight(id);
    double roll = rng_.real(0.0, total);
    for (int id : ids) {
      roll -= weight(id);
      if (roll <= 0) return id;
    }
    return ids.back();
  }

  // Chooses who takes part, then plays the kills out one by one. Returns the time the fight
  // ended.
  std::int64_t fight(Fight f) {
    // Fights stay apart in time, so that each one reads as one fight.
    f.t = std::max(f.t, last_fight_end_ + kFightGap);
    // Preferred players join if they can walk there in time, even when they exceed the wanted
    // number. Everyone else who can arrive goes into the draw below.
    std::vector<int> joined;
    std::vector<int> maybe;
    for (int id : f.preferred) {
      if (available(id, f.t, f.centre)) joined.push_back(id);
    }
    for (int id = 1; id <= 10; ++id) {
      if (std::ranges::find(joined, id) == joined.end() && available(id, f.t, f.centre)) {
        maybe.push_back(id);
      }
    }
    const int wanted = rng_.between(f.min_people, f.max_people);
    while (static_cast<int>(joined.size()) < wanted && !maybe.empty()) {
      // Closeness to the centre decides who turns up. A player whose lane spot is 2500 units away
      // has half the weight of one standing on it. The owner's weight grows with its fight share:
      // 0.5 makes it three times as large.
      const int id = weighted_pick(maybe, [&](int candidate) {
        const double near =
            1.0 / (1.0 + distance(lane_spot(match_, player(candidate), f.t), f.centre) / 2500.0);
        return is_owner(candidate) ? near * (1.0 + style_.fight_share * 4.0) : near;
      });
      joined.push_back(id);
      std::erase(maybe, id);
    }
    const auto on_team = [&](int team_id) {
      return std::ranges::count_if(joined, [&](int id) { return player(id).team_id == team_id; });
    };
    // With one side missing there is nobody to fight. Returning here leaves no spots, kills or
    // change to the last fight's end, so callers must count the kills actually made.
    if (on_team(100) == 0 || on_team(200) == 0) return f.t;
    for (int id : joined) stand(id, f.t, f.centre, 350, kGathered);

    std::vector<std::int64_t> times;
    for (int i = 0; i < f.kills; ++i) {
      // The first kill comes within 1.5 seconds of the start, and the others anywhere in the span.
      times.push_back(
          f.t + (i == 0 ? rng_.between(0, 1500) : rng_.between(0, static_cast<int>(f.span_ms))));
    }
    std::ranges::sort(times);
    // Stretches the fight so its last planned kill falls at least halfway through the span. With a
    // span of 10 seconds and a last kill at 3, that kill moves to 5, and the list stays sorted.
    if (f.kills > 1) times.back() = std::max(times.back(), f.t + f.span_ms / 2);
    // Happens at most once a game. Copying the first time onto the second keeps the list in order
    // while giving two deaths the same timestamp.
    const bool same_ms = plan_.edges && !same_ms_done_ && times.size() >= 2;
    if (same_ms) {
      times[1] = times[0];
      same_ms_done_ = true;
    }
    int chain_killer = 0;
    std::set<int> fallen;
    // In a rare large fight one killer keeps every kill for as long as possible, which is what
    // makes five in a row likely enough to appear in a season.
    const bool rampage = f.kills >= 5 && rng_.chance(0.08);
    for (std::size_t i = 0; i < times.size(); ++i) {
      const std::int64_t t = times[i];
      int killers_team = rng_.chance(0.6) ? match_.winning_team : 300 - match_.winning_team;
      // The default side is drawn first and then overridden. A doomed player must fall to the
      // other team, and a rampage must stay with the team of its killer.
      if (i == 0 && f.doomed != 0) killers_team = 300 - player(f.doomed).team_id;
      if (rampage && chain_killer != 0) killers_team = player(chain_killer).team_id;
      std::vector<int> killers;
      std::vector<int> victims;
      for (int id : joined) {
        // Whoever fell in this fight is out of it, even once the respawn timer runs out.
        if (!alive(id, t) || fallen.contains(id)) continue;
        (player(id).team_id == killers_team ? killers : victims).push_back(id);
      }
      // A side with nobody left standing ends the fight, and the remaining planned kills are
      // dropped.
      if (killers.empty() || victims.empty()) break;
      const bool doomed =
          i == 0 && f.doomed != 0 && std::ranges::find(victims, f.doomed) != victims.end();
      const int victim =
          doomed ? f.doomed : weighted_pick(victims, [&](int id) { return victim_weight(id); });
      int killer = 0;
      // Nobody lands two kills in one millisecond.
      const bool keep_chain = chain_killer != 0 && (i == 0 || times[i] != times[i - 1]) &&
                              std::ranges::find(killers, chain_killer) != killers.end() &&
                              (rampage || rng_.chance(0.35));
      if (keep_chain) {
        killer = chain_killer;
      } else {
        // Takes the first killer out for a second kill in the same millisecond, but only if a
        // teammate remains, because weighted_pick needs somebody to choose from.
        if (i > 0 && times[i] == times[i - 1] && killers.size() > 1)
          std::erase(killers, chain_killer);
        killer = weighted_pick(killers, [&](int id) { return killer_weight(id); });
      }
      chain_killer = killer;
      std::vector<int> helpers;
      for (int id : killers) {
        const double chance = role_value(player(id).position, 0.55, 0.65, 0.55, 0.55, 0.8);
        if (id != killer && rng_.chance(chance)) helpers.push_back(id);
      }
      auto spot = clamp_to_map(f.centre[0] + rng_.between(-380, 380),
                               f.centre[1] + rng_.between(-380, 380));
      // kill() adds the CHAMPION_KILL event after any special-kill events, so the last event in
      // the list is the first death itself and its coordinates can be read from there.
      if (same_ms && i == 1) {
        // Two deaths in one instant happen side by side.
        const auto& first = match_.events.back();
        spot = clamp_to_map(first.x + rng_.between(-120, 120), first.y + rng_.between(-120, 120));
      }
      // The two deaths of a shared instant must both keep their position, so neither is allowed to
      // be the one kill that lacks it.
      kill(t, killer, victim, helpers, spot, same_ms && i < 2 ? false : true);
      fallen.insert(victim);
    }
    // Uses the last planned time even if the fight broke off early, so the gap before the next
    // fight counts from there. An empty plan ends when it starts.
    const std::int64_t ended = times.empty() ? f.t : times.back();
    last_fight_end_ = std::max(last_fight_end_, ended);
    return ended;
  }

  // Records a death in full: the event, the spots of those involved, the respawn, and the tallies
  // of killer, victim and helpers. Killer 0 means no champion did it, and then no helpers or gold
  // are given. Calls must come in time order for any one player, because streaks and logs build on
  // the previous entry.
  void kill(std::int64_t t, int killer, int victim, const std::vector<int>& helpers,
            std::array<int, 2> spot, bool may_be_odd) {
    const int killer_team = 300 - player(victim).team_id;
    TimelineEvent event{.timestamp = t,
                        .type = "CHAMPION_KILL",
                        .killer_id = killer,
                        .victim_id = victim,
                        .killer_team_id = killer_team,
                        .has_position = true,
                        .x = spot[0],
                        .y = spot[1],
                        .gold_reward = first_blood_ ? 400 : 300,
                        .has_combat_stats = rng_.chance(0.34)};
    // Leaves the position out of one kill a game. First blood is exempt, and the special event
    // made for it below carries the same spot.
    if (plan_.edges && may_be_odd && !no_position_done_ && !first_blood_) {
      event.has_position = false;
      no_position_done_ = true;
    }
    event.assists = helpers;
    if (killer == 0) {
      event.explicit_killer = true;
      event.assists.clear();
      event.gold_reward = 0;
    }
    auto& v = player(victim);
    // A spread of 0 puts the victim exactly at the event's coordinates, so the path from movement
    // agrees with the kill. The killer and helpers are scattered around it.
    stand(victim, t, spot, 0, kDied);
    if (killer != 0) stand(killer, t, spot, 250, kKilled);
    for (int a : event.assists) stand(a, t, spot, 450, kHelped);
    // The level is read from the same curve that progression_events uses, so the respawn time
    // matches the level a timeline shows at that moment.
    const int level = level_at(v, static_cast<double>(t) / static_cast<double>(duration_ms()));
    event.respawn_ms = static_cast<std::int64_t>(respawn_seconds(level, t / 1000.0) * 1000.0);
    // Marks about a fifth of the respawn times as not listed in some games. The true time is still
    // stored in the event and in the death log, so later planning isn't affected.
    event.respawn_listed = !(drop_respawns_ && rng_.chance(0.2));
    v.death_log.push_back({t, t + event.respawn_ms});
    ++v.deaths;

    if (killer != 0) {
      auto& k = player(killer);
      ++k.kills;
      if (first_blood_) {
        k.first_blood_kill = true;
        match_.events.push_back(TimelineEvent{.timestamp = t,
                                              .type = "CHAMPION_SPECIAL_KILL",
                                              .killer_id = killer,
                                              .has_position = true,
                                              .x = spot[0],
                                              .y = spot[1],
                                              .kill_type = "KILL_FIRST_BLOOD"});
      }
      streak_[killer] += 1;
      k.largest_killing_streak = std::max(k.largest_killing_streak, streak_[killer]);
      // Each kill within ten seconds of the killer's previous one lengthens the burst. Kills at
      // 100, 108 and 117 seconds make a burst of three although they span 17 seconds.
      const bool chained = last_kill_.contains(killer) && t - last_kill_[killer] <= 10'000;
      burst_[killer] = chained ? burst_[killer] + 1 : 1;
      last_kill_[killer] = t;
      // Every step is counted as it is reached, so a triple kill adds one double and one triple. A
      // burst beyond five adds to no counter but still gets its event below.
      switch (burst_[killer]) {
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
      if (burst_[killer] >= 2) {
        match_.events.push_back(TimelineEvent{.timestamp = t,
                                              .type = "CHAMPION_SPECIAL_KILL",
                                              .killer_id = killer,
                                              .has_position = true,
                                              .x = spot[0],
                                              .y = spot[1],
                                              .level = burst_[killer],
                                              .kill_type = "KILL_MULTI"});
      }
    }
    // Death ends both the streak and the burst, so a kill made soon after a respawn starts again
    // at one.
    streak_[victim] = 0;
    burst_[victim] = 0;
    for (int a : event.assists) ++player(a).assists;
    // Cleared this late because the gold, the position test and the award above all read it first.
    first_blood_ = false;
    ++kills_made_;
    // Must stay the last event added here, since fight() reads the place of the first of two
    // simultaneous deaths from the end of the list.
    match_.events.push_back(std::move(event));
  }

  // ---- objectives -----------------------------------------------------------------------

  struct Scheduled {
    // Monsters use `where`, while buildings and plates use `turret`, whose coordinates are those
    // of the blue side whichever team owns it. take_building mirrors them when the red team is the
    // owner.
    std::int64_t t;
    enum class Kind { elite, building, plate } kind;
    int team;  // the team that takes it
    std::string_view type, sub_type;
    std::array<int, 2> where;
    TurretSpot turret{};
    bool inhibitor = false;
    bool killer_zero = false;
  };

  // Who of a team can be at a spot by then; the jungler first for monsters.
  std::vector<int> present(int team, std::int64_t t, std::array<int, 2> where) {
    std::vector<int> out;
    for (int id = first_of(team); id < first_of(team) + 5; ++id) {
      if (available(id, t, where)) out.push_back(id);
    }
    return out;
  }

  // The jungler takes the monster if it can be there, otherwise the lowest id present. If nobody
  // can arrive the monster isn't taken and no event is made, so fewer may fall than were
  // scheduled. A monster marked killer_zero skips this test and falls without a champion.
  void take_elite(const Scheduled& s) {
    auto here = present(s.team, s.t, s.where);
    int killer = 0;
    if (!s.killer_zero) {
      if (std::ranges::find(here, jungler(s.team)) != here.end()) {
        killer = jungler(s.team);
      } else if (!here.empty()) {
        killer = here.front();
      } else {
        return;  // nobody of the team can be there: the monster lives on
      }
    }
    TimelineEvent event{.timestamp = s.t,
                        .type = "ELITE_MONSTER_KILL",
                        .killer_id = killer,
                        .team_id = s.killer_zero ? s.team : 0,
                        .killer_team_id = s.team,
                        .has_position = true,
                        .x = s.where[0],
                        .y = s.where[1],
                        .monster_type = s.type,
                        .monster_sub_type = s.sub_type,
                        .has_combat_stats = rng_.chance(0.4),
                        .explicit_killer = killer == 0};
    // The killer is placed with a higher weight than a helper, so its spot stays if another
    // lighter one is added for the same instant.
    if (killer != 0) stand(killer, s.t, s.where, 200, kKilled);
    for (int id : here) {
      if (id == killer) continue;
      const double chance = is_owner(id) ? style_.objective_chance : 0.4;
      if (rng_.chance(chance)) {
        event.assists.push_back(id);
        stand(id, s.t, s.where, 500, kHelped);
      }
    }
    match_.events.push_back(std::move(event));
  }

  void take_building(const Scheduled& s) {
    // The event's team is the one that loses the building, the opposite of the taker in `s.team`.
    // finish_stats depends on this when it credits the tower to the other side.
    const int owner_team = 300 - s.team;
    const auto where = mirror(s.turret.x, s.turret.y, owner_team);
    auto here = present(s.team, s.t, where);
    // Unlike a monster, a building falls on schedule even when nobody is near, with killer 0. That
    // also happens 12% of the time when players are there. Top and bottom laners are the likeliest
    // to get the credit.
    const int killer = here.empty() || rng_.chance(0.12) ? 0 : weighted_pick(here, [&](int id) {
      return role_value(player(id).position, 1.3, 0.8, 1.0, 1.3, 0.6);
    });
    // A plate ends here: it has no helpers, doesn't count as a tower and doesn't use up the
    // first-tower award.
    if (s.kind == Scheduled::Kind::plate) {
      match_.events.push_back(TimelineEvent{.timestamp = s.t,
                                            .type = "TURRET_PLATE_DESTROYED",
                                            .killer_id = killer,
                                            .team_id = owner_team,
                                            .has_position = true,
                                            .x = where[0],
                                            .y = where[1],
                                            .gold_reward = 125,
                                            .lane_type = s.turret.lane,
                                            .explicit_killer = true});
      if (killer != 0) stand(killer, s.t, where, 300, kKilled);
      return;
    }
    TimelineEvent event{.timestamp = s.t,
                        .type = "BUILDING_KILL",
                        .killer_id = killer,
                        .team_id = owner_team,
                        .has_position = true,
                        .x = where[0],
                        .y = where[1],
                        .gold_reward = s.inhibitor ? 50 : 250,
                        .building_type = s.inhibitor ? "INHIBITOR_BUILDING" : "TOWER_BUILDING",
                        .tower_type = s.inhibitor ? "" : s.turret.tower_type,
                        .lane_type = s.turret.lane,
                        .has_combat_stats = rng_.chance(0.3),
                        .explicit_killer = true};
    if (killer != 0) stand(killer, s.t, where, 300, kKilled);
    for (int id : here) {
      if (id == killer) continue;
      if (rng_.chance(is_owner(id) ? style_.objective_chance : 0.3)) {
        event.assists.push_back(id);
        stand(id, s.t, where, 500, kHelped);
      }
    }
    if (!s.inhibitor && killer != 0 && !first_tower_taken_) player(killer).first_tower_kill = true;
    // Set for a tower without a champion killer as well, so the award can't pass to whoever takes
    // the second one.
    if (!s.inhibitor) first_tower_taken_ = true;
    match_.events.push_back(std::move(event));
  }

  std::vector<Scheduled> schedule() {
    const int winner = match_.winning_team;
    const int loser = 300 - winner;
    std::vector<Scheduled> out;
    static constexpr std::array<std::string_view, 6> kDragons{"FIRE_DRAGON",    "WATER_DRAGON",
                                                              "EARTH_DRAGON",   "AIR_DRAGON",
                                                              "HEXTECH_DRAGON", "CHEMTECH_DRAGON"};
    // Dragons come every five and a half minutes from minute five, with none due in the last
    // minute. A 30-minute game gets them at about 300, 630, 960, 1290 and 1620 seconds, each up to
    // 20 seconds late. The winner takes 62% of them on average.
    for (std::int64_t t = 300'000; t < duration_ms() - 60'000 && t < 2'000'000; t += 330'000) {
      out.push_back({t + rng_.between(0, 20'000), Scheduled::Kind::elite,
                     rng_.chance(0.62) ? winner : loser, "DRAGON",
                     kDragons[rng_.next() % kDragons.size()], kDragonPit});
    }
    if (duration_ms() > 2'160'000) {
      out.push_back({2'100'000 + rng_.between(0, 30'000), Scheduled::Kind::elite, winner, "DRAGON",
                     "ELDER_DRAGON", kDragonPit});
    }
    for (int i = 0; i < 3; ++i) {
      out.push_back({370'000 + i * 9'000, Scheduled::Kind::elite, rng_.chance(0.5) ? winner : loser,
                     "HORDE", "", kBaronPit});
    }
    // Counts back from the end to reach the first of the three HORDE entries, so this must
    // directly follow the loop that adds them.
    if (plan_.edges) out[out.size() - 3].killer_zero = true;
    if (duration_ms() > 1'000'000) {
      out.push_back({960'000 + rng_.between(0, 40'000), Scheduled::Kind::elite,
                     rng_.chance(0.6) ? winner : loser, "RIFTHERALD", "", kBaronPit});
    }
    if (plan_.edges && duration_ms() > 1'300'000) {
      // A monster newer than the views: they must show it without a name of their own.
      out.push_back({1'230'000 + rng_.between(0, 20'000),
                     Scheduled::Kind::elite,
                     rng_.chance(0.5) ? winner : loser,
                     "ATAKHAN",
                     "",
                     {7300, 9200}});
    }
    // The late large monsters go to the winning team, while the earlier ones are drawn for either
    // side.
    if (duration_ms() > 1'620'000) {
      out.push_back({1'560'000 + rng_.between(0, 30'000), Scheduled::Kind::elite, winner,
                     "BARON_NASHOR", "", kBaronPit});
    }
    // Plates fall from the outer turrets before the fourteenth minute.
    for (int i = 0; i < 4; ++i) {
      const int team = rng_.chance(0.6) ? winner : loser;
      // The first three turret entries are the outer ones, and plates exist on those alone. The
      // draw depends on that order in kBlueTurrets.
      const auto& turret = kBlueTurrets[static_cast<std::size_t>(rng_.between(0, 2))];
      Scheduled plate{
          rng_.between(300, 820) * std::int64_t{1000}, Scheduled::Kind::plate, team, "", "", {}};
      plate.turret = turret;
      if (plate.t < duration_ms()) out.push_back(plate);
    }
    const double span = static_cast<double>(duration_ms());
    // The loser's base falls in order, outer to nexus, over the last two thirds of the game.
    for (std::size_t i = 0; i < kBlueTurrets.size(); ++i) {
      // Spreads the eleven towers evenly from 33% of the game to about 88%. In 30 minutes the
      // first falls near 594 seconds and the last near 1576.
      const double at = span * (0.33 + 0.6 * static_cast<double>(i) / kBlueTurrets.size());
      Scheduled tower{static_cast<std::int64_t>(at), Scheduled::Kind::building, winner, "", "", {}};
      tower.turret = kBlueTurrets[i];
      out.push_back(tower);
      // Index 7 is the base turret of the middle lane. The inhibitor behind it follows 20 seconds
      // later, which keeps it from falling before its turret.
      if (i == 7) {
        Scheduled inhibitor = tower;
        inhibitor.t += 20'000;
        inhibitor.turret = TurretSpot{"", "MID_LANE", 3203, 3208};
        inhibitor.inhibitor = true;
        out.push_back(inhibitor);
      }
    }
    const int winner_losses = rng_.between(1, 3);
    // The winner loses one to three outer turrets in turn, top, middle, then bottom, at 30%, 42%
    // and 54% of the game.
    for (int i = 0; i < winner_losses; ++i) {
      Scheduled tower{static_cast<std::int64_t>(span * (0.3 + 0.12 * i)),
                      Scheduled::Kind::building,
                      loser,
                      "",
                      "",
                      {}};
      tower.turret = kBlueTurrets[static_cast<std::size_t>(i)];
      out.push_back(tower);
    }
    // plan_game takes objectives from the front with a single index, so the list has to be in time
    // order.
    std::ranges::stable_sort(out, {}, &Scheduled::t);
    return out;
  }

  Fight lane_trade(std::int64_t t) {
    int lane = rng_.between(0, 3);  // top, jungle gank mid, mid, bottom
    // An owner who seeks fights finds them in its own lane first.
    if (rng_.chance(style_.fight_share * 0.5)) {
      const auto& role = match_.local().position;
      lane = role == "TOP" ? 0 : (role == "JUNGLE" ? 1 : (role == "MIDDLE" ? 2 : 3));
    }
    static constexpr std::array<std::array<int, 2>, 4> kCentres{
        {{2300, 12500}, {6200, 8600}, {7400, 7400}, {12500, 2300}}};
    Fight f{t,
            kCentres[static_cast<std::size_t>(lane)],
            2,
            3,
            rng_.between(1, 2),
            rng_.between(2'000, 6'000),
            {}};
    // Lanes 1 and 2 both call the two mid laners and differ in where they meet. A jungler reaches
    // such a fight through the open draw in fight(), not by preference.
    const std::string_view role = lane == 0 ? "TOP" : (lane == 3 ? "BOTTOM" : "MIDDLE");
    for (auto& p : match_.players) {
      if (p.position == role || (lane == 3 && p.position == "UTILITY")) {
        f.preferred.push_back(p.participant_id);
      }
    }
    // The bottom lane has two players a side, so all four preferred ones fit within the limit.
    if (lane == 3) f.max_people = 4;
    return f;
  }

  // The owner caught alone in its lane by its opponent and the enemy jungler.
  Fight gank(std::int64_t t) {
    // The owner is named as doomed, so if it can reach the spot the enemy team gets the single
    // kill on it. If it can't, the others present fight by the usual weights. The centre is the
    // owner's lane spot at this moment, although fight() may start a little later.
    const int owner = match_.local_index + 1;
    const int enemies = 300 - player(owner).team_id;
    Fight f{t,
            lane_spot(match_, player(owner), t),
            2,
            3,
            1,
            rng_.between(2'000, 5'000),
            {owner, jungler(enemies)},
            owner};
    for (const auto& p : match_.players) {
      if (p.team_id == enemies && p.position == player(owner).position) {
        f.preferred.push_back(p.participant_id);
      }
    }
    return f;
  }

  Fight team_fight(std::int64_t t, std::optional<std::array<int, 2>> at) {
    static constexpr std::array<std::array<int, 2>, 6> kPlaces{
        {{4600, 9900}, {10200, 4800}, {7400, 7400}, {6100, 6000}, {8800, 8800}, {9000, 3000}}};
    // A place is drawn even when one is given, since the argument of value_or is evaluated first.
    // Fights around an objective pass its pit here.
    const auto centre = at.value_or(kPlaces[rng_.next() % kPlaces.size()]);
    const bool big = rng_.chance(0.55);
    Fight f{t, centre, big ? 6 : 3, big ? 10 : 5, 0, rng_.between(5'000, 20'000), {}};
    f.kills = big ? rng_.between(2, 6) : rng_.between(1, 3);
    return f;
  }

  void plan_game() {
    // Must be set before the first kill, because kill() reads it to decide whether a respawn time
    // is listed.
    drop_respawns_ = match_.shape.empty_movement || plan_.edges;
    const auto objectives = schedule();
    std::size_t next = 0;
    // Aims for 1.3 to 2 kills a minute, so 39 to 60 in a 30-minute game. The last fight may go
    // past the number, as the test comes before a fight starts.
    const int target =
        rng_.between(static_cast<int>(minutes() * 1.3), static_cast<int>(minutes() * 2.0));
    int made = 0;
    bool executed = false;
    std::int64_t t = rng_.between(110, 200) * std::int64_t{1000};
    const std::int64_t end = duration_ms() - 20'000;
    while (t < end) {
      // An objective due within the next 40 seconds goes ahead of any new fight. This keeps the
      // clock moving forward, which ready_at needs, since it judges a player by its last known
      // spot.
      if (next < objectives.size() && objectives[next].t <= t + 40'000) {
        Scheduled s = objectives[next++];
        s.t = std::max(s.t, t);
        if (s.kind == Scheduled::Kind::elite) {
          const bool big = s.type == "DRAGON" || s.type == "BARON_NASHOR";
          // A dragon or Baron often draws a team fight to its pit, starting 20 to 35 seconds ahead
          // where the clock allows. The monster then falls at least two seconds after the fight,
          // so the survivors who are near can take it.
          if (big && rng_.chance(0.6) && made < target) {
            auto f = team_fight(std::max(t, s.t - rng_.between(20'000, 35'000)), s.where);
            const int before = count_kills();
            s.t = std::max(s.t, fight(f) + 2'000);
            made += count_kills() - before;
          }
          take_elite(s);
        } else {
          take_building(s);
        }
        t = std::max(t, s.t) + rng_.between(5'000, 20'000);
        continue;
      }
      // With enough kills made, the clock moves on in steps of 30 seconds so that the remaining
      // objectives still come up.
      if (made >= target) {
        t += 30'000;
        continue;
      }
      const bool early = t < 840'000;
      auto f = rng_.chance(style_.ganked)  ? gank(t)
               : early && rng_.chance(0.7) ? lane_trade(t)
                                           : team_fight(t, std::nullopt);
      if (plan_.edges && !executed && early) {
        // A victim the turret finishes: a kill without a killer.
        t = std::max(t, last_fight_end_ + kFightGap);
        std::vector<int> alive_now;
        for (int id = 1; id <= 10; ++id) {
          if (available(id, t, f.centre)) alive_now.push_back(id);
        }
        if (!alive_now.empty()) {
          const int victim = alive_now[rng_.next() % alive_now.size()];
          kill(t, 0, victim, {}, clamp_to_map(f.centre[0], f.centre[1]), false);
          last_fight_end_ = t;
          executed = true;
          ++made;
          t += 20'000;
          continue;
        }
      }
      // A fight may make fewer kills than it planned, or none, so the number is taken from the
      // counter before and after.
      const int before = count_kills();
      const std::int64_t ended = fight(f);
      made += count_kills() - before;
      last_fight_end_ = std::max(last_fight_end_, ended);
      t = ended + (early ? rng_.between(35'000, 110'000) : rng_.between(20'000, 80'000));
    }
    while (next < objectives.size()) {
      Scheduled s = objectives[next++];
      // Objectives left when the main loop ends follow one second apart, up to one second before
      // the game's end. std::clamp needs its lower bound to be no higher than its upper one, which
      // holds because schedule() puts nothing in the final second of games of the lengths
      // season_matches gives.
      s.t = std::clamp(std::max(s.t, t), s.t, duration_ms() - 1'000);
      t = s.t + 1'000;
      s.kind == Scheduled::Kind::elite ? take_elite(s) : take_building(s);
    }
  }

  int count_kills() const { return kills_made_; }

  // ---- items, wards, levels -------------------------------------------------------------

  void plan_purchases_and_wards() {
    for (auto& p : match_.players) {
      const bool owner = is_owner(p.participant_id);
      const ItemPlan plan = item_plan_for_role(p.position);
      // Returns false once the game is over, so an item that couldn't be bought doesn't enter the
      // list of held items.
      auto buy = [&](std::int64_t t, int item_id) {
        if (t >= duration_ms()) return false;
        match_.events.push_back(TimelineEvent{.timestamp = t,
                                              .type = "ITEM_PURCHASED",
                                              .participant_id = p.participant_id,
                                              .item_id = item_id});
        return true;
      };
      std::vector<int> held;
      // The start is bought in one go, within the same second.
      const std::int64_t shop = rng_.between(14, 25) * std::int64_t{1000};
      for (int start : plan.start) {
        buy(shop + rng_.between(0, 900), start);
        // Item 2003 is used up one to three and a half minutes later, so it gets a removal event
        // instead of a place in the final inventory.
        if (start == 2003) {
          match_.events.push_back(TimelineEvent{.timestamp = shop + rng_.between(60'000, 200'000),
                                                .type = "ITEM_DESTROYED",
                                                .participant_id = p.participant_id,
                                                .item_id = 2003});
        } else {
          held.push_back(start);
        }
      }
      // A remake is too short for more shopping, so its players end with what they started with.
      if (match_.remake) {
        std::ranges::fill(p.items, 0);
        for (std::size_t i = 0; i < held.size() && i < 6; ++i) p.items[i] = held[i];
        continue;
      }
      // Picks the team 100 player in the same role slot as the owner: for a local index of 7 that
      // is participant 3. The item is never added to the held list, so the final inventory agrees
      // with the undo.
      if (plan_.edges && p.participant_id == 1 + match_.local_index % 5) {
        // A misclick taken back at the shop.
        const std::int64_t t = rng_.between(300'000, 360'000);
        buy(t, 1036);
        match_.events.push_back(TimelineEvent{.timestamp = t + 2'500,
                                              .type = "ITEM_UNDO",
                                              .participant_id = p.participant_id,
                                              .item_id = 1036});
      }
      // The second purchase takes over the slot of the first, so the final inventory shows one
      // pair of boots.
      if (buy(rng_.between(380'000, 480'000), 1001)) held.push_back(1001);
      if (buy(rng_.between(800'000, 900'000), plan.boots))
        std::ranges::replace(held, 1001, plan.boots);
      // Core items come every five and a half minutes from minute nine. In a 30-minute game at
      // most four fit, as the fifth would be due at 1860 seconds. The first that comes too late
      // ends the list.
      for (std::size_t i = 0; i < plan.core.size(); ++i) {
        const std::int64_t t =
            540'000 + static_cast<std::int64_t>(i) * 330'000 + rng_.between(0, 60'000);
        if (!buy(t, plan.core[i])) break;
        held.push_back(plan.core[i]);
        // A seventh item doesn't fit, so the one held longest is sold half a second later.
        // Starting items are at the front and go first.
        if (held.size() > 6) {
          match_.events.push_back(TimelineEvent{.timestamp = t + 500,
                                                .type = "ITEM_SOLD",
                                                .participant_id = p.participant_id,
                                                .item_id = held.front()});
          held.erase(held.begin());
        }
      }
      // A higher vision factor shortens the time between wards: 2.0 turns a 200-second interval
      // into 100. It divides, so it must not be zero.
      const double vision = owner ? style_.vision_factor : 1.0;
      const double ward_every = role_value(p.position, 200, 140, 200, 210, 70) / vision;
      const double control_every = role_value(p.position, 600, 300, 600, 900, 220) / vision;
      // In a game with edge cases the first ward of each player has no type at all, and it still
      // counts as placed.
      bool bare_ward = plan_.edges;
      for (double t = 60'000; t < duration_ms(); t += ward_every * 1000 * rng_.real(0.7, 1.3)) {
        // A dead player misses this turn and the clock moves on, so long deaths lower the ward
        // count and with it the vision score.
        if (p.dead_at(static_cast<std::int64_t>(t))) continue;
        static constexpr std::array<std::string_view, 5> kWards{
            "YELLOW_TRINKET", "SIGHT_WARD", "CONTROL_WARD", "BLUE_TRINKET", "UNDEFINED"};
        const auto ward = bare_ward ? std::string_view() : kWards[rng_.next() % kWards.size()];
        bare_ward = false;
        match_.events.push_back(TimelineEvent{.timestamp = static_cast<std::int64_t>(t),
                                              .type = "WARD_PLACED",
                                              .participant_id = p.participant_id,
                                              .creator_id = p.participant_id,
                                              .ward_type = ward});
        // An UNDEFINED ward appears in the timeline but stays out of the player's total.
        if (ward != "UNDEFINED") ++p.wards_placed;
      }
      for (double t = 240'000; t < duration_ms(); t += control_every * 1000 * rng_.real(0.8, 1.2)) {
        if (buy(static_cast<std::int64_t>(t), 2055)) ++p.control_wards;
      }
      const double sweep_every = role_value(p.position, 500, 260, 480, 520, 230) / vision;
      for (double t = 300'000; t < duration_ms(); t += sweep_every * 1000 * rng_.real(0.7, 1.3)) {
        if (p.dead_at(static_cast<std::int64_t>(t))) continue;
        match_.events.push_back(TimelineEvent{.timestamp = static_cast<std::int64_t>(t),
                                              .type = "WARD_KILL",
                                              .killer_id = p.participant_id,
                                              .ward_type = "YELLOW_TRINKET"});
        ++p.wards_killed;
      }
      // Slots 0 to 5 take the first six held items and zeros fill the rest, while slot 6 is set by
      // role.
      std::ranges::fill(p.items, 0);
      for (std::size_t i = 0; i < held.size() && i < 6; ++i) p.items[i] = held[i];
      p.items[6] = p.position == "UTILITY" ? 3364 : (p.position == "BOTTOM" ? 3363 : 3340);
    }
  }

  // Needs two passes over the players, because kill participation and damage share depend on team
  // totals that are complete after the first. The first pass also draws the random spread, so the
  // order of its lines is part of the result.
  void finish_stats() {
    std::array<int, 2> team_kills{};
    std::array<int, 2> team_damage{};
    for (auto& p : match_.players) {
      const double m = minutes();
      const bool owner = is_owner(p.participant_id);
      auto jitter = [&] { return rng_.real(0.85, 1.15); };
      const std::string& role = p.position;
      const double farm = owner ? style_.cs_factor : 1.0;
      p.minions_killed =
          static_cast<int>(role_value(role, 7.0, 0.8, 7.5, 8.0, 1.2) * m * jitter() * farm);
      p.jungle_minions_killed =
          static_cast<int>(role_value(role, 0.3, 5.5, 0.4, 0.3, 0.0) * m * jitter() * farm);
      // Farming affects the gold rate at 40% strength: a factor of 1.5 raises it by 1.2. Each kill
      // then adds 300 and each assist 120.
      p.gold_earned = static_cast<int>(500 + m * role_value(role, 330, 320, 340, 350, 240) *
                                                 jitter() * (0.6 + 0.4 * farm)) +
                      p.kills * 300 + p.assists * 120;
      p.damage_to_champions =
          static_cast<int>(role_value(role, 650, 550, 850, 900, 320) * m * jitter()) +
          p.kills * 350;
      const double magic_share =
          (role == "MIDDLE" && p.champion->resource == "MANA") || role == "UTILITY" ? 0.75 : 0.12;
      const double true_share = rng_.real(0.03, 0.08);
      p.magic_damage = static_cast<int>(p.damage_to_champions * magic_share);
      p.true_damage = static_cast<int>(p.damage_to_champions * true_share);
      // Taken as what is left over, so the three kinds add up exactly to the total despite
      // rounding. Magic and true damage together stay below 84%, so the rest is not negative.
      p.physical_damage = p.damage_to_champions - p.magic_damage - p.true_damage;
      p.damage_taken = static_cast<int>(role_value(role, 900, 950, 550, 500, 450) * m * jitter());
      p.self_mitigated = static_cast<int>(role_value(role, 800, 700, 250, 200, 300) * m * jitter());
      p.total_heal = static_cast<int>(role_value(role, 120, 160, 80, 90, 260) * m * jitter());
      p.shielded = static_cast<int>(role_value(role, 5, 10, 10, 5, 220) * m * jitter());
      p.cc_time = static_cast<int>(role_value(role, 1.5, 2.5, 1.8, 0.8, 3.5) * m * jitter());
      const double winner_bonus = p.team_id == match_.winning_team ? 1.5 : 0.6;
      p.damage_to_buildings =
          static_cast<int>(role_value(role, 180, 70, 120, 200, 40) * m * winner_bonus * jitter());
      // Includes the damage to buildings, so this figure can't be smaller than that one.
      p.damage_to_objectives =
          p.damage_to_buildings +
          static_cast<int>(role_value(role, 20, 900, 30, 40, 15) * m * jitter());
      // Built from the ward counts of plan_purchases_and_wards. Ten placed, four cleared and three
      // control wards give 12 + 6 + 6 = 24.
      p.vision_score =
          static_cast<int>(p.wards_placed * 1.2 + p.wards_killed * 1.5 + p.control_wards * 2);
      const std::size_t team = p.team_id == 100 ? 0 : 1;
      team_kills[team] += p.kills;
      team_damage[team] += p.damage_to_champions;
    }
    for (auto& p : match_.players) {
      const std::size_t team = p.team_id == 100 ? 0 : 1;
      // Deaths count as at least one, which avoids dividing by zero. A game with no deaths scores
      // the same as one with a single death.
      const double kda = (p.kills + p.assists) / std::max(1.0, static_cast<double>(p.deaths));
      const double kp = team_kills[team] == 0
                            ? 0.0
                            : (p.kills + p.assists) / static_cast<double>(team_kills[team]);
      const double share =
          p.damage_to_champions / std::max(1.0, static_cast<double>(team_damage[team]));
      // With a ratio of 4, 60% participation, 20% of the damage, a win and a vision score of 30
      // this gives 2.0 + 1.8 + 1.5 + 1.2 + 0.8 + 0.5 = 7.8, an A+. The ratio stops counting at 8.
      // The score is rounded to one decimal before ranking, so the rank agrees with the number
      // shown.
      const double raw = 2.0 + std::min(kda, 8.0) * 0.45 + kp * 2.5 + share * 6.0 +
                         (p.team_id == match_.winning_team ? 0.8 : 0.0) + p.vision_score / 60.0;
      p.score = std::round(std::clamp(raw, 0.0, 10.0) * 10.0) / 10.0;
      p.performance_rank = performance_rank_for(p.score);
      if (match_.remake) {
        p.score = 0.0;
        p.performance_rank = "N/A";
      }
    }
    // Totals come from the events themselves, so a monster nobody could take isn't counted.
    // Monsters are credited to the killer's team and buildings to the opponent of the team that
    // owned them. Plates and monster types without a counter are passed over.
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
  const PlayStyle& style_;
  GamePlan plan_;
  Rng rng_;
  Match match_;
  bool first_tower_taken_ = false;
  bool first_blood_ = true;
  bool same_ms_done_ = false;
  bool no_position_done_ = false;
  bool drop_respawns_ = false;
  int kills_made_ = 0;
  static constexpr std::int64_t kFightGap = 25'000;
  // Starting one gap below zero lets the first fight begin at its own time.
  std::int64_t last_fight_end_ = -kFightGap;
  // These three are keyed by participant id. The burst is the current chain of quick kills, the
  // streak is all the kills since the player's last death, and the time of the last kill decides
  // whether a burst goes on.
  std::map<int, std::int64_t> last_kill_;
  std::map<int, int> burst_;
  std::map<int, int> streak_;
};

std::int64_t epoch_ms(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  const sys_days date = std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day};
  return duration_cast<milliseconds>(date.time_since_epoch()).count();
}

std::chrono::year_month_day date_of(std::int64_t ms) {
  using namespace std::chrono;
  // Rounds down to whole days in UTC, which also gives the right day for times before 1970.
  return year_month_day{floor<days>(sys_time<milliseconds>(milliseconds(ms)))};
}

// Start times for `count` games inside [from, to), oldest first, in evening-heavy sessions of
// a few games with quiet days between them.
std::vector<std::int64_t> session_starts(Rng& rng, std::int64_t from, std::int64_t to,
                                         const std::vector<int>& durations) {
  std::vector<std::int64_t> out;
  if (durations.empty()) return out;
  constexpr std::int64_t kDay = 86'400'000;
  const std::int64_t days = std::max<std::int64_t>(1, (to - from) / kDay);
  // Cuts the games into sessions: 15% are a single game, the others two to six, with the last one
  // limited to what remains. The sizes add up to the number of durations, so every game gets a
  // start.
  std::vector<int> sizes;
  for (std::size_t left = durations.size(); left > 0;) {
    const int size =
        std::min<int>(static_cast<int>(left), rng.chance(0.15) ? 1 : rng.between(2, 6));
    sizes.push_back(size);
    left -= static_cast<std::size_t>(size);
  }
  std::vector<std::int64_t> session_at;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // Dividing and multiplying by a day goes back to midnight UTC, and the hour is added from
    // there. About 55% of sessions start in the evening, 25% in the afternoon and 20% just after
    // midnight.
    const std::int64_t day = from / kDay * kDay + rng.between(0, static_cast<int>(days)) * kDay;
    const double roll = rng.real(0.0, 1.0);
    const int hour =
        roll < 0.55 ? rng.between(18, 23) : (roll < 0.8 ? rng.between(12, 17) : rng.between(0, 2));
    session_at.push_back(day + hour * 3'600'000LL + rng.between(0, 59) * 60'000LL);
  }
  // Sessions must be in time order before they are filled, because each can be pushed later by the
  // one before it.
  std::ranges::sort(session_at);
  std::size_t game = 0;
  std::int64_t free_from = from;
  for (std::size_t s = 0; s < sizes.size(); ++s) {
    // A session waits until 40 minutes after the last one is over, pauses included. Two sessions
    // drawn for the same evening therefore follow each other instead of overlapping.
    std::int64_t t = std::max(session_at[s], free_from);
    for (int g = 0; g < sizes[s]; ++g, ++game) {
      out.push_back(t);
      t += durations[game] * 1000LL + rng.between(2, 9) * 60'000LL;
    }
    free_from = t + 40 * 60'000LL;
  }
  // A crowded segment can run past its end; slide it back so nothing lies in the future.
  const std::int64_t last_end = out.back() + durations.back() * 1000LL;
  if (last_end > to) {
    // Moves all games by the same amount, so the spacing is kept and no overlap appears. Early
    // games may then begin before `from`, which season_matches allows for.
    const std::int64_t shift = last_end - to;
    for (auto& start : out) start -= shift;
  }
  return out;
}

}  // namespace

std::vector<TimelineEvent> progression_events(const Match& match) {
  std::vector<TimelineEvent> out;
  const double span = match.duration_s * 1000.0;
  for (const auto& p : match.players) {
    // Level 1 has no event. A player who ends at level 1 skips the loop, so the division by the
    // final level minus one can't be by zero.
    for (int level = 2; level <= p.champ_level; ++level) {
      // The first moment `level_at` gives this level.
      const double fraction = std::pow(static_cast<double>(level - 1) / (p.champ_level - 1), 1.25);
      // Rounding can put this a millisecond or so off. The two loops below step back while the
      // level already holds and forward until it does, so the event marks the exact moment the
      // curve changes.
      auto t = static_cast<std::int64_t>(std::ceil(span * fraction));
      while (t > 0 && level_at(p, static_cast<double>(t - 1) / span) >= level) --t;
      while (level_at(p, static_cast<double>(t) / span) < level) ++t;
      out.push_back(TimelineEvent{
          .timestamp = t, .type = "LEVEL_UP", .participant_id = p.participant_id, .level = level});
      // Levels 6, 12 and 18 go to slot 4. The others cycle through the first three slots: level 2
      // gives 3, level 3 gives 1 and level 4 gives 2.
      out.push_back(TimelineEvent{.timestamp = t + 40,
                                  .type = "SKILL_LEVEL_UP",
                                  .participant_id = p.participant_id,
                                  .skill_slot = level % 6 == 0 ? 4 : 1 + level % 3});
    }
  }
  std::ranges::stable_sort(out, {}, &TimelineEvent::timestamp);
  return out;
}

bool MatchPlayer::dead_at(std::int64_t t) const {
  // Counts the moment of death as dead and the moment of respawn as alive, so a player can act
  // again at the very millisecond it returns.
  return std::ranges::any_of(death_log, [&](const Death& d) { return d.at <= t && t < d.respawn; });
}

int level_at(const MatchPlayer& p, double fraction) {
  // Rises faster early than late: halfway through the game a player who ends at 17 has 16 times
  // 0.574, or 9 whole levels, on top of the first, so 10. The fraction should lie between 0 and 1,
  // and the result is held within 1 to 18.
  return std::clamp(1 + static_cast<int>((p.champ_level - 1) * std::pow(fraction, 0.8)), 1, 18);
}

std::string performance_rank_for(double score) {
  // The limits are tested from high to low and the first match wins, so a new rank has to be added
  // in its place by score.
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
  const SearchableAccount* account = find_searchable(game_name, tag_line);
  for (const auto& player : roster()) {
    // Roster players are matched through the searchable account, so a name without one goes
    // straight on to a rolled profile.
    if (account == nullptr || player.game_name != account->game_name ||
        player.tag_line != account->tag_line) {
      continue;
    }
    // The values are given by position, so they must follow the order of the fields in Profile.
    // The player's own champion comes first in mains and is therefore the most played, and the
    // role's other champions fill the list up to three.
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
  // Takes the account's own spelling when one was found, so the seed and the puuid don't depend on
  // how the name was typed.
  const std::string name(account != nullptr ? std::string_view(account->game_name) : game_name);
  const std::string tag(account != nullptr ? std::string_view(account->tag_line) : tag_line);
  // The name and tag are the whole seed, so an unknown player looks the same each time. The draws
  // below must keep their order for that to stay so.
  Rng rng(hash_text(name + "#" + tag, 99));
  Profile profile;
  profile.game_name = name;
  profile.tag_line = tag;
  profile.puuid = puuid_for(name, tag);
  profile.summoner_id = 2'000'000'000 + static_cast<std::int64_t>(rng.next() % 2'000'000'000);
  profile.profile_icon_id = rng.between(1, 6000);
  profile.summoner_level = rng.between(30, 700);
  profile.role = std::string(kRoles[rng.next() % kRoles.size()]);
  auto options = champions_for_role(profile.role);
  for (std::size_t i = 0; i < options.size() && profile.mains.size() < 3; ++i) {
    profile.mains.push_back(options[(rng.next() + i) % options.size()]->id);
  }
  // The draws can repeat a champion, and unique removes neighbours alone, so the list is sorted
  // first. One to three mains remain, and the one with the lowest id becomes the most played.
  std::ranges::sort(profile.mains);
  profile.mains.erase(std::ranges::unique(profile.mains).begin(), profile.mains.end());
  profile.tier = std::string(kTiers[rng.next() % kTiers.size()]);
  profile.division = profile.tier == "MASTER" || profile.tier == "GRANDMASTER"
                         ? "I"
                         : std::string(kDivisions[rng.next() % kDivisions.size()]);
  profile.league_points = rng.between(0, 99);
  profile.wins = rng.between(20, 200);
  profile.losses = profile.wins + rng.between(-25, 25);
  if (account == nullptr) return profile;

  // The presets below overwrite parts of what was just rolled. Icon, level, wins and losses keep
  // their rolled values, and a kind not listed keeps the rolled profile whole.
  profile.kind = account->profile;
  PlayStyle& s = profile.style;
  auto rank = [&](std::string_view tier, std::string_view division) {
    profile.tier = std::string(tier);
    profile.division = std::string(division);
  };
  if (profile.kind == "one-trick") {
    profile.role = "MIDDLE";
    profile.mains = {103};
    rank("MASTER", "I");
    // A share of 1.0 also switches off the missing and invalid positions in season_matches, so
    // this account's reported role is the same in each game.
    s.main_role_share = 1.0;
    s.pool = 1;
    s.win_chance = 0.57;
    s.kill_weight = 3.6;
    s.death_weight = 0.4;
    s.fight_share = 0.7;
    s.cs_factor = 1.1;
    s.vision_factor = 1.3;
    s.objective_chance = 0.85;
    s.nemesis = 238;
    profile.baseline = false;
  } else if (profile.kind == "smurf") {
    profile.role = "JUNGLE";
    profile.mains = {64, 121, 104};
    rank("BRONZE", "II");
    s.main_role_share = 0.9;
    s.win_chance = 0.82;
    s.kill_weight = 8.0;
    s.death_weight = 0.03;
    s.fight_share = 0.8;
    s.cs_factor = 1.35;
    s.vision_factor = 1.6;
    s.objective_chance = 0.95;
    // One letter per game, newest first, so the last five games are wins whatever the win chance
    // says.
    s.recent_form = "WWWWW";
  } else if (profile.kind == "struggling") {
    profile.role = "TOP";
    profile.mains = {86, 122, 36};
    rank("IRON", "IV");
    s.win_chance = 0.36;
    s.kill_weight = 0.35;
    s.death_weight = 8.0;
    s.fight_share = 1.0;
    s.ganked = 0.55;
    s.cs_factor = 0.6;
    s.vision_factor = 0.45;
    s.objective_chance = 0.03;
    // Reads from the newest game back: four losses, and a win before them.
    s.recent_form = "LLLLW";
  } else if (profile.kind == "vision-support") {
    profile.role = "UTILITY";
    profile.mains = {412, 111, 89};
    rank("CHALLENGER", "I");
    s.main_role_share = 0.92;
    s.win_chance = 0.58;
    s.kill_weight = 0.8;
    s.death_weight = 0.8;
    s.fight_share = 0.7;
    s.vision_factor = 3.4;
    s.objective_chance = 0.95;
  } else if (profile.kind == "farming-marksman") {
    profile.role = "BOTTOM";
    profile.mains = {222, 145, 51};
    rank("GRANDMASTER", "I");
    s.main_role_share = 0.9;
    s.win_chance = 0.6;
    s.kill_weight = 4.5;
    s.death_weight = 0.3;
    s.fight_share = 0.8;
    s.cs_factor = 1.45;
    s.vision_factor = 2.2;
    s.objective_chance = 0.95;
  } else if (profile.kind == "five-games") {
    profile.role = "MIDDLE";
    profile.mains = {99, 1, 134};
    rank("UNRANKED", "");
    // A fixed number of games replaces the count asked of season_matches and places as many of
    // them as fit in the running split.
    profile.games = 5;
    profile.league = LeagueShape::unranked;
  } else if (profile.kind == "no-games") {
    profile.games = 0;
    profile.league = LeagueShape::none;
    profile.rank_history = false;
  } else if (profile.kind == "flex-only") {
    profile.role = "JUNGLE";
    profile.mains = {20, 254, 5};
    rank("PLATINUM", "III");
    profile.league = LeagueShape::flex_only;
    profile.percentiles = false;
  }
  // Points were rolled before the preset could make the account unranked, so they are cleared
  // here.
  profile.league_points = profile.tier == "UNRANKED" ? 0 : profile.league_points;
  return profile;
}

// Ranges are in UTC milliseconds, and each one ends where the next begins. Year 0 means the
// current year, split 0 the running split, 1 to 3 a given one, and any other number the whole
// season.
std::pair<std::int64_t, std::int64_t> season_range(int year, int split, std::int64_t now_ms) {
  const auto today = date_of(now_ms);
  const int y = year == 0 ? static_cast<int>(today.year()) : year;
  if (split == 0) {
    // The split that holds today's date by that year's boundaries.
    const auto month = static_cast<unsigned>(today.month());
    const auto day = static_cast<unsigned>(today.day());
    const auto on_or_after = [&](unsigned m, unsigned d) {
      return month > m || (month == m && day >= d);
    };
    // Tests the latest boundary first, so the first match is the split that holds the day.
    if (on_or_after(8, 25)) return {epoch_ms(y, 8, 25), epoch_ms(y + 1, 1, 8)};
    if (on_or_after(4, 28)) return {epoch_ms(y, 4, 28), epoch_ms(y, 8, 25)};
    if (on_or_after(1, 8)) return {epoch_ms(y, 1, 8), epoch_ms(y, 4, 28)};
    // In the first days of January the third split of the year before is still running, so the
    // range starts in that year.
    return {epoch_ms(y - 1, 8, 25), epoch_ms(y, 1, 8)};
  }
  switch (split) {
    case 1:
      return {epoch_ms(y, 1, 8), epoch_ms(y, 4, 28)};
    case 2:
      return {epoch_ms(y, 4, 28), epoch_ms(y, 8, 25)};
    case 3:
      return {epoch_ms(y, 8, 25), epoch_ms(y + 1, 1, 8)};
    default:
      return {epoch_ms(y, 1, 8), epoch_ms(y + 1, 1, 8)};
  }
}

std::vector<Match> season_matches(const Profile& owner, std::string_view platform,
                                  std::int64_t now_ms, int count) {
  // A profile with a fixed number of games overrides the count asked for, zero included. Every
  // list indexed below runs from the newest game to the oldest.
  if (owner.games >= 0) count = owner.games;
  count = std::max(0, count);
  Rng rng(hash_text(owner.puuid, hash_text(platform)));
  const std::int64_t base =
      1'500'000'000 + static_cast<std::int64_t>(hash_text(owner.puuid) % 400'000) * 1000;

  // What each game must show, newest first.
  std::vector<GamePlan> plans(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    GamePlan& plan = plans[static_cast<std::size_t>(i)];
    const double roll = rng.real(0.0, 1.0);
    // The remainder tests guarantee each kind of game at known places, and the roll adds more at
    // random. Any season of six games or more has a remake at index 5. The tests run in order, so
    // a remake goes before an early surrender or a long game.
    if (i % 25 == 5 || roll < 0.01) {
      plan.remake = true;
      plan.duration_s = rng.between(190, 290);
    } else if (i % 9 == 4 || roll < 0.08) {
      plan.duration_s = rng.between(905, 1140);  // an early surrender
    } else if (i % 12 == 8 || roll > 0.95) {
      plan.duration_s = rng.between(2200, 2900);
    } else {
      plan.duration_s = rng.between(1250, 2150);
    }
    if (static_cast<std::size_t>(i) < owner.style.recent_form.size()) {
      plan.owner_wins = owner.style.recent_form[static_cast<std::size_t>(i)] == 'W';
    }
    // Every eighth game, starting with the newest, is a lost lane against the nemesis. This comes
    // after recent form and overrides it.
    if (owner.style.nemesis != 0 && i % 8 == 0 && !plan.remake) {
      plan.nemesis = true;
      plan.owner_wins = false;
    }
    if (owner.style.main_role_share < 1.0) {
      if (i % 17 == 6) plan.position_quirk = "absent";
      if (i % 17 == 12) plan.position_quirk = "Invalid";
    }
    plan.bare = i % 13 == 9;
    plan.edges = !plan.remake && (i % 20 == 2 || rng.chance(0.25));
    // Fixed remainders put each unusual timeline shape within the first twenty games, where a test
    // can count on finding it.
    plan.shape.no_frames = i % 20 == 7;
    plan.shape.empty_movement = i % 20 == 13;
    plan.shape.embed_movement = i % 10 == 3;
  }

  // The newest games fall in the running split, the rest in the one before.
  const auto current = season_range(0, 0, now_ms);
  // One millisecond before the running split falls in the one before it, also across a new year.
  const auto previous = season_range(0, 0, current.first - 1);
  const std::int64_t current_end = now_ms - rng.between(3'600, 18'000) * std::int64_t{1000};
  const double hours = static_cast<double>(current_end - current.first) / 3'600'000.0;
  // Allows one game for every two hours of the split so far, so a split that has just begun gets
  // few games, or none, and the rest go to the previous one.
  const int room = std::max(0, static_cast<int>(hours / 2.0));
  // A fixed-size season is a new account's: all of it in the running split.
  const int in_current = std::min(room, owner.games >= 0 ? count : (count * 3 + 4) / 5);
  std::vector<std::int64_t> starts(static_cast<std::size_t>(count));
  // Plans are stored newest first while session_starts works oldest first, so the durations are
  // handed over in reverse and the times are written back in reverse. An empty range writes
  // nothing.
  auto lay_out = [&](int first, int last, std::int64_t from, std::int64_t to) {
    std::vector<int> durations;  // oldest first
    for (int i = last - 1; i >= first; --i) {
      durations.push_back(plans[static_cast<std::size_t>(i)].duration_s);
    }
    const auto times = session_starts(rng, from, to, durations);
    for (std::size_t k = 0; k < times.size(); ++k) {
      starts[static_cast<std::size_t>(last - 1) - k] = times[k];
    }
  };
  lay_out(0, in_current, current.first, current_end);
  // A crowded young split may reach back before its start; the older games end before it.
  const std::int64_t earliest =
      in_current > 0 ? std::min(current.first, starts[static_cast<std::size_t>(in_current - 1)])
                     : current.first;
  // Ends an hour before the oldest game of the running split, so the two groups can't overlap even
  // when that split was slid back.
  lay_out(in_current, count, previous.first, earliest - 3'600'000);

  // Every match stands on its own seed, so a long season is played on a few threads at once.
  std::vector<Match> out(static_cast<std::size_t>(count));
  auto play = [&](int first, int stride) {
    for (int i = first; i < count; i += stride) {
      // Ids rise in steps of three towards the newest game, matching the order of play. The id is
      // also the seed, and it depends on the count, so asking for a different number of games
      // gives different games.
      std::string id = std::string(platform) + "_" + std::to_string(base + (count - i) * 3);
      const std::uint64_t seed = hash_text(id, 7);
      // Each game is written to its own slot in a vector that already has its full size. Threads
      // take every n-th index, with four of them 1, 5, 9 and so on for the second, so they share
      // no writes and need no lock.
      out[static_cast<std::size_t>(i)] =
          MatchBuilder(owner, std::move(id), starts[static_cast<std::size_t>(i)],
                       plans[static_cast<std::size_t>(i)], seed)
              .build();
    }
  };
  // A short season isn't worth starting threads for. hardware_concurrency may return 0 when it
  // can't tell, and the clamp turns that into one.
  const int threads =
      count < 48 ? 1 : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
  std::vector<std::jthread> helpers;
  for (int t = 1; t < threads; ++t) helpers.emplace_back(play, t, threads);
  play(0, threads);
  // Destroying a jthread joins it, so every helper has finished writing before the result is
  // returned.
  helpers.clear();
  return out;
}

std::vector<Sample> movement(const Match& match, const MatchPlayer& player) {
  const std::int64_t end = std::int64_t{match.duration_s} * 1000;
  const auto home = fountain(player.team_id);
  // Points the path must pass, in time order.
  std::vector<Sample> fixed{{0, home[0], home[1]}};
  std::size_t spot = 0;
  for (const auto& death : player.death_log) {
    for (; spot < player.spots.size() && player.spots[spot].t <= death.at; ++spot) {
      fixed.push_back({player.spots[spot].t, player.spots[spot].x, player.spots[spot].y});
    }
    // The body falls at the death spot; the champion waits at the fountain.
    fixed.push_back({death.at + 400, home[0], home[1]});
    // A respawn after the end of the game is left out, and the player then stays at the fountain
    // to the last sample.
    if (death.respawn < end) fixed.push_back({death.respawn, home[0], home[1]});
  }
  for (; spot < player.spots.size(); ++spot) {
    fixed.push_back({player.spots[spot].t, player.spots[spot].x, player.spots[spot].y});
  }
  std::ranges::stable_sort(fixed, {}, &Sample::t);

  auto reach = [&](const Sample& a, std::array<int, 2> b) {
    return travel_ms({a.x, a.y}, b, player.move_speed);
  };
  auto is_respawn = [&](const Sample& s) {
    return std::ranges::any_of(player.death_log, [&](const auto& d) { return d.respawn == s.t; });
  };
  // The 400 ms must equal the delay used above for the fountain sample, because these samples are
  // recognised by their time alone.
  auto is_dead_wait = [&](const Sample& s) {
    return std::ranges::any_of(player.death_log, [&](const auto& d) { return d.at + 400 == s.t; });
  };
  std::vector<Sample> path;
  // Has its own seed, so the same player's path comes out the same on every call, whatever else
  // was generated before.
  Rng pace(match.seed ^ static_cast<std::uint64_t>(player.participant_id * 7919));
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    const Sample& here = fixed[i];
    // Keeps times strictly rising by dropping a point that shares its time with the last.
    // position_at divides by the gap between two samples, so that gap must not be zero.
    if (!path.empty() && path.back().t >= here.t) continue;
    path.push_back(here);
    if (is_dead_wait(here)) continue;  // nothing moves until the respawn
    const std::int64_t until = i + 1 < fixed.size() ? fixed[i + 1].t : end;
    Sample from = here;
    if (is_respawn(here) || here.t == 0) {
      // The walk back out: straight to the next place it must be, or to its lane.
      const bool next_is_near = i + 1 < fixed.size() && fixed[i + 1].t - here.t < 90'000;
      const std::array<int, 2> goal =
          next_is_near ? std::array{fixed[i + 1].x, fixed[i + 1].y}
                       : lane_spot(match, player, std::max<std::int64_t>(here.t + 30'000, 15'000));
      // At the start of the game the player waits 15 seconds, and the extra sample at that time
      // holds it at the fountain. After a respawn it leaves at once.
      const std::int64_t leave = here.t == 0 ? 15'000 : here.t;
      const std::int64_t walk = reach(here, goal);
      const std::int64_t arrive = std::min(until, leave + walk);
      if (here.t == 0) path.push_back({leave, here.x, here.y});
      // Steps along a straight line with samples two to five seconds apart. The share of the way
      // is measured against the full walk, so a walk cut short by the next point doesn't speed up.
      for (std::int64_t t = leave + pace.between(2'000, 5'000); t < arrive;
           t += pace.between(2'000, 5'000)) {
        const double f = static_cast<double>(t - leave) / static_cast<double>(walk);
        path.push_back({t, static_cast<int>(here.x + (goal[0] - here.x) * f),
                        static_cast<int>(here.y + (goal[1] - here.y) * f)});
      }
      // Only a walk to the lane that ends in time goes on to the lane samples below. In the other
      // cases the next fixed point is added by the next round of the outer loop.
      if (arrive < until && (i + 1 >= fixed.size() || !next_is_near)) {
        path.push_back({arrive, goal[0], goal[1]});
        from = path.back();
      } else {
        continue;
      }
    }
    // In lane between events, where the next fixed point can still be reached in time.
    for (std::int64_t t = (from.t / 10'000 + 1) * 10'000; t < until; t += 10'000) {
      const auto lane = lane_spot(match, player, t);
      // A lane spot is used only if it can be reached from the last sample and still leaves time
      // to walk to the next fixed point. A skipped step leaves `from` as it was, so later steps
      // have more time to get there.
      if (t - from.t < reach(from, lane)) continue;
      if (i + 1 < fixed.size() &&
          fixed[i + 1].t - t < reach({t, lane[0], lane[1]}, {fixed[i + 1].x, fixed[i + 1].y})) {
        continue;
      }
      path.push_back({t, lane[0], lane[1]});
      from = path.back();
    }
  }
  // Closes the path with a sample at the very end of the game, where the player stays at its last
  // place. The path isn't empty here, because the fountain at time 0 is added first.
  if (path.back().t < end) {
    const auto last = position_at(path, end);
    path.push_back({end, last[0], last[1]});
  }
  return path;
}

std::array<int, 2> position_at(const std::vector<Sample>& path, std::int64_t timestamp) {
  if (path.empty()) return {0, 0};
  // The path must be sorted by time for this search. Times before the first sample give its place
  // and times after the last give that one's, so no caller has to check the range.
  auto after = std::ranges::lower_bound(path, timestamp, {}, &Sample::t);
  if (after == path.end()) return {path.back().x, path.back().y};
  if (after->t == timestamp || after == path.begin()) return {after->x, after->y};
  const Sample& a = *(after - 1);
  const Sample& b = *after;
  // Moves evenly between the two neighbours: from x = 100 at 0 ms to x = 300 at 10,000 ms, the
  // time 2,500 gives 150.
  const double f = static_cast<double>(timestamp - a.t) / static_cast<double>(b.t - a.t);
  return {static_cast<int>(std::lround(a.x + (b.x - a.x) * f)),
          static_cast<int>(std::lround(a.y + (b.y - a.y) * f))};
}

}  // namespace qm::peers::gen
