/*
 * Plays one whole cycle against real simulator instances and checks it from two sides: the session
 * fetched over HTTP at each point in time, and the phase events pushed over a WebSocket. The
 * script's time is passed in by hand, so the test moves through the cycle without waiting for it.
 * The events pile up on the socket meanwhile and are compared as one sequence at the end.
 */
#include "peers/scripted_match.hpp"

#include <gtest/gtest.h>

#include <set>

#include "peers/game_client_sim.hpp"
#include "peers/live_game_sim.hpp"
#include "peers/roster.hpp"
#include "peers/test_client.hpp"
#include "peers/test_support.hpp"
#include "support/time_scale.hpp"

namespace qm::peers {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

TEST(ScriptedMatch, PlaysLobbyChampSelectGameAndBackToLobby) {
  testing::TempFolder folder;
  auto ca = TestCa::create(folder.path());
  ASSERT_TRUE(ca) << ca.error();
  GameClientSim client(*ca, {});
  LiveGameSim live(*ca, {.duration = 900.0});
  ASSERT_TRUE(client.start());
  auto ws = testing::WsClient::connect(client.port(), ca->cert_pem(), client.authorization());
  ASSERT_TRUE(ws) << ws.error();
  ASSERT_TRUE((*ws)->send_text(R"([5,"OnJsonApiEvent_lol-gameflow_v1_gameflow-phase"])"));
  // The subscription has to be in place before the script starts, or the first "Lobby" event could
  // be missed.
  ASSERT_TRUE(client.wait_for_subscriptions(1, qm::testing_support::scaled(5s)));

  ScriptedMatch script(client, live, {.game_speed = 100.0});
  const double start = script.game_start_seconds();
  std::set<int> local_hovers;
  json last_session;
  // Half-second steps sample the session often enough to see a hover between two changes. The loop
  // ends before the start time, so the game has not begun when it exits.
  for (double t = 0; t < start; t += 0.5) {
    ASSERT_TRUE(script.advance_to(t));
    auto fetched = testing::fetch({.port = client.port(),
                                   .target = std::string(GameClientSim::kSessionPath),
                                   .ca_pem = ca->cert_pem(),
                                   .authorization = client.authorization()});
    ASSERT_TRUE(fetched);
    // Before champion select there is no session to read.
    if (fetched->status != 200) continue;
    last_session = json::parse(fetched->body);
    local_hovers.insert(last_session["myTeam"][2]["championId"].get<int>());
  }
  EXPECT_EQ(client.phase(), "ChampSelect");
  EXPECT_FALSE(live.running());
  EXPECT_EQ(last_session["timer"]["phase"], "FINALIZATION");
  EXPECT_EQ(last_session["localPlayerCellId"], local_player().cell_id);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(last_session["myTeam"][i]["championId"], roster()[i].champion_id);
    EXPECT_EQ(last_session["theirTeam"][i]["championId"], roster()[i + 5].champion_id);
  }
  // The local player hovered another champion before locking the final one.
  EXPECT_TRUE(local_hovers.contains(99));
  EXPECT_TRUE(local_hovers.contains(local_player().champion_id));

  // Six script seconds at speed 100 put the game clock at 600, and "InProgress" was due at 5.
  ASSERT_TRUE(script.advance_to(start + 6));
  EXPECT_EQ(client.phase(), "InProgress");
  ASSERT_TRUE(live.running());
  EXPECT_DOUBLE_EQ(live.game_time(), 600.0);
  auto in_game = testing::fetch({.port = client.port(),
                                 .target = std::string(GameClientSim::kSessionPath),
                                 .ca_pem = ca->cert_pem(),
                                 .authorization = client.authorization()});
  EXPECT_EQ(in_game->status, 404u);

  // The 900-second game lasts 9 script seconds at this speed, and the last step comes 10 after its
  // end.
  ASSERT_TRUE(script.advance_to(start + 9.0 + 10.0));
  EXPECT_EQ(client.phase(), "EndOfGame");
  EXPECT_FALSE(live.running());
  // Just past the end of the cycle the cursor has wrapped, so the first step applies again.
  ASSERT_TRUE(script.advance_to(script.cycle_seconds() + 0.1));
  EXPECT_EQ(client.phase(), "Lobby");

  std::vector<std::string> phases;
  // The number of frames is not assumed: reading stops once 200 ms pass without one, so a surplus
  // event would show up in the comparison.
  for (;;) {
    auto frame = (*ws)->read_text(200ms);
    if (!frame) break;
    phases.push_back(json::parse(*frame)[2]["data"]);
  }
  EXPECT_EQ(phases, (std::vector<std::string>{"Lobby", "Matchmaking", "ReadyCheck", "ChampSelect",
                                              "GameStart", "InProgress", "WaitingForStats",
                                              "PreEndOfGame", "EndOfGame", "Lobby"}));
}

}  // namespace
}  // namespace qm::peers
