/*
 * Plans a whole game from a seed at construction, then answers what the game looks like at a given
 * time. The constructor draws purchase offsets, plans kills, then objectives, and finally sorts
 * the collected events by time. Kills have to be planned in time order, since each one depends on
 * who is still dead from those before. Kills, deaths and respawns are read back from the plan,
 * while level, farm and wards are formulas of time; items and gold combine the formulas with the
 * offsets. Players 0-4 form team 0 and players 5-9 team 1, whichever map side they play on.
 */
#include "peers/gen/live_game_script.hpp"

#include <algorithm>
#include <cmath>

#include "peers/gen/rng.hpp"

namespace qm::peers::gen {
namespace {

// Team ranges and role offsets are computed from this, so the players must come as two full teams,
// each ordered top, jungle, middle, bottom, support for the fixed offsets below to hit the right
// role.
constexpr int kTeamSize = 5;

int team_of(int player) {
  return player < kTeamSize ? 0 : 1;
}

// "MIDDLE" and any unknown role both fall through to the mid value.
double role_rate(std::string_view role, double top, double jungle, double mid, double bottom,
                 double support) {
  if (role == "TOP") return top;
  if (role == "JUNGLE") return jungle;
  if (role == "BOTTOM") return bottom;
  if (role == "UTILITY") return support;
  return mid;
}

}  // namespace

// A base by level grows by a share that depends on the minute. At level 11 in minute 20 the base
// is 35 and the share 0.4, so the wait is 49 seconds.
double respawn_seconds(int level, double game_time) {
  static constexpr std::array<double, 18> kBase{10,   10, 12,   12, 14,   16, 20,   25, 28,
                                                32.5, 35, 37.5, 40, 42.5, 45, 47.5, 50, 52.5};
  static constexpr std::array<double, 15> kLate{0.05, 0.1,  0.2, 0.3,   0.4,  0.45,  0.5, 0.55,
                                                0.6,  0.65, 0.7, 0.725, 0.75, 0.775, 0.8};
  // Levels outside 1-18 use the nearest end of the table instead of reading past it.
  const double base = kBase[static_cast<std::size_t>(std::clamp(level, 1, 18) - 1)];
  const int minute = static_cast<int>(game_time / 60.0);
  // There is no extra before minute 16, and from minute 30 on the last share of 0.8 stays in
  // force.
  const double late =
      minute < 16 ? 0.0 : kLate[static_cast<std::size_t>(std::min(minute - 16, 14))];
  return base * (1.0 + late);
}

// The death lists are sized from the member, not from the moved-from parameter, so players_ must
// be declared before deaths_ in the class.
LiveGameScript::LiveGameScript(std::vector<LiveParticipant> players, int active_index,
                               std::uint64_t seed, double duration, bool order_wins,
                               LiveVariant variant)
    : players_(std::move(players)),
      active_index_(active_index),
      duration_(duration),
      order_wins_(order_wins),
      variant_(variant),
      deaths_(players_.size()) {
  // Purchases have their own generator, so the number of offsets drawn here does not shift the
  // draws for kills or objectives.
  Rng jitter(seed ^ 0x17e5);
  for (std::size_t i = 0; i < players_.size(); ++i) {
    std::vector<double> offsets;
    // Offset 0 is for boots and offset i + 1 for core item i, so seven offsets cover a plan of up
    // to six core items.
    for (int k = 0; k < 7; ++k) offsets.push_back(jitter.real(-40.0, 60.0));
    purchase_jitter_.push_back(std::move(offsets));
  }
  events_.push_back(LiveEvent{"GameStart", 0.0563, nlohmann::json::object()});
  events_.push_back(LiveEvent{"MinionsSpawning", 65.0, nlohmann::json::object()});
  plan_kills(seed);
  plan_objectives(seed);
  // The result is told from the active player's view, so the same game reads "Win" or "Lose"
  // depending on who is active.
  events_.push_back(LiveEvent{
      "GameEnd", duration_, {{"Result", team_of(active_index_) == winner() ? "Win" : "Lose"}}});
  // Stability matters for equal times: "ChampionKill" stays ahead of the "FirstBlood", "Multikill"
  // and "Ace" it causes, and "TurretKilled" ahead of "FirstBrick".
  std::ranges::stable_sort(events_, {}, &LiveEvent::time);
}

// Team 0 is "ORDER" unless the variant puts the user on the other side; team 1 gets whichever is
// left.
std::string LiveGameScript::side_name(int team) const {
  return (team == 0) != variant_.user_on_chaos ? "ORDER" : "CHAOS";
}

// The tag follows the map side, not the team index: with the user on chaos, team 0 has "T2".
std::string LiveGameScript::side_tag(int team) const {
  return side_name(team) == "ORDER" ? "T1" : "T2";
}

// Turns the winning side into a team index. If ORDER wins while team 0 plays CHAOS, the comparison
// fails and the result is 1.
int LiveGameScript::winner() const {
  return (side_name(0) == "ORDER") == order_wins_ ? 0 : 1;
}

// A player counts as dead from the very moment of the kill up to, but not including, the respawn.
// During planning this sees only the deaths recorded so far.
bool LiveGameScript::alive(int player, double t) const {
  for (const auto& death : deaths_[static_cast<std::size_t>(player)]) {
    if (death.at <= t && t < death.at + death.seconds) return false;
  }
  return true;
}

// Draws scattered kills first and adds five for a closing fight, then turns them into real kills
// one by one. A game of 1800 seconds plans 33 scattered kills and a fight from 1530 to 1540
// seconds.
void LiveGameScript::plan_kills(std::uint64_t seed) {
  Rng rng(seed);
  const int winner = this->winner();
  struct Planned {
    double time;
    bool teamfight;
  };
  std::vector<Planned> plan;
  const int count = static_cast<int>(duration_ / 60.0 * 1.1);
  // Kills fall between 150 seconds and 80 percent of the game, so the range is in order only for
  // games longer than 187.5 seconds.
  for (int i = 0; i < count; ++i) plan.push_back({rng.real(150.0, duration_ * 0.8), false});
  const double fight = duration_ * 0.85;
  for (int i = 0; i < kTeamSize; ++i) plan.push_back({fight + 2.5 * i, true});
  // Must happen before the loop below, which asks who is alive at each planned time.
  std::ranges::sort(plan, {}, &Planned::time);

  // The start value lies far enough back that a player's first kill cannot continue a streak.
  std::vector<double> last_kill(players_.size(), -100.0);
  std::vector<int> streak(players_.size(), 0);
  for (const auto& planned : plan) {
    if (planned.time >= duration_ - 5.0) continue;
    // Outside the closing fight the winners get a kill with a chance of 60 percent, so the losers
    // score as well.
    const int killer_team = planned.teamfight ? winner : (rng.chance(0.6) ? winner : 1 - winner);
    std::vector<int> killers;
    std::vector<int> victims;
    for (int p = 0; p < static_cast<int>(players_.size()); ++p) {
      if (!alive(p, planned.time)) continue;
      (team_of(p) == killer_team ? killers : victims).push_back(p);
    }
    // With one side entirely dead the planned kill is dropped, so the planned number is an upper
    // limit. This also keeps the modulo below from dividing by zero.
    if (killers.empty() || victims.empty()) continue;
    // Braces fix the evaluation from left to right, so the killer is drawn before the victim and a
    // seed repeats the same game.
    Kill kill{planned.time,
              killers[rng.next() % killers.size()],
              victims[rng.next() % victims.size()],
              {}};
    // In the closing fight the winners' bottom laner takes the first kills in a row.
    const int carry = winner * kTeamSize + 3;
    // Replaces the drawn killer after the draw, so the sequence of random numbers does not depend
    // on it. If player 3 or 8, whichever is on the winning team, is dead, the drawn killer stays.
    if (planned.teamfight && std::ranges::find(killers, carry) != killers.end())
      kill.killer = carry;
    for (int mate : killers) {
      // Up to three living teammates assist. The chance is drawn last, so the killer and anyone
      // past the limit use no random number.
      if (mate != kill.killer && kill.assisters.size() < 3 && rng.chance(0.45)) {
        kill.assisters.push_back(mate);
      }
    }
    add_kill(kill, last_kill, streak);
  }
}

// Records one kill and the events that follow from it. Calls must come in time order, because the
// streaks and the first-blood test look only at earlier calls.
void LiveGameScript::add_kill(const Kill& kill, std::vector<double>& last_kill,
                              std::vector<int>& streak) {
  auto name = [&](int p) { return players_[static_cast<std::size_t>(p)].game_name; };
  // The death goes in before the ace test below, which needs the victim to count as dead. The
  // respawn time uses the victim's level at that moment.
  deaths_[static_cast<std::size_t>(kill.victim)].push_back(
      Death{kill.time, respawn_seconds(level(kill.victim, kill.time), kill.time)});
  nlohmann::json assisters = nlohmann::json::array();
  for (int a : kill.assisters) assisters.push_back(name(a));
  events_.push_back(LiveEvent{"ChampionKill",
                              kill.time,
                              {{"Assisters", assisters},
                               {"KillerName", name(kill.killer)},
                               {"VictimName", name(kill.victim)}}});
  // Tested before the kill is stored; afterwards the list would not be empty and no first blood
  // would be reported.
  if (kills_.empty()) {
    events_.push_back(LiveEvent{"FirstBlood", kill.time, {{"Recipient", name(kill.killer)}}});
  }
  kills_.push_back(kill);

  const auto k = static_cast<std::size_t>(kill.killer);
  // The gap is measured from the previous kill, not from the first of the streak. Kills at 100,
  // 108 and 119 seconds give streaks of 1, 2 and 1.
  streak[k] = kill.time - last_kill[k] <= 10.0 ? streak[k] + 1 : 1;
  last_kill[k] = kill.time;
  if (streak[k] >= 2) {
    events_.push_back(LiveEvent{
        "Multikill", kill.time, {{"KillStreak", streak[k]}, {"KillerName", name(kill.killer)}}});
  }
  const int victim_team = team_of(kill.victim);
  // An ace needs all five of the victim's team dead at this moment, including the one just killed.
  bool aced = true;
  for (int p = victim_team * kTeamSize; p < (victim_team + 1) * kTeamSize; ++p) {
    aced = aced && !alive(p, kill.time);
  }
  if (aced) {
    events_.push_back(
        LiveEvent{"Ace",
                  kill.time,
                  {{"Acer", name(kill.killer)}, {"AcingTeam", side_name(team_of(kill.killer))}}});
  }
}

// Places objectives on a fixed timetable and lets chance decide mostly who takes them. Its
// generator is separate from the one for kills, so a change in the number of kill draws does not
// alter the objectives.
void LiveGameScript::plan_objectives(std::uint64_t seed) {
  Rng rng(seed * 31 + 7);
  const int winner = this->winner();
  const int loser = 1 - winner;
  auto name = [&](int p) { return players_[static_cast<std::size_t>(p)].game_name; };
  auto jungler = [](int team) { return team * kTeamSize + 1; };
  // Picks up to two helpers from a team, leaving out the killer, with an even chance for each
  // candidate.
  auto helpers = [&](int team, int except) {
    nlohmann::json out = nlohmann::json::array();
    for (int p = team * kTeamSize; p < (team + 1) * kTeamSize; ++p) {
      if (p != except && out.size() < 2 && rng.chance(0.5)) out.push_back(name(p));
    }
    return out;
  };
  // Timetable entries in the last minute are dropped, which leaves room for the two closing
  // turrets.
  const double last = duration_ - 60.0;

  static constexpr std::array<std::string_view, 6> kDragons{"Fire", "Water",   "Earth",
                                                            "Air",  "Hextech", "Chemtech"};
  int dragon = 0;
  // Dragons fall at 330, 660, 990, 1320 seconds and so on. From 1650, the fifth, they are "Elder"
  // and need no draw for the type. The second one, at 660, is the one marked as stolen.
  for (double t = 330.0; t < last; t += 330.0, ++dragon) {
    const int team = rng.chance(0.6) ? winner : loser;
    const std::string type =
        t >= 1650.0 ? "Elder" : std::string(kDragons[rng.next() % kDragons.size()]);
    events_.push_back(LiveEvent{"DragonKill",
                                t,
                                {{"Assisters", helpers(team, jungler(team))},
                                 {"DragonType", type},
                                 {"KillerName", name(jungler(team))},
                                 {"Stolen", dragon == 1 ? "True" : "False"}}});
  }
  if (840.0 < last) {
    const int team = rng.chance(0.5) ? winner : loser;
    events_.push_back(LiveEvent{"HeraldKill",
                                840.0,
                                {{"Assisters", helpers(team, jungler(team))},
                                 {"KillerName", name(jungler(team))},
                                 {"Stolen", "False"}}});
  }
  // Games of 1320 seconds or less have no Baron, so the stolen variant changes nothing in them.
  if (1260.0 < last) {
    // A stolen Baron goes to the side that did not set it up.
    const int team = variant_.baron_stolen ? loser : winner;
    events_.push_back(LiveEvent{"BaronKill",
                                1260.0,
                                {{"Assisters", helpers(team, jungler(team))},
                                 {"KillerName", name(jungler(team))},
                                 {"Stolen", variant_.baron_stolen ? "True" : "False"}}});
  }

  struct Structure {
    double time;
    int owner;
    const char* name;
  };
  const std::string lose_tag = side_tag(loser);
  const std::string win_tag = side_tag(winner);
  // The team in each row is the one that loses the turret: seven rows for the loser, two for the
  // winner. The rows must stay in time order, because the first one reached is reported as the
  // first turret.
  std::vector<std::pair<Structure, std::string>> turrets{
      {{700, loser, "_L_03_A"}, lose_tag},  {{760, winner, "_C_05_A"}, win_tag},
      {{820, loser, "_C_05_A"}, lose_tag},  {{930, loser, "_R_03_A"}, lose_tag},
      {{1050, winner, "_R_03_A"}, win_tag}, {{1100, loser, "_L_02_A"}, lose_tag},
      {{1200, loser, "_C_04_A"}, lose_tag}, {{1300, loser, "_R_02_A"}, lose_tag},
      {{1500, loser, "_C_03_A"}, lose_tag},
  };
  bool first_turret = true;
  for (const auto& [turret, tag] : turrets) {
    if (turret.time >= last) continue;
    const int team = 1 - turret.owner;
    // The killer is drawn even when a minion gets the credit below, and is left out of the
    // assisters in both cases.
    const int killer = team * kTeamSize + rng.between(0, kTeamSize - 1);
    const std::string killer_name =
        rng.chance(0.3) ? "Minion_" + side_tag(team) + "L1S" + std::to_string(rng.between(10, 60)) +
                              "N0" + std::to_string(rng.between(100, 999))
                        : name(killer);
    // The name joins side tag and suffix: "T2" with "_L_03_A" gives "Turret_T2_L_03_A".
    events_.push_back(LiveEvent{"TurretKilled",
                                turret.time,
                                {{"Assisters", helpers(team, killer)},
                                 {"KillerName", killer_name},
                                 {"TurretKilled", "Turret_" + tag + turret.name}}});
    if (first_turret) {
      events_.push_back(LiveEvent{"FirstBrick", turret.time, {{"KillerName", killer_name}}});
      first_turret = false;
    }
  }
  // Needs a game longer than 1580 seconds. Such a game also has the loser's "_C_03_A" turret
  // falling at 1500, as that one needs only more than 1560.
  if (1560.0 < duration_ - 20.0) {
    const int killer = winner * kTeamSize + 2;
    events_.push_back(LiveEvent{"InhibKilled",
                                1560.0,
                                {{"Assisters", helpers(winner, killer)},
                                 {"InhibKilled", "Barracks_" + lose_tag + "_C1"},
                                 {"KillerName", name(killer)}}});
  }
  // These two are added whatever the length of the game, 40 and 30 seconds before its end, and go
  // to the winners' bottom laner.
  for (const auto& [offset, suffix] : {std::pair{40.0, "_C_02_A"}, std::pair{30.0, "_C_01_A"}}) {
    const int killer = winner * kTeamSize + 3;
    events_.push_back(LiveEvent{"TurretKilled",
                                duration_ - offset,
                                {{"Assisters", helpers(winner, killer)},
                                 {"KillerName", name(killer)},
                                 {"TurretKilled", "Turret_" + lose_tag + suffix}}});
  }
}

// Depends on role and time alone, so add_kill can use it while kills are still being planned. A
// mid laner at 600 seconds has 1 + 10 * 0.8 = 9, a support 1 + 6.24, cut to 7.
int LiveGameScript::level(int player, double t) const {
  const auto& role = players_[static_cast<std::size_t>(player)].position;
  const double rate = role_rate(role, 1.0, 0.92, 1.0, 0.88, 0.78);
  return std::min(18, 1 + static_cast<int>(std::max(0.0, t) / 60.0 * rate * 0.8));
}

// A kill counts from its exact time on, as in the event list, so scores and events agree at any
// moment.
int LiveGameScript::kills(int player, double t) const {
  return static_cast<int>(std::ranges::count_if(
      kills_, [&](const Kill& k) { return k.killer == player && k.time <= t; }));
}

int LiveGameScript::deaths(int player, double t) const {
  return static_cast<int>(std::ranges::count_if(
      kills_, [&](const Kill& k) { return k.victim == player && k.time <= t; }));
}

int LiveGameScript::assists(int player, double t) const {
  return static_cast<int>(std::ranges::count_if(kills_, [&](const Kill& k) {
    return k.time <= t && std::ranges::find(k.assisters, player) != k.assisters.end();
  }));
}

// Farm starts at 90 seconds. With high farm, a mid laner at 540 seconds has 9.6 * 450 / 60 = 72
// creeps, which is 8 for each of the nine minutes.
int LiveGameScript::creep_score(int player, double t) const {
  const auto& role = players_[static_cast<std::size_t>(player)].position;
  // High farm: the mid and bottom laners pass 8 creeps a minute of game time by minute 9.
  const double rate = variant_.high_farm ? role_rate(role, 8.2, 6.0, 9.6, 10.0, 1.4)
                                         : role_rate(role, 7.0, 5.5, 7.5, 8.0, 1.2);
  return static_cast<int>(rate * std::max(0.0, t - 90.0) / 60.0);
}

// Computed in thousandths so that it rounds to three decimals. The player index adds 0.037 each,
// which sets apart two players of the same role: a support with index 4 has 16.148 at 600 seconds.
double LiveGameScript::ward_score(int player, double t) const {
  const auto& role = players_[static_cast<std::size_t>(player)].position;
  const double rate = role_rate(role, 0.45, 0.9, 0.5, 0.55, 1.6);
  return std::round(rate * std::max(0.0, t) / 60.0 * 1000.0 + player * 37) / 1000.0;
}

// Uses the same interval as alive(), so a value is present exactly while the player is dead, and
// it is greater than zero.
std::optional<double> LiveGameScript::respawn_remaining(int player, double t) const {
  for (const auto& death : deaths_[static_cast<std::size_t>(player)]) {
    if (death.at <= t && t < death.at + death.seconds) return death.at + death.seconds - t;
  }
  return std::nullopt;
}

// Works the inventory out afresh from the time, without a purchase history, so the same time gives
// the same items.
std::vector<HeldItem> LiveGameScript::items(int player, double t) const {
  const auto& who = players_[static_cast<std::size_t>(player)];
  const auto& jitter = purchase_jitter_[static_cast<std::size_t>(player)];
  const ItemPlan plan = item_plan_for_role(who.position);
  int core_bought = 0;
  // Core item i is due at 600 + 360 * i seconds plus its offset; the third falls between 1280 and
  // 1380. Offsets span 100 seconds against steps of 360, so items arrive in plan order.
  for (std::size_t i = 0; i < plan.core.size(); ++i) {
    if (t >= 600.0 + 360.0 * static_cast<double>(i) + jitter[i + 1])
      core_bought = static_cast<int>(i) + 1;
  }
  std::vector<std::pair<int, int>> held;
  // The starting item makes room once the fifth core item is bought.
  if (core_bought < 5) held.emplace_back(plan.start.front(), 1);
  const int potions = t < 120.0 ? 2 : (t < 240.0 ? 1 : 0);
  if (potions > 0) held.emplace_back(2003, potions);
  // The basic boots become the role's own after 480 seconds. Both use the same offset, so the
  // upgrade cannot come before the first purchase.
  if (t >= 420.0 + jitter[0]) held.emplace_back(t >= 900.0 + jitter[0] ? plan.boots : 1001, 1);
  for (int i = 0; i < core_bought; ++i)
    held.emplace_back(plan.core[static_cast<std::size_t>(i)], 1);
  // The extra support item is taken only while a slot is free.
  if (who.position == "UTILITY" && t >= 300.0 && held.size() < 6) held.emplace_back(2055, 1);
  // Slots 0-5 hold at most six entries, and cutting from the end drops the latest core items
  // first.
  if (held.size() > 6) held.resize(6);

  std::vector<HeldItem> out;
  int slot = 0;
  for (const auto& [id, count] : held) out.push_back(HeldItem{id, count, slot++});
  int trinket = 3340;
  if (who.position == "UTILITY" && t >= 600.0) trinket = 3364;
  if (who.position == "BOTTOM" && t >= 1200.0) trinket = 3363;
  // The trinket has slot 6 even when earlier slots are empty, so it is present from the start of
  // the game.
  out.push_back(HeldItem{trinket, 1, 6});
  return out;
}

// Gives a believable amount rather than a strict balance, since the item plan does not check what
// a player can afford.
double LiveGameScript::current_gold(int player, double t) const {
  const double earned = 500.0 + std::max(0.0, t - 65.0) * 2.04 + kills(player, t) * 300.0 +
                        assists(player, t) * 150.0 + creep_score(player, t) * 21.0;
  double spent = 0.0;
  for (const auto& held : items(player, t)) spent += item(held.item_id).price * held.count;
  // Wraps the balance into the range below 3200: with 5000 earned and 4600 spent, 4400 wraps to
  // 1200. Adding 4000 absorbs overspending up to that amount; beyond it the remainder turns
  // negative and the clamp gives 0.
  return std::clamp(std::fmod(earned - spent + 4000.0, 3200.0), 0.0, 3200.0);
}

}  // namespace qm::peers::gen
