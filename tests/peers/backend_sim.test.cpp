/*
 * Drives the simulated analytics backend over HTTPS and checks that its generated answers agree
 * with one another and with the roster. The fixture makes a CA in a temporary folder, starts a
 * server with a fixed clock, and sends requests through call(), which trusts that CA and hands
 * back the status with the parsed body. Query tests look up the local player's puuid first and
 * build later targets from it, while the analysis tests post players taken from the roster. One
 * test replaces the server several times to move its clock.
 */
#include "peers/backend_sim.hpp"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "peers/gen/catalog.hpp"
#include "peers/roster.hpp"
#include "peers/test_client.hpp"
#include "peers/test_support.hpp"

namespace qm::peers {
namespace {

using nlohmann::json;
using testing::TempFolder;

// 15 June 2025, noon UTC: far enough from a split boundary for the season filters.
constexpr std::int64_t kNow = 1'749'988'800'000;

// Each test gets its own CA and server, so recorded requests and analysis extras never carry over
// from one test to the next.
class BackendSimTest : public ::testing::Test {
 protected:
  // The CA comes first, since the simulator is built from it and clients check the server against
  // its certificate. A failed ASSERT in here is fatal for the test, whose body is then not run.
  void SetUp() override {
    auto made = TestCa::create(folder_.path());
    ASSERT_TRUE(made) << made.error();
    ca_ = std::make_unique<TestCa>(*made);
    // With 24 games the running split can fill a page of ten and still leave some games outside
    // it, which the consistency test relies on.
    sim_ =
        std::make_unique<BackendSim>(*ca_, BackendSim::Options{.now_ms = kNow, .season_games = 24});
    ASSERT_TRUE(sim_->start());
  }

  // Sends one request and returns the status with the parsed body. If the fetch itself fails, it
  // records the failure and returns status 0 with a JSON null, so the caller's own status check
  // fails too. An HTTP error such as 404 is an ordinary result here.
  std::pair<unsigned, json> call(std::string target, std::string method = "GET",
                                 std::string body = {}) {
    auto fetched = testing::fetch({.port = sim_->port(),
                                   .method = std::move(method),
                                   .target = std::move(target),
                                   .body = std::move(body),
                                   .ca_pem = ca_->cert_pem()});
    EXPECT_TRUE(fetched) << fetched.error();
    if (!fetched) return {0, nullptr};
    // Parses without exceptions: a body that is not JSON becomes a discarded value, and the status
    // can still be checked.
    return {fetched->status, json::parse(fetched->body, nullptr, false)};
  }

  // The lower-case name has to find an account just as "Vantrel" does. An unknown name also
  // answers 200 but with null, on which value() throws, so a failed lookup ends the test here
  // instead of passing an empty puuid on.
  std::string local_puuid() {
    auto [status, summoner] = call("/api/summoner?region=la1&gameName=vantrel&tagLine=LAN");
    EXPECT_EQ(status, 200u);
    return summoner.value("puuid", "");
  }

