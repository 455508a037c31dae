// Properties of the simulated timelines over many matches: fights happen at places, nobody
// acts while dead, the replay's paths agree with the events, and every path of the backend
// tells the same numbers about a match.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "peers/backend_sim.hpp"
#include "peers/gen/live_game_script.hpp"
#include "peers/gen/match_gen.hpp"
#include "peers/gen/timeline_json.hpp"
#include "peers/roster.hpp"
#include "peers/test_client.hpp"
#include "peers/test_support.hpp"

namespace qm::peers {
namespace {

using nlohmann::json;

// Generates a fixed sample of matches once and checks the events of each against the players'
// paths, the respawn timers and the JSON built from the same match. The first tests work on the
// generator directly; the last two start a simulated backend and compare what its endpoints
// answer. Event ids run from 1 and index the player list at id minus one, while 0 stands for no
// player. Where a test ends with counts, they keep it from passing because nothing was checked.
constexpr std::int64_t kNow = 1'797'454'800'000;  // 16 December 2026, 21:00 UTC

double distance(std::array<int, 2> a, int x, int y) {
  return std::hypot(a[0] - x, a[1] - y);
}

// Matches of several accounts and several "now"s: some 400 games of every kind.
const std::vector<gen::Match>& sample_matches() {
  // Built on the first call and kept for the whole run, so the tests share one set and may hold
  // pointers into it.
  static const std::vector<gen::Match> all = [] {
    std::vector<gen::Match> out;
    // The clocks lie 0, 97 and 211 days back, a day being 86'400'000 ms. The LL suffix keeps the
    // product in 64 bits: 211 days are 18'230'400'000 ms, too many for a 32-bit int.
    const std::array<std::int64_t, 3> nows{kNow, kNow - 97 * 86'400'000LL,
                                           kNow - 211 * 86'400'000LL};
    const auto accounts = searchable_accounts();
    // Takes every second account. The index stays even, yet i % 3 still reaches each clock: i = 0,
    // 2, 4 pick entries 0, 2, 1.
    for (std::size_t i = 0; i < accounts.size(); i += 2) {
      const auto profile = gen::profile_for(accounts[i].game_name, accounts[i].tag_line);
      auto season = gen::season_matches(profile, "EUW1", nows[i % nows.size()], 45);
      std::ranges::move(season, std::back_inserter(out));
    }
    return out;
  }();
  return all;
}

struct Paths {
  explicit Paths(const gen::Match& m) {
    for (const auto& p : m.players) paths.push_back(gen::movement(m, p));
  }
  std::array<int, 2> at(int id, std::int64_t t) const {
    // Player 10 lies at index 9. An id of 0 must be filtered out before the call, as the cast
    // would turn -1 into a huge index.
    return gen::position_at(paths[static_cast<std::size_t>(id - 1)], t);
  }
  std::vector<std::vector<gen::Sample>> paths;
};

// Who lies dead at an event, from the kills listed before it and the timers they carry (of
// two kills in one millisecond, the first listed happened first).
bool dead_before(const gen::Match& m, int id, std::int64_t t, const gen::TimelineEvent* self) {
  for (const auto& e : m.events) {
    // Compares addresses, so self must point into m.events and not at a copy. Stopping here keeps
    // an event's own death, and those listed after it, from counting against it.
    if (&e == self) break;
    if (e.type != "CHAMPION_KILL" || e.victim_id != id) continue;
    // The moment of death counts as dead and the moment of respawn as alive: a kill at 600'000
    // with a 20'000 ms timer covers 600'000 to 619'999.
    if (e.timestamp <= t && t < e.timestamp + e.respawn_ms) return true;
  }
  return false;
}

// The victim's path must meet the kill's position exactly, while the killer and the helpers may
// stand up to 400 and 700 units off. Kills without a position have nothing to compare and are left
// out.
TEST(TimelineData, KillsHappenWhereTheirPeopleStand) {
  int kills = 0;
  for (const auto& m : sample_matches()) {
    const Paths paths(m);
    for (const auto& e : m.events) {
      if (e.type != "CHAMPION_KILL" || !e.has_position) continue;
      ++kills;
      SCOPED_TRACE(m.id + " at " + std::to_string(e.timestamp));
      EXPECT_EQ(paths.at(e.victim_id, e.timestamp), (std::array{e.x, e.y}));
      if (e.killer_id > 0) {
        EXPECT_LE(distance(paths.at(e.killer_id, e.timestamp), e.x, e.y), 400);
      }
      for (int a : e.assists) EXPECT_LE(distance(paths.at(a, e.timestamp), e.x, e.y), 700);
    }
  }
  EXPECT_GT(kills, 5000);
}

TEST(TimelineData, NobodyActsWhileDead) {
  for (const auto& m : sample_matches()) {
    for (const auto& e : m.events) {
      // Only kinds in which a person acts on the map. Item and level events are left out, so they
      // may fall in the time someone lies dead.
      const bool acts = e.type == "CHAMPION_KILL" || e.type == "ELITE_MONSTER_KILL" ||
                        e.type == "BUILDING_KILL" || e.type == "WARD_PLACED" ||
                        e.type == "WARD_KILL";
      if (!acts) continue;
      SCOPED_TRACE(m.id + " " + std::string(e.type) + " at " + std::to_string(e.timestamp));
      // Gathers the ids from the fields of these kinds; those not above 0 name nobody and are
      // skipped below. The victim is included, which rules out dying again before the respawn.
      std::vector<int> actors(e.assists);
      actors.push_back(e.killer_id);
      actors.push_back(e.victim_id);
      actors.push_back(e.creator_id);
      for (int id : actors) {
        if (id > 0) {
          EXPECT_FALSE(dead_before(m, id, e.timestamp, &e)) << id;
        }
      }
    }
  }
}

TEST(TimelineData, RespawnsFollowTheTimersAndTheWalkBackTakesTime) {
  int listed = 0, missing = 0;
  for (const auto& m : sample_matches()) {
    const Paths paths(m);
    const auto animation = gen::timeline_animation_json(m);
    // One player can die many times, so victim and time together identify a death. The animation's
    // list may lack some deaths: the totals at the end want a few missing, but fewer than a tenth
    // of those listed.
    std::set<std::pair<int, std::int64_t>> in_list;
    for (const auto& r : animation["respawns"]) {
      in_list.emplace(r["victim_id"].get<int>(), r["death_timestamp"].get<std::int64_t>());
    }
    // A double, so that timestamp / length gives a fraction of the match: 600'000 of 1'800'000 ms
    // is 0.33, where integers would give 0.
    const double length = m.duration_s * 1000.0;
    for (const auto& e : m.events) {
      if (e.type != "CHAMPION_KILL") continue;
      SCOPED_TRACE(m.id + " at " + std::to_string(e.timestamp));
      const auto& victim = m.players[static_cast<std::size_t>(e.victim_id - 1)];
      const double seconds =
          gen::respawn_seconds(gen::level_at(victim, e.timestamp / length), e.timestamp / 1000.0);
      // The cast drops the part below a millisecond: 20.0005 s become 20'000 ms.
      EXPECT_EQ(e.respawn_ms, static_cast<std::int64_t>(seconds * 1000.0));
      (in_list.contains({e.victim_id, e.timestamp}) ? listed : missing) += 1;
      const auto home = victim.team_id == 100 ? gen::kBlueFountain : gen::kRedFountain;
      const std::int64_t back = e.timestamp + e.respawn_ms;
      EXPECT_EQ(paths.at(e.victim_id, e.timestamp + 500), home);
      // With a timer that runs past the end of the match there is no walk back to check.
      if (back >= m.duration_s * 1000LL) continue;
      EXPECT_EQ(paths.at(e.victim_id, back), home);
      // The walk back: samples every 2 to 5 s, no faster than the champion moves.
      const auto& path = paths.paths[static_cast<std::size_t>(e.victim_id - 1)];
      // Finds the first sample at or after the respawn, which needs the path sorted by time. The
      // assertion must come before it + 1, which is undefined at the end.
      auto it = std::ranges::lower_bound(path, back, {}, &gen::Sample::t);
      ASSERT_NE(it, path.end());
      if (it + 1 != path.end()) {
        const auto& next = *(it + 1);
        EXPECT_LE(next.t - back, 5'000);
        // At speed 340 and a gap of 2'000 ms the champion may be 682 units from the fountain, 2 of
        // them slack.
        EXPECT_LE(distance(home, next.x, next.y),
                  victim.move_speed * (next.t - back) / 1000.0 + 2.0);
      }
    }
  }
  EXPECT_GT(listed, 10 * missing);
  EXPECT_GT(missing, 0);
}

// Splits the kills into chains and checks that each is short, close together and has at most ten
// people. Chains of three or more kills count as fights, smaller ones as trades.
TEST(TimelineData, KillsClusterIntoFightsAndTrades) {
  int fights = 0, trades = 0, triples = 0, quadras = 0;
  std::set<int> fight_sizes;
  for (const auto& m : sample_matches()) {
    std::vector<const gen::TimelineEvent*> kills;
    for (const auto& e : m.events) {
      if (e.type == "CHAMPION_KILL") kills.push_back(&e);
    }
    for (std::size_t first = 0; first < kills.size();) {
      std::size_t last = first;
      // Measures from the previous kill, not the first: kills at 100 s, 110 s and 140 s give a
      // chain of two and a new chain, as 10 s is under the gap and 30 s is not. This needs kills
      // in time order.
      while (last + 1 < kills.size() &&
             kills[last + 1]->timestamp - kills[last]->timestamp < 25'000)
        ++last;
      SCOPED_TRACE(m.id + " at " + std::to_string(kills[first]->timestamp));
      // Chaining alone would accept kills at 0, 20 and 40 s as one group; this limit fails them.
      EXPECT_LE(kills[last]->timestamp - kills[first]->timestamp, 21'500);
      // A set, so someone who kills, helps and dies in one fight counts once.
      std::set<int> people;
      for (std::size_t i = first; i <= last; ++i) {
        people.insert(kills[i]->victim_id);
        if (kills[i]->killer_id > 0) people.insert(kills[i]->killer_id);
        people.insert(kills[i]->assists.begin(), kills[i]->assists.end());
        for (std::size_t j = first; j < i; ++j) {
          if (kills[i]->has_position && kills[j]->has_position) {
            EXPECT_LE(distance({kills[i]->x, kills[i]->y}, kills[j]->x, kills[j]->y), 1'100);
          }
        }
      }
      const std::size_t count = last - first + 1;
      if (count >= 3) {
        ++fights;
        fight_sizes.insert(static_cast<int>(people.size()));
      } else {
        ++trades;
      }
      EXPECT_LE(people.size(), 10u);
      first = last + 1;
    }
    for (const auto& p : m.players) {
      triples += p.triple_kills;
      quadras += p.quadra_kills;
    }
  }
  EXPECT_GT(fights, 100);
  EXPECT_GT(trades, fights);
  // The set is sorted, so its last element is the fight with the most people.
  EXPECT_GE(*fight_sizes.rbegin(), 8);
  EXPECT_GT(triples, 0);
  EXPECT_GT(quadras, 0);
}

TEST(TimelineData, ObjectivesAreTakenBySomeoneStandingThere) {
  int elites = 0, by_jungler = 0, buildings = 0;
  std::map<std::string, int> red_lanes;
  for (const auto& m : sample_matches()) {
    const Paths paths(m);
    for (const auto& e : m.events) {
      if (e.type != "ELITE_MONSTER_KILL" && e.type != "BUILDING_KILL") continue;
      SCOPED_TRACE(m.id + " " + std::string(e.type) + " at " + std::to_string(e.timestamp));
      if (e.killer_id > 0) {
        // A building allows a wider reach than a monster. A kill credited to nobody has no path to
        // measure.
        const double reach = e.type == "BUILDING_KILL" ? 450 : 300;
        EXPECT_LE(distance(paths.at(e.killer_id, e.timestamp), e.x, e.y), reach);
      }
      if (e.type == "ELITE_MONSTER_KILL" && e.killer_id > 0) {
        ++elites;
        const auto& killer = m.players[static_cast<std::size_t>(e.killer_id - 1)];
        by_jungler += killer.position == "JUNGLE";
        EXPECT_EQ(killer.team_id, e.killer_team_id);
      }
      if (e.type == "BUILDING_KILL") {
        ++buildings;
        // A turret stands on its own lane on both sides of the map.
        if (e.lane_type == "TOP_LANE") {
          // The top lane runs up the left edge and then along the upper one, so low x or high y is
          // enough.
          EXPECT_TRUE(e.x < 4'500 || e.y > 10'400) << e.x << "," << e.y;
        }
        if (e.lane_type == "BOT_LANE") {
          // Mirrored for the bottom lane: y is low along the lower edge and x is high up the right
          // one.
          EXPECT_TRUE(e.x > 10'400 || e.y < 4'500) << e.x << "," << e.y;
        }
        if (e.lane_type == "MID_LANE") {
          EXPECT_LT(std::abs(e.x - e.y), 2'500);
        }
        // For a building, team_id is the side that lost it, so this counts the losses of team 200
        // by lane.
        if (e.team_id == 200) ++red_lanes[std::string(e.lane_type)];
      }
    }
  }
  // More than 60 percent, in whole numbers: 70 of 100 compares 700 with 600.
  EXPECT_GT(by_jungler * 10, elites * 6);
  EXPECT_GT(buildings, 1000);
  EXPECT_GT(red_lanes["TOP_LANE"], 0);
  EXPECT_GT(red_lanes["BOT_LANE"], 0);
}

TEST(TimelineData, TheRareEventsAndShapesAllOccur) {
  // Conditions are added as 0 or 1, so the last loop can name a shape that never came up.
  std::map<std::string, int> seen;
  for (const auto& m : sample_matches()) {
    const auto timeline = gen::timeline_json(m);
    const auto animation = gen::timeline_animation_json(m);
    seen["no frames"] += timeline["frames"].empty();
    seen["embedded movement"] += timeline.contains("participant_movement");
    seen["empty movement"] += animation["participant_movement"].empty();
    std::int64_t previous_kill = -1;
    std::map<int, std::vector<std::int64_t>> first_buys;
    for (const auto& e : timeline["events"]) {
      const std::string type = e["event_type"];
      const auto t = e["timestamp"].get<std::int64_t>();
      ++seen[type];
      if (type == "CHAMPION_KILL") {
        seen["same-ms kills"] += t == previous_kill;
        previous_kill = t;
        // A missing killer_id reads as -1, so only an explicit 0 is counted.
        seen["kill without killer"] += e.value("killer_id", -1) == 0;
        seen["kill without position"] += !e.contains("position");
      }
      if (type == "ELITE_MONSTER_KILL") {
        seen["elite killer 0"] += e["killer_id"] == 0 && e.contains("team_id");
        // Counts the subtype where there is one and the main type otherwise, so the list below can
        // ask for names of either sort.
        seen[e.value("monster_sub_type", e["monster_type"].get<std::string>())] += 1;
        if (e.contains("combat_stats")) {
          seen["elite stats"] += e["combat_stats"]["totalDamageToObjectives"].get<int>() > 0;
        }
      }
      if (type == "BUILDING_KILL" && e.contains("combat_stats")) ++seen["building stats"];
      if (type == "WARD_PLACED") {
        EXPECT_EQ(e["participant_id"], e["creator_id"]);
        seen["ward without type"] += !e.contains("ward_type");
      }
      if (type == "ITEM_UNDO") {
        EXPECT_TRUE(e.contains("item_id"));
      }
      if (type == "ITEM_PURCHASED" && t < 60'000) {
        first_buys[e["participant_id"].get<int>()].push_back(t);
      }
    }
    for (const auto& [id, times] : first_buys) {
      // Dividing first compares whole seconds: 12'100 and 12'900 pass, while 12'900 and 13'100
      // fail although they lie closer.
      EXPECT_LT(times.back() / 1000 - times.front() / 1000, 1) << m.id << " " << id;
    }
    // back() on an empty array is undefined, and the sample does hold matches without frames.
    if (!timeline["frames"].empty()) {
      // Crowd control in milliseconds: the last frame holds the record's seconds times 1000.
      const auto& last = timeline["frames"].back()["participant_frames"][0];
      EXPECT_EQ(last["time_enemy_spent_controlled"], m.players[0].cc_time * 1000);
    }
  }
  for (const char* what :
       {"no frames", "embedded movement", "empty movement", "same-ms kills", "kill without killer",
        "kill without position", "elite killer 0", "ELDER_DRAGON", "ATAKHAN", "elite stats",
        "building stats", "ward without type", "ITEM_UNDO", "ITEM_DESTROYED", "LEVEL_UP",
        "SKILL_LEVEL_UP", "TURRET_PLATE_DESTROYED", "CHAMPION_SPECIAL_KILL"}) {
    EXPECT_GT(seen[what], 0) << what;
  }
}

class TimelinePathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so ca_ is set whenever a test
    // dereferences it.
    auto made = TestCa::create(folder_.path());
    ASSERT_TRUE(made) << made.error();
    ca_ = std::make_unique<TestCa>(*made);
  }

  // ASSERT needs a function that returns void, so a failed fetch is recorded with EXPECT and
  // answered with null. A body that isn't JSON comes back as a discarded value, not as an
  // exception.
  json call(const BackendSim& sim, const std::string& target) {
    auto fetched =
        testing::fetch({.port = sim.port(), .target = target, .ca_pem = ca_->cert_pem()});
    EXPECT_TRUE(fetched) << fetched.error();
    if (!fetched) return nullptr;
    EXPECT_EQ(fetched->status, 200u) << target;
    return json::parse(fetched->body, nullptr, false);
  }

  // Declared before ca_ and so destroyed after it: the folder outlives the authority made in it.
  testing::TempFolder folder_;
  std::unique_ptr<TestCa> ca_;
};

TEST_F(TimelinePathsTest, EveryPathTellsTheSameNumbersAboutAMatch) {
  BackendSim sim(*ca_, {.now_ms = kNow, .season_games = 40});
  ASSERT_TRUE(sim.start());
  for (const char* name : {"Vantrel", "Tom & \"Jerry\"", "Perdido en la Grieta"}) {
    // The first letter picks the tag: V gives LAN, T gives EUW and the remaining name LAS.
    const auto* account =
        find_searchable(name, name[0] == 'V' ? "LAN" : (name[0] == 'T' ? "EUW" : "LAS"));
    ASSERT_NE(account, nullptr) << name;
    const std::string who = "region=la1&puuid=" + puuid_for(account->game_name, account->tag_line);
    const auto dashboard = call(sim, "/api/dashboard?" + who + "&matchCount=-1&year=0&split=4");
    const auto analytics = call(sim, "/api/analytics?" + who + "&matchCount=-1&year=0&split=4");
    const auto history = call(sim, "/api/history?" + who + "&start=0&count=100&year=0&split=4");
    // The loop below reads both lists with one index, so a difference in length must end the test
    // here.
    ASSERT_EQ(dashboard["recent_games"].size(), history["solo_matches"].size());
    ASSERT_EQ(analytics["recent_games"], dashboard["recent_games"]);
    for (std::size_t i = 0; i < history["solo_matches"].size(); ++i) {
      const auto& record = history["solo_matches"][i];
      ASSERT_EQ(record, dashboard["recent_games"][i]);
      SCOPED_TRACE(record["id"].get<std::string>());
      const auto timeline =
          call(sim, "/api/timeline?region=la1&matchId=" + record["id"].get<std::string>());
      // Records know players by puuid, events by participant id; this map joins the two. The at()
      // below throws for a puuid the timeline lacks, where [] would invent id 0.
      std::map<std::string, int> ids;
      for (const auto& p : timeline["participants"]) {
        ids[p["puuid"].get<std::string>()] = p["participant_id"].get<int>();
      }
      std::map<int, std::array<int, 3>> counted;        // kills, deaths, assists
      std::map<int, std::map<std::string, int>> taken;  // by team
      for (const auto& e : timeline["events"]) {
        if (e["event_type"] == "CHAMPION_KILL") {
          // A kill with killer 0 belongs to no player but is still a death for the victim.
          if (e["killer_id"].get<int>() > 0) ++counted[e["killer_id"].get<int>()][0];
          ++counted[e["victim_id"].get<int>()][1];
          for (const auto& a : e["assists"]) ++counted[a.get<int>()][2];
        } else if (e["event_type"] == "ELITE_MONSTER_KILL") {
          ++taken[e["killer_team_id"].get<int>()][e["monster_type"].get<std::string>()];
        } else if (e["event_type"] == "BUILDING_KILL") {
          // The side that didn't own the building gets the credit: 300 - 100 = 200.
          ++taken[300 - e["team_id"].get<int>()][e["building_type"].get<std::string>()];
        }
      }
      for (const char* side : {"allies", "enemies"}) {
        // Filled from the players below. It relies on everyone on a side having the same team, as
        // the last value is used for the objectives.
        int team = 0;
        for (const auto& p : record["participants"][side]) {
          const int id = ids.at(p["puuid"].get<std::string>());
          team = p["team_id"].get<int>();
          // Looking up an id without events creates zeros, which is right for a player with no
          // kills, deaths or assists.
          EXPECT_EQ(counted[id][0], p["kills"]) << id;
          EXPECT_EQ(counted[id][1], p["deaths"]) << id;
          EXPECT_EQ(counted[id][2], p["assists"]) << id;
        }
        const auto& objectives = record["team_objectives"][side];
        EXPECT_EQ(taken[team]["DRAGON"], objectives["dragon"]);
        EXPECT_EQ(taken[team]["BARON_NASHOR"], objectives["baron"]);
        EXPECT_EQ(taken[team]["HORDE"], objectives["horde"]);
        EXPECT_EQ(taken[team]["TOWER_BUILDING"], objectives["tower"]);
        EXPECT_EQ(taken[team]["INHIBITOR_BUILDING"], objectives["inhibitor"]);
      }
    }
  }
}

// Collects ids from one simulator, stops it and asks another for them, so a timeline must follow
// from the id without a history request first. Both get the same clock and season length.
TEST_F(TimelinePathsTest, EveryMatchIdHandedOutHasATimelineAfterARestart) {
  BackendSim first(*ca_, {.now_ms = kNow, .season_games = 12});
  ASSERT_TRUE(first.start());
  std::vector<std::string> ids;
  for (const auto& account : searchable_accounts()) {
    const std::string who = "region=euw1&puuid=" + puuid_for(account.game_name, account.tag_line);
    const auto history = call(first, "/api/history?" + who + "&start=0&count=100&year=0&split=4");
    for (const auto& m : history["solo_matches"]) ids.push_back(m["id"].get<std::string>());
  }
  first.stop();
  ASSERT_GT(ids.size(), 150u);
  // A fresh simulator has made no season yet; it still knows every id the first handed out.
  BackendSim second(*ca_, {.now_ms = kNow, .season_games = 12});
  ASSERT_TRUE(second.start());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto timeline = call(second, "/api/timeline?region=euw1&matchId=" + ids[i]);
    EXPECT_EQ(timeline["match_id"], ids[i]);
    // Asks for the animation at indexes 0, 7, 14 and so on, which keeps the number of requests
    // down.
    if (i % 7 == 0) {
      const auto animation = call(second, "/api/timeline-animation?region=euw1&matchId=" + ids[i]);
      EXPECT_EQ(animation["match_id"], ids[i]);
    }
  }
}

}  // namespace
}  // namespace qm::peers
