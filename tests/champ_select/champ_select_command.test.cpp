// `get_champ_select` end to end: real command table, real local client and backend requests,
// the simulated game client and analytics backend.
#include "champ_select_world.hpp"

#include "peers/gen/champ_select_script.hpp"
#include "peers/roster.hpp"

#include <gtest/gtest.h>

namespace qm::champ_select::testing {
namespace {

using json = nlohmann::ordered_json;
using peers::Fault;
using peers::GameClientSim;

// Gives these tests their own suite name on top of the shared fixture.
class ChampSelectCommand : public ChampSelectWorld {};

// Keeps the answer's order, so comparing the result with a list checks the seat order as well as
// the players.
std::vector<std::string> names(const json& team) {
  std::vector<std::string> out;
  for (const auto& player : team) out.push_back(player["game_name"].get<std::string>());
  return out;
}

// The scripted champion select at its last moment: every pick locked, every ban done.
nlohmann::json scripted_session(bool hide_enemies) {
  return peers::gen::champ_select_session_json(peers::gen::champ_select_moments().back(),
                                               hide_enemies, 7);
}

TEST_F(ChampSelectCommand, RejectsUnknownRegionsBeforeLookingForTheClient) {
  client_->stop();  // no client either: the region still decides first
  EXPECT_EQ(call_region("la3"), std::unexpected(std::string("Región desconocida: la3")));
  EXPECT_EQ(call_region(""), std::unexpected(std::string("Región desconocida: ")));
  EXPECT_EQ(call_region("La 1"), std::unexpected(std::string("Región desconocida: La 1")));
  // A known region gets past the check, and the stopped client then gives null instead of an
  // error. That difference shows the three rejections above came from the region.
  EXPECT_EQ(call_region("LA1"), app::Reply("null"));
}

TEST_F(ChampSelectCommand, MissingRegionIsRejectedWithoutAnyRequest) {
  auto reply = call("{}");
  ASSERT_FALSE(reply.has_value());
  EXPECT_NE(reply.error().find("region"), std::string::npos) << reply.error();
  // Arguments are checked before the game client is contacted, so a bad call costs no request.
  EXPECT_EQ(client_->requests().size(), 0u);
}

TEST_F(ChampSelectCommand, NoChampSelectAnswersNull) {
  // The client answers 404 while no session exists, and the status alone decides.
  EXPECT_EQ(call_region("la1"), app::Reply("null"));
  // A pushed fault is used up by one request, so each call below meets the status queued just
  // before it. A 500 and a 400 end in null just like the 404.
  client_->faults().push(std::string(GameClientSim::kSessionPath), Fault::http_status(500));
  EXPECT_EQ(call_region("la1"), app::Reply("null"));
  client_->faults().push(std::string(GameClientSim::kSessionPath), Fault::http_status(400));
  EXPECT_EQ(call_region("la1"), app::Reply("null"));
}

TEST_F(ChampSelectCommand, InGamePhasesAnswerTheShortStateWithoutTheSession) {
  for (const char* phase : {"InProgress", "GameStart"}) {
    client_->set_phase(phase);
    // The whole text is compared, so the member order and the `0.0` form of the number are part of
    // what is checked.
    EXPECT_EQ(
        call_region("euw1"),
        app::Reply(std::string("{\"is_active\":false,\"is_in_game\":true,\"phase\":\"") + phase +
                   "\",\"time_left\":0.0,\"my_team\":[],\"their_team\":[],\"my_bans\":[],"
                   "\"their_bans\":[]}"));
  }
  // Asserted after both phases: the phase alone gave the answer, and the session was not fetched
  // for either.
  EXPECT_TRUE(client_->requests().to(GameClientSim::kSessionPath).empty());

  // Only the exact words count.
  client_->set_phase("inprogress");
  // An unknown phase falls through to the session request. No session is set, so the client's 404
  // makes it null, and the count of one proves that the request was sent.
  EXPECT_EQ(call_region("euw1"), app::Reply("null"));
  EXPECT_EQ(client_->requests().to(GameClientSim::kSessionPath).size(), 1u);
}

TEST_F(ChampSelectCommand, AFailedPhaseRequestStillAsksForTheSession) {
  // With a session in place, an active answer can only come from going on to the session after the
  // phase request has failed.
  client_->set_session(session_json({roster_seat(2)}, {}, 2));
  const Fault faults[] = {Fault::http_status(404), Fault::http_status(503), Fault::reset(),
                          Fault::non_json_body(), Fault::truncated_body()};
  for (const auto& fault : faults) {
    client_->faults().push(std::string(GameClientSim::kPhasePath), fault);
    const json state = answer();
    EXPECT_EQ(state["is_active"], true) << static_cast<int>(fault.kind);
    EXPECT_EQ(names(state["my_team"]), std::vector<std::string>{"Vantrel"});
  }
}

TEST_F(ChampSelectCommand, SessionFailuresRejectWithTheirTexts) {
  const std::string session_path(GameClientSim::kSessionPath);
  // The session itself is valid, so the failures below come from the injected faults alone.
  client_->set_session(session_json({}, {}, 0));

  // A failing status means no session and gives null, but a good status with an unusable body is
  // rejected. Column 2 is the closing brace of `{}`, where the missing member is noticed.
  client_->faults().push(session_path, Fault::http_status(200, "{}"));
  EXPECT_EQ(call_region("la1"), std::unexpected(std::string(
                                    "Error parseando sesión de champ select: error decoding "
                                    "response body: missing field `timer` at line 1 column 2")));

  // Every attempt: the HTTP client retries once on a fresh connection when a pooled one dies.
  client_->faults().always(session_path, Fault::reset());
  auto reset = call_region("la1");
  // Cleared before the assertion, since a failed ASSERT leaves the test at once and the standing
  // fault would otherwise stay for the next part.
  client_->faults().clear();
  ASSERT_FALSE(reset.has_value());
  // Only the start is compared because the port that follows belongs to the running simulator.
  EXPECT_TRUE(reset.error().starts_with(
      "Error conectando al cliente de League: error sending request for url "
      "(https://127.0.0.1:"))
      << reset.error();

  // A reply whose body breaks off is a body that cannot be read, not a failed connection.
  client_->faults().push(session_path, Fault::truncated_body());
  auto truncated = call_region("la1");
  ASSERT_FALSE(truncated.has_value());
  EXPECT_TRUE(truncated.error().starts_with("Error parseando sesión de champ select: "))
      << truncated.error();
}

TEST_F(ChampSelectCommand, MergesBothTeamsInSeatOrderWithTheLocalPlayerMarked) {
  client_->set_session(scripted_session(false));
  const json state = answer("LA1");

  EXPECT_EQ(state["is_active"], true);
  EXPECT_EQ(state["is_in_game"], false);
  EXPECT_EQ(state["phase"], "FINALIZATION");
  // The expected lists split the roster by team in its own order. Analyses run side by side and
  // may finish in another order, so equality shows that the answer follows the seats.
  std::vector<std::string> mine, theirs;
  for (const auto& player : peers::roster()) {
    (player.my_team ? mine : theirs).push_back(player.game_name);
  }
  EXPECT_EQ(names(state["my_team"]), mine);
  EXPECT_EQ(names(state["their_team"]), theirs);
  for (const auto& player : state["my_team"]) {
    // Compares both ways: the local player must be marked, and the four teammates must not be.
    EXPECT_EQ(player["is_local_player"], player["game_name"] == peers::local_player().game_name);
  }
  for (const auto& player : state["their_team"]) EXPECT_EQ(player["is_local_player"], false);

  // Every body carries the route's upper-case name; only the local seat asks as the local player.
  const auto bodies = analysis_bodies();
  // Five seats on each team, all visible, give ten analyses.
  ASSERT_EQ(bodies.size(), 10u);
  int local = 0;
  for (const auto& body : bodies) {
    EXPECT_EQ(body["region"], "LA1");
    // Adds the flag as 0 or 1. The bodies come in no fixed order, so the test counts the local
    // ones instead of looking at one position.
    local += body["is_local"].get<bool>();
  }
  EXPECT_EQ(local, 1);

  // The last enemy let the time run out without a ban.
  EXPECT_EQ(state["my_bans"], json::array({157, 238, 200, 555, 1}));
  EXPECT_EQ(state["their_bans"], json::array({67, 84, 121, 89}));
}

TEST_F(ChampSelectCommand, HiddenEnemiesBecomePlaceholdersAfterTheAnalysedPlayers) {
  // Four enemy seats become three entries. Seats 5 and 8 are analysed and come first, seat 6
  // follows as a placeholder although it sits between them, and seat 7 disappears because it has
  // neither a player nor a champion.
  auto session = session_json(
      {roster_seat(2)},
      {roster_seat(5),
       {.cell_id = 6, .champion_id = 157, .position = "JUNGLE"},  // hidden, champion shown
       {.cell_id = 7, .champion_id = 0},                          // hidden, nothing to show
       roster_seat(8)},
      2);
  client_->set_session(session);
  const json state = answer();
  const json& theirs = state["their_team"];
  ASSERT_EQ(theirs.size(), 3u);
  EXPECT_EQ(theirs[0]["game_name"], peers::roster()[5].game_name);
  EXPECT_EQ(theirs[1]["game_name"], peers::roster()[8].game_name);
  // Pins the full placeholder: it keeps the seat's position and champion, has empty names and
  // zeroed figures, and is marked failed.
  EXPECT_EQ(
      theirs[2].dump(),
      R"({"summoner_id":"","puuid":"","game_name":"","tag_line":"","assigned_position":"JUNGLE",)"
      R"("champion_id":157,"rank":{"tier":"UNRANKED","rank":"","league_points":0,"wins":0,)"
      R"("losses":0,"win_rate":0.0},"top_champions":[],"recent_stats":{"games_analyzed":0,)"
      R"("avg_vision_per_game":0.0,"avg_damage_per_min":0.0,"avg_cs_per_min":0.0,)"
      R"("avg_kills":0.0,"avg_deaths":0.0,"avg_assists":0.0,"current_win_streak":0,)"
      R"("performance_score":0.0},"tags":[],"failed":true,"is_local_player":false,)"
      R"("matchup_history":[],"synergy_history":[],"current_champ_stats":null})");
  // Hidden seats are neither looked up nor analysed.
  EXPECT_EQ(lookup_count(), 3u);
  EXPECT_EQ(analysis_bodies().size(), 3u);
}

TEST_F(ChampSelectCommand, RankedStyleHiddenEnemiesGetOnePlaceholderPerShownChampion) {
  client_->set_session(scripted_session(true));
  const json state = answer();
  // All five enemies are hidden but show a champion, so none is dropped and the team keeps its
  // full size.
  ASSERT_EQ(state["their_team"].size(), 5u);
  for (const auto& player : state["their_team"]) {
    EXPECT_EQ(player["failed"], true);
    EXPECT_EQ(player["rank"]["tier"], "UNRANKED");
    EXPECT_GT(player["champion_id"].get<std::int64_t>(), 0);
  }
}

TEST_F(ChampSelectCommand, AnAnalysedHiddenEnemyGetsNoSecondPlaceholder) {
  // The client hides the summoner id but gives the puuid: the seat is analysed through it.
  client_->set_session(session_json(
      {roster_seat(2)}, {{.cell_id = 6, .champion_id = 157, .puuid = "hidden-puuid"}}, 2));
  const json state = answer();
  ASSERT_EQ(state["their_team"].size(), 1u);
  EXPECT_EQ(state["their_team"][0]["puuid"], "hidden-puuid");
  // An analysed seat carries its id as text, here "0", while a placeholder carries "". This shows
  // that the one entry is the analysed one.
  EXPECT_EQ(state["their_team"][0]["summoner_id"], "0");
}

TEST_F(ChampSelectCommand, BansFollowTheActionsWhateverTheirCompletion) {
  using Doc = nlohmann::json;
  // Traced through: 238 goes to the allies, and the enemy 157 counts although not completed.
  // Champion 0, the type "Ban" and the pick are dropped, and the empty group is harmless. In the
  // last group 157 counts again, since duplicates are kept, and -5 is dropped. That leaves [238]
  // and [157, 157].
  const Doc actions = Doc::array(
      {Doc::array(
           {{{"type", "ban"}, {"championId", 238}, {"isAllyAction", true}, {"completed", true}},
            {{"type", "ban"}, {"championId", 157}, {"isAllyAction", false}, {"completed", false}},
            {{"type", "ban"}, {"championId", 0}, {"isAllyAction", true}},
            {{"type", "Ban"}, {"championId", 12}, {"isAllyAction", true}},
            {{"type", "pick"}, {"championId", 99}, {"isAllyAction", false}}}),
       Doc::array(),
       Doc::array({{{"type", "ban"}, {"championId", 157}, {"isAllyAction", false}},
                   {{"type", "ban"}, {"championId", -5}, {"isAllyAction", false}}})});
  client_->set_session(session_json({}, {}, 0, actions));
  const json state = answer();
  EXPECT_EQ(state["my_bans"], json::array({238}));
  EXPECT_EQ(state["their_bans"], json::array({157, 157}));
  EXPECT_EQ(state["my_team"], json::array());
  // The time left is passed on in the client's milliseconds, without scaling.
  EXPECT_EQ(state["time_left"], 30000.0);
  EXPECT_EQ(state["phase"], "BAN_PICK");
}

TEST_F(ChampSelectCommand, TheLocalCellDefaultsToZero) {
  auto session = session_json({roster_seat(0), roster_seat(1)}, {}, 0);
  // session_json writes this member for any session, so it is removed by hand. Its absence reads
  // as cell 0, which makes the first seat the local one.
  session.erase("localPlayerCellId");
  client_->set_session(session);
  const json state = answer();
  ASSERT_EQ(state["my_team"].size(), 2u);
  EXPECT_EQ(state["my_team"][0]["is_local_player"], true);
  EXPECT_EQ(state["my_team"][1]["is_local_player"], false);
}

}  // namespace
}  // namespace qm::champ_select::testing