  // Members are destroyed in reverse order, so the simulator goes before the CA, and the CA before
  // the folder it was created in.
  TempFolder folder_;
  std::unique_ptr<TestCa> ca_;
  std::unique_ptr<BackendSim> sim_;
};

// Finding nobody is not an error: the answer is 200 with a JSON null, so a client has to look at
// the body to tell the two cases apart.
TEST_F(BackendSimTest, FindsOnlyTheAccountsItKnows) {
  auto [status, found] = call("/api/summoner?region=la1&gameName=Vantrel&tagLine=LAN");
  EXPECT_EQ(status, 200u);
  EXPECT_EQ(found["puuid"], local_player().puuid);
  EXPECT_EQ(found["game_name"], "Vantrel");
  for (const char* key : {"tag_line", "profile_icon_id", "summoner_level"}) {
    EXPECT_TRUE(found.contains(key)) << key;
  }
  auto [unknown_status, unknown] = call("/api/summoner?region=la1&gameName=Nadie&tagLine=000");
  EXPECT_EQ(unknown_status, 200u);
  EXPECT_TRUE(unknown.is_null());
}

// Follows one account from path to path: its puuid goes to dashboard, history and analytics, and
// the id of the first history match then opens that match's timeline and replay.
TEST_F(BackendSimTest, AnswersAreConsistentAcrossPaths) {
  const std::string puuid = local_puuid();
  const std::string who = "region=la1&puuid=" + puuid;
  auto [d_status, dashboard] = call("/api/dashboard?" + who + "&matchCount=10&year=0&split=0");
  auto [h_status, history] = call("/api/history?" + who + "&start=0&count=10&year=0&split=0");
  // matchCount=-1 asks for all games that pass the filter, so the length of this list can be held
  // against the history's total.
  auto [a_status, analytics] = call("/api/analytics?" + who + "&matchCount=-1&year=0&split=0");
  ASSERT_EQ(d_status, 200u);
  ASSERT_EQ(h_status, 200u);
  ASSERT_EQ(a_status, 200u);

  // Both sizes are settled before the loop indexes up to 9. The ids must agree place by place, not
  // just as sets.
  ASSERT_EQ(dashboard["recent_games"].size(), 10u);
  ASSERT_EQ(history["solo_matches"].size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(dashboard["recent_games"][i]["id"], history["solo_matches"][i]["id"]);
  }
  // Split 0 is the running split: part of the 24 games, the same part on every path.
  const int in_split = history["total_solo_games"].get<int>();
  // More than 10 shows that the pages above were cut by their count and not by the split; fewer
  // than 24 shows that the split filter did drop games.
  EXPECT_GT(in_split, 10);
  EXPECT_LT(in_split, 24);
  EXPECT_EQ(analytics["recent_games"].size(), static_cast<std::size_t>(in_split));
  EXPECT_EQ(analytics["ranked_summary"]["total_ranked_games"], in_split);
  // A game may carry no role and is then missing from role_stats too, so the role totals are
  // compared with the games that have one and not with in_split.
  int role_total = 0;
  int with_role = 0;
  for (const auto& role : analytics["role_stats"]) role_total += role["total"].get<int>();
  for (const auto& game : analytics["recent_games"]) with_role += game.contains("role") ? 1 : 0;
  EXPECT_EQ(role_total, with_role);

  const json& match = history["solo_matches"][0];
  EXPECT_TRUE(std::string(match["id"]).starts_with("LA1_"));
  // The match itself is the reference for its timeline: the puuids of both sides and the sum of
  // their deaths.
  std::set<std::string> players;
  int deaths = 0;
  for (const char* side : {"allies", "enemies"}) {
    for (const auto& p : match["participants"][side]) {
      players.insert(p["puuid"]);
      deaths += p["deaths"].get<int>();
    }
  }
  EXPECT_TRUE(players.contains(puuid));
  const std::string at_match = "region=la1&matchId=" + match["id"].get<std::string>();
  auto [t_status, timeline] = call("/api/timeline?" + at_match);
  auto [m_status, animation] = call("/api/timeline-animation?" + at_match);
  ASSERT_EQ(t_status, 200u);
  ASSERT_EQ(m_status, 200u);
  std::set<std::string> timeline_players;
  for (const auto& p : timeline["participants"]) timeline_players.insert(p["puuid"]);
  EXPECT_EQ(timeline_players, players);
  // Every death is a kill event, also the rare one without a killer; the replay's respawn
  // list may leave some out.
  int timeline_kills = 0;
  // The comparison yields a bool, adding 1 for a kill and 0 for any other event.
  for (const auto& e : timeline["events"]) timeline_kills += e["event_type"] == "CHAMPION_KILL";
  EXPECT_EQ(timeline_kills, deaths);
  EXPECT_LE(animation["respawns"].size(), static_cast<std::size_t>(deaths));
  ASSERT_EQ(animation["participant_movement"].size(), 10u);
  // Movement is keyed by strings, hence "1" and not an index. Timestamps must rise strictly, so
  // two equal neighbours fail.
  const auto& samples = animation["participant_movement"]["1"];
  for (std::size_t i = 1; i < samples.size(); ++i) {
    EXPECT_LT(samples[i - 1]["timestamp"], samples[i]["timestamp"]);
  }
}

// Holds each listed path to a few deep fields, so that a renamed or missing level fails with the
// target and the pointer that broke.
TEST_F(BackendSimTest, EveryPathAnswersWithTheFieldsThePagesRead) {
  const std::string who = "region=la1&puuid=" + local_puuid();
  // One target and the pointers its answer must resolve. A number in a pointer is an array index
  // here, so "/9/game_name" also demands at least ten players and "enemies/4" a fifth enemy.
  struct PathCase {
    std::string target;
    std::vector<json::json_pointer> fields;
  };
  const std::vector<PathCase> cases{
      {"/api/dashboard?" + who + "&matchCount=20&year=0&split=0",
       {json::json_pointer("/ranked_leagues/0/queue_type"),
        json::json_pointer("/ranked_summary/benchmarks/pressure"),
        json::json_pointer("/ranked_summary/benchmark_percentiles/kda/p75"),
        json::json_pointer("/top_champions/0/win_streak"),
        json::json_pointer("/recent_games/0/participants/allies/0/individual_position"),
        json::json_pointer("/recent_games/0/team_objectives/enemies/horde")}},
      {"/api/analytics?" + who + "&matchCount=20&year=0&split=0",
       {json::json_pointer("/top_champions/0/play_rate"), json::json_pointer("/role_stats/0/wins"),
        json::json_pointer("/raw_matchups/0/user_champion")}},
      {"/api/history?" + who + "&start=0&count=10&year=0&split=0",
       {json::json_pointer("/rank_history/current_tier"),
        json::json_pointer("/solo_matches/0/performance_rank"),
        json::json_pointer(
            "/solo_matches/0/participants/enemies/4/total_damage_shielded_on_teammates")}},
      {"/api/mastery?" + who,
       {json::json_pointer("/0/champion_id"), json::json_pointer("/0/champion_points"),
        json::json_pointer("/0/champion_level")}},
      {"/api/top-players?region=la1&championId=103", {json::json_pointer("/9/game_name")}},
      {"/api/builds?championId=MonkeyKing&version=14.10.1&locale=es_MX",
       {json::json_pointer("/0/title"), json::json_pointer("/0/blocks/0/items/0/id"),
        json::json_pointer("/0/blocks/0/items/0/count")}},
  };
  for (const auto& c : cases) {
    auto [status, body] = call(c.target);
    EXPECT_EQ(status, 200u) << c.target;
    // With a pointer, contains() answers false when a level is missing, an empty array included,
    // so one run reports all the missing fields of a path.
    for (const auto& field : c.fields)
      EXPECT_TRUE(body.contains(field)) << c.target << " " << field;
  }
}

// Separates three outcomes: a missing or non-numeric parameter is 400, a match id that names no
// match is 404, and a filter that no game passes is an ordinary 200 with a total of zero.
TEST_F(BackendSimTest, RefusesBadQueries) {
  const std::string who = "region=la1&puuid=" + local_puuid();
  EXPECT_EQ(call("/api/dashboard?" + who + "&matchCount=10&year=0").first, 400u);
  EXPECT_EQ(call("/api/history?" + who + "&start=x&count=10&year=0&split=0").first, 400u);
  EXPECT_EQ(call("/api/timeline?region=la1&matchId=LA1_1").first, 404u);
  auto [status, old] = call("/api/history?" + who + "&start=0&count=10&year=1999&split=0");
  EXPECT_EQ(status, 200u);
  EXPECT_EQ(old["total_solo_games"], 0);
}

// Posts one roster player and checks the answer against that roster entry, then spoils the same
// request in two ways. The recorded requests are read before the spoiled ones are sent, which
// keeps the expected count at one.
TEST_F(BackendSimTest, AnalysesOnePlayerAndRecordsTheRequest) {
  const RosterPlayer& enemy = roster()[7];
  // The region is upper case here, while the query targets use "la1". The summoner id travels as a
  // string, and the answer is expected to repeat it in that form.
  const json request = {{"assigned_position", "middle"},
                        {"champion_id", enemy.champion_id},
                        {"game_name", enemy.game_name},
                        {"is_local", false},
                        {"region", "LA1"},
                        {"summoner_id_str", std::to_string(enemy.summoner_id)},
                        {"tag_line", enemy.tag_line}};
  auto [status, analysis] = call("/api/champ-select", "POST", request.dump());
  ASSERT_EQ(status, 200u);
  for (const char* key :
       {"summoner_id", "puuid", "game_name", "tag_line", "assigned_position", "champion_id", "rank",
        "top_champions", "recent_stats", "tags", "failed", "is_local_player", "matchup_history",
        "synergy_history", "current_champ_stats"}) {
    EXPECT_TRUE(analysis.contains(key)) << key;
  }
  EXPECT_EQ(analysis["summoner_id"], std::to_string(enemy.summoner_id));
  EXPECT_EQ(analysis["puuid"], enemy.puuid);
  EXPECT_EQ(analysis["rank"]["tier"], enemy.tier);
  EXPECT_FALSE(analysis["failed"].get<bool>());
  EXPECT_TRUE(analysis["current_champ_stats"].is_object());

  const auto recorded = sim_->requests_to(BackendSim::kAnalysisPath);
  ASSERT_EQ(recorded.size(), 1u);
  // dump() writes object keys in sorted order, so the same json gives the same text again and the
  // body can be compared byte for byte.
  EXPECT_EQ(recorded[0].body, request.dump());
  EXPECT_EQ(recorded[0].method, "POST");

  // Both variants start from the valid request and differ from it in one field: without is_local
  // it is malformed (400), with an empty game_name it is well formed but finds no player (404).
  json bad = request;
  bad.erase("is_local");
  EXPECT_EQ(call("/api/champ-select", "POST", bad.dump()).first, 400u);
  json nameless = request;
  nameless["game_name"] = "";
  EXPECT_EQ(call("/api/champ-select", "POST", nameless.dump()).first, 404u);
}

// The colour band a page draws for a history record: none below one game, else by win rate.
std::string band_of(const json& record) {
  // Zero games is answered first, which also keeps the division below from dividing by zero. Both
  // limits belong to the upper band: 11 wins in 20 games is 55 and green, 9 in 20 is 45 and
  // middle, 8 in 20 is 40 and red.
  const int games = record["games"].get<int>();
  if (games == 0) return "no data";
  const double p = 100.0 * record["wins"].get<int>() / games;
  return p >= 55.0 ? "green" : p >= 45.0 ? "middle" : "red";
}

TEST_F(BackendSimTest, AnalysisExtrasSpreadVisionMedalsAndHistoryBandsOverTheScriptedSelect) {
  // is_local is decided by address, so the argument must refer to the roster's own entry; a copy
  // of the local player would be posted as not local.
  auto analyse = [&](const RosterPlayer& player) {
    const json request = {{"assigned_position", player.position},
                          {"champion_id", player.champion_id},
                          {"game_name", player.game_name},
                          {"is_local", &player == &local_player()},
                          {"region", "LA1"},
                          {"summoner_id_str", std::to_string(player.summoner_id)},
                          {"tag_line", player.tag_line}};
    auto [status, analysis] = call("/api/champ-select", "POST", request.dump());
    EXPECT_EQ(status, 200u);
    return analysis;
  };
  // Keeps repeats, so a player with two vision tags yields two ids and fails the size check below.
  auto vision_ids = [](const json& analysis) {
    std::vector<std::string> ids;
    for (const auto& t : analysis["tags"]) {
      if (t["category"] == "vision") ids.push_back(t["id"]);
    }
    return ids;
  };
  // Tag id, then the label and the positive flag that must come with it.
  const std::map<std::string, std::pair<std::string, bool>> medals = {
      {"high_vision", {"Excelente visión", true}},
      {"avg_vision", {"Visión aceptable", true}},
      {"low_vision", {"Poca visión", false}}};
  // Whatever day the scripted select is played on, its ten players show all three medals.
  for (const std::int64_t day : {0, 40, 95, 150, 260}) {
    // The clock is an option of the constructor, so each date needs a new simulator; call() asks
    // sim_ for the port every time and so reaches the new one. The product needs the 64-bit day:
    // 260 days are 22,464,000,000 ms.
    sim_ = std::make_unique<BackendSim>(
        *ca_, BackendSim::Options{.now_ms = kNow + day * 86'400'000, .season_games = 60});
    ASSERT_TRUE(sim_->start());
    // Extras are off in a new simulator and have to be set again in each round.
    sim_->set_analysis_extras({.vision_tags = true, .history_bands = true});
    std::set<std::string> seen;
    for (const auto& player : roster()) {
      const json analysis = analyse(player);
      const auto ids = vision_ids(analysis);
      ASSERT_EQ(ids.size(), 1u) << player.game_name << analysis["tags"].dump();
      ASSERT_TRUE(medals.contains(ids[0])) << ids[0];
      for (const auto& t : analysis["tags"]) {
        if (t["id"] != ids[0]) continue;
        EXPECT_EQ(t["label"], medals.at(ids[0]).first);
        EXPECT_EQ(t["positive"], medals.at(ids[0]).second);
      }
      seen.insert(ids[0]);
    }
    // seen starts empty for each date, so every date has to show all three medals by itself.
    EXPECT_EQ(seen.size(), medals.size()) << "day " << day << ": " << json(seen).dump();
  }

  // The local player's histories name every other pick of the select, each list reaching
  // every band the pages colour, a single game and no games at all.
  const json local = analyse(local_player());
  struct Side {
    const char* key;
    bool allies;
  };
  // The allies flag is matched against my_team: matchups are expected to name the other team's
  // picks, synergies those of the local player's team.
  for (const Side side : {Side{"matchup_history", false}, Side{"synergy_history", true}}) {
    std::set<std::string> names, bands;
    bool single_game = false;
    for (const auto& record : local[side.key]) {
      names.insert(record["champion_name"]);
      bands.insert(band_of(record));
      single_game = single_game || record["games"] == 1;
    }
    std::set<std::string> picks;
    for (const auto& p : roster()) {
      // Leaves out the local player's own pick, which belongs in neither history.
      if (&p != &local_player() && p.my_team == side.allies)
        picks.insert(std::string(gen::champion(p.champion_id).name));
    }
    EXPECT_EQ(names, picks) << side.key;
    EXPECT_EQ(bands, (std::set<std::string>{"no data", "green", "middle", "red"})) << side.key;
    EXPECT_TRUE(single_game) << side.key;
  }

  // Switched off, the analyses tell the players' own matches again.
  sim_->set_analysis_extras({});
  // sim_ is still the one from the last date, the same that answered for local, so a difference
  // comes from the extras alone. Without them a player may have no vision tag at all, and no
  // matchup record stands without a game.
  const json plain = analyse(local_player());
  for (const auto& id : vision_ids(plain)) EXPECT_EQ(id, "vision_king");
  for (const auto& record : plain["matchup_history"]) EXPECT_GT(record["games"], 0);
  EXPECT_NE(plain["matchup_history"], local["matchup_history"]);
}

}  // namespace
}  // namespace qm::peers
