/*
 * Drives the simulated game client from outside, over TLS with a throwaway certificate authority,
 * as a real consumer would. Each test gets its own running simulator from the fixture, sends
 * requests or opens an event socket against its port, and compares what comes back with the
 * simulator's own accessors. Socket tests subscribe first and change state afterwards, because an
 * event for a topic without a subscriber is not sent. Where the simulator's counters may lag
 * behind the client, the tests poll instead of checking once.
 */
#include "peers/game_client_sim.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "peers/roster.hpp"
#include "peers/test_client.hpp"
#include "peers/test_support.hpp"
#include "support/time_scale.hpp"

namespace qm::peers {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::TempFolder;

// A successful read yields an empty string, so comparing with "timeout" or "closed" also fails
// when text arrived unexpectedly.
std::string error_of(const std::expected<std::string, std::string>& read) {
  return read ? std::string() : read.error();
}

class GameClientSimTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so tests use sim_ and ca_ without
  // null checks.
  void SetUp() override {
    auto made = TestCa::create(folder_.path() / "certs");
    ASSERT_TRUE(made) << made.error();
    ca_ = std::make_unique<TestCa>(*made);
    sim_ = std::make_unique<GameClientSim>(
        *ca_, GameClientSim::Options{.lockfile_folder = folder_.path() / "client"});
    ASSERT_TRUE(sim_->start());
  }

  // Passing std::nullopt as auth leaves the request's authorization unset, which is how the 401
  // case is produced.
  std::expected<testing::Fetched, std::string> call(std::string target,
                                                    std::optional<std::string> auth,
                                                    std::string method = "GET",
                                                    std::string body = {}) {
    return testing::fetch({.port = sim_->port(),
                           .method = std::move(method),
                           .target = std::move(target),
                           .body = std::move(body),
                           .ca_pem = ca_->cert_pem(),
                           .authorization = std::move(auth)});
  }

  json get_json(std::string target) {
    auto fetched = call(std::move(target), sim_->authorization());
    // ASSERT macros need a void function, so the failure is recorded with EXPECT and the early
    // return keeps the empty result from being dereferenced. The caller then sees a JSON null.
    EXPECT_TRUE(fetched) << fetched.error();
    if (!fetched) return nullptr;
    return json::parse(fetched->body);
  }

  std::unique_ptr<testing::WsClient> subscribed_socket() {
    auto ws = testing::WsClient::connect(sim_->port(), ca_->cert_pem(), sim_->authorization());
    EXPECT_TRUE(ws) << ws.error();
    if (!ws) return nullptr;
    EXPECT_TRUE((*ws)->send_text(R"([5,"OnJsonApiEvent_lol-gameflow_v1_gameflow-phase"])"));
    EXPECT_TRUE((*ws)->send_text(R"([5,"OnJsonApiEvent_lol-champ-select_v1_session"])"));
    // Sending only queues the subscriptions from the test's point of view. Without this wait a
    // set_phase right after the return could run before the topic is recorded, and its event would
    // be lost.
    EXPECT_TRUE(sim_->wait_for_subscriptions(2, qm::testing_support::scaled(5s)));
    return std::move(*ws);
  }

  // Members are destroyed in reverse order, so the simulator goes first and the folder holding its
  // lockfile and certificates goes last.
  TempFolder folder_;
  std::unique_ptr<TestCa> ca_;
  std::unique_ptr<GameClientSim> sim_;
};

TEST_F(GameClientSimTest, WritesTheLockfileWhileRunning) {
  std::stringstream text;
  {
    // Closed before the client stops: Windows removes no file that a reader holds open.
    std::ifstream in(sim_->lockfile_path());
    // A missing or empty lockfile leaves the text empty, which gives zero parts and stops at the
    // size assertion before anything is indexed.
    text << in.rdbuf();
  }
  std::vector<std::string> parts;
  std::stringstream split(text.str());
  // Splitting only on colons keeps a trailing newline in the last part, so the comparison with
  // "https" also proves that nothing follows the protocol.
  for (std::string part; std::getline(split, part, ':');) parts.push_back(part);
  ASSERT_EQ(parts.size(), 5u) << text.str();
  EXPECT_EQ(parts[0], "LeagueClient");
  EXPECT_EQ(parts[2], std::to_string(sim_->port()));
  EXPECT_EQ(parts[3], sim_->password());
  EXPECT_EQ(parts[4], "https");
  sim_->stop();
  EXPECT_FALSE(std::filesystem::exists(sim_->lockfile_path()));
}

TEST_F(GameClientSimTest, RestWantsTheClientsBasicAuthentication) {
  EXPECT_EQ(call(std::string(GameClientSim::kPhasePath), std::nullopt)->status, 401u);
  // The right scheme with other credentials must be refused just like a missing header.
  EXPECT_EQ(call(std::string(GameClientSim::kPhasePath), "Basic cmlvdDp3cm9uZw==")->status, 401u);
  auto phase = call(std::string(GameClientSim::kPhasePath), sim_->authorization());
  ASSERT_TRUE(phase);
  EXPECT_EQ(phase->status, 200u);
  // The phase is a JSON string, so the quotes belong to the body.
  EXPECT_EQ(phase->body, "\"None\"");
  EXPECT_EQ(sim_->authorization().substr(0, 6), "Basic ");
}

TEST_F(GameClientSimTest, ServesSessionSummonersRunePagesAndApiDescription) {
  // No session has been set yet, and that shows as 404 rather than an empty object.
  EXPECT_EQ(call(std::string(GameClientSim::kSessionPath), sim_->authorization())->status, 404u);
  sim_->set_session({{"timer", {{"phase", "BAN_PICK"}}}, {"myTeam", json::array()}});
  EXPECT_EQ(get_json(std::string(GameClientSim::kSessionPath))["timer"]["phase"], "BAN_PICK");

  const RosterPlayer& player = roster()[4];
  const json summoner =
      get_json("/lol-summoner/v1/summoners/" + std::to_string(player.summoner_id));
  EXPECT_EQ(summoner["gameName"], player.game_name);
  EXPECT_EQ(summoner["tagLine"], player.tag_line);
  EXPECT_EQ(summoner["puuid"], player.puuid);
  EXPECT_EQ(summoner["summonerId"], player.summoner_id);
  EXPECT_EQ(call("/lol-summoner/v1/summoners/12345", sim_->authorization())->status, 404u);

  const json pages = get_json(std::string(GameClientSim::kRunePagesPath));
  ASSERT_GT(pages.size(), 5u);
  EXPECT_FALSE(pages[0]["isEditable"].get<bool>());
  const auto editable =
      std::ranges::find_if(pages, [](const json& p) { return p["isEditable"] == true; });
  ASSERT_NE(editable, pages.end());
  const std::string page_path =
      "/lol-perks/v1/pages/" + std::to_string((*editable)["id"].get<std::int64_t>());
  // The serialized text of this object is compared with the recorded request below, so each use
  // must dump the same unchanged value.
  const json update = {{"isEditable", true},
                       {"name", "Quillmere — Ahri"},
                       {"primaryStyleId", 8100},
                       {"selectedPerkIds", {8112, 8139, 8140, 8135, 8226, 8210, 5008, 5008, 5011}},
                       {"subStyleId", 8200}};
  auto put = call(page_path, sim_->authorization(), "PUT", update.dump());
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 201u);
  // The position found in the fetched list is reused here, which relies on rune_pages() keeping
  // the order that the route served.
  EXPECT_EQ(sim_->rune_pages()[std::distance(pages.begin(), editable)]["name"], "Quillmere — Ahri");
  const std::string fixed_page =
      "/lol-perks/v1/pages/" + std::to_string(pages[0]["id"].get<std::int64_t>());
  // The same body that was accepted above is sent to a page that is not editable, so the 400 comes
  // from the page and not from the content.
  EXPECT_EQ(call(fixed_page, sim_->authorization(), "PUT", update.dump())->status, 400u);
  // Only the PUT has gone to this path, hence index 0.
  EXPECT_EQ(sim_->requests().to(page_path).at(0).body, update.dump());

  const json described = get_json(std::string(GameClientSim::kApiDescriptionPath));
  EXPECT_TRUE(described["paths"].contains("/lol-perks/v1/pages"));
}

TEST_F(GameClientSimTest, MetersLookupsInFlightPerTeam) {
  // Held long enough that all five overlap even on a busy machine.
  sim_->set_latency(GameClientSim::kSummonerRoute, 1500ms);
  std::vector<std::thread> lookups;
  for (std::size_t index : {0, 1, 2, 5, 6}) {
    // The index is captured by value because the loop variable moves on while the threads are
    // still running.
    lookups.emplace_back([this, index] {
      (void)call("/lol-summoner/v1/summoners/" + std::to_string(roster()[index].summoner_id),
                 sim_->authorization());
    });
  }
  // This has to run before the joins, since a joined lookup is no longer in flight. It must stay
  // an EXPECT: returning early would destroy joinable threads and terminate the process.
  EXPECT_TRUE(testing::eventually(
      [&] { return sim_->meters().in_flight(GameClientSim::kSummonerRoute) == 5; }));
  for (auto& t : lookups) t.join();
  // Roster indexes 0, 1 and 2 count for one team and 5 and 6 for the other, so the peaks are 3 and
  // 2, and 5 for the whole route.
  EXPECT_EQ(sim_->meters().peak_in_flight(GameClientSim::kLookupMyTeam), 3);
  EXPECT_EQ(sim_->meters().peak_in_flight(GameClientSim::kLookupTheirTeam), 2);
  EXPECT_EQ(sim_->meters().peak_in_flight(GameClientSim::kSummonerRoute), 5);
  EXPECT_TRUE(testing::eventually(
      [&] { return sim_->meters().in_flight(GameClientSim::kSummonerRoute) == 0; }));
}

TEST_F(GameClientSimTest, EventSocketRecordsSubscriptionsAndPushesEvents) {
  EXPECT_FALSE(testing::WsClient::connect(sim_->port(), ca_->cert_pem(), std::nullopt));
  auto ws = subscribed_socket();
  ASSERT_TRUE(ws);
  EXPECT_EQ(ws->negotiated_protocol(), "wamp");
  EXPECT_EQ(sim_->subscriptions(),
            (std::vector<std::string>{std::string(GameClientSim::kPhaseTopic),
                                      std::string(GameClientSim::kSessionTopic)}));

  sim_->set_phase("ChampSelect");
  auto phase = ws->read_text(5s);
  ASSERT_TRUE(phase) << phase.error();
  // Both sides are parsed so that key order and spacing in the frame do not matter.
  EXPECT_EQ(
      json::parse(*phase),
      json::parse(
          R"([8,"OnJsonApiEvent_lol-gameflow_v1_gameflow-phase",)"
          R"({"data":"ChampSelect","eventType":"Update","uri":"/lol-gameflow/v1/gameflow-phase"}])"));
  sim_->end_session();
  auto ended = ws->read_text(5s);
  ASSERT_TRUE(ended);
  EXPECT_EQ(json::parse(*ended)[2]["eventType"], "Delete");

  // Topics nobody subscribed to are not sent; raw frames go to every socket.
  sim_->push_event("OnJsonApiEvent_lol-lobby_v2_lobby", {{"data", nullptr}});
  // Sent after the unsubscribed event on purpose: if that event had gone out, the next read would
  // return it instead of this frame, so no timeout is needed to prove its absence.
  sim_->push_raw("[8.0,\"x\",{}]");
  EXPECT_EQ(ws->read_text(5s).value_or(""), "[8.0,\"x\",{}]");
}

TEST_F(GameClientSimTest, EventSocketAnswersPingsUntilSilent) {
  auto ws = subscribed_socket();
  ASSERT_TRUE(ws);
  ASSERT_TRUE(ws->ping("abc"));
  (void)ws->read_text(300ms);
  // The discarded read above gives the pong time to arrive.
  EXPECT_EQ(ws->pongs(), std::vector<std::string>{"abc"});
  EXPECT_TRUE(testing::eventually([&] { return sim_->pings_received() == 1; }));

  // Silence keeps the connection open but stops both pongs and events, so the read below ends in a
  // timeout and the pong count stays at 1.
  sim_->go_silent();
  ASSERT_TRUE(ws->ping("def"));
  sim_->set_phase("Lobby");
  EXPECT_EQ(error_of(ws->read_text(500ms)), "timeout");
  EXPECT_EQ(ws->pongs().size(), 1u);
  EXPECT_EQ(sim_->open_sockets(), 1u);
  sim_->reset_sockets();
  EXPECT_FALSE(ws->read_text(5s));
}

TEST_F(GameClientSimTest, EventSocketCanBeClosedOrReset) {
  auto closed = subscribed_socket();
  ASSERT_TRUE(closed);
  sim_->close_sockets();
  EXPECT_EQ(error_of(closed->read_text(5s)), "closed");

  auto reset = subscribed_socket();
  ASSERT_TRUE(reset);
  // The socket closed earlier must drop out of the count first, so that the reset acts on the new
  // one alone.
  ASSERT_TRUE(testing::eventually([&] { return sim_->open_sockets() == 1; }));
  sim_->reset_sockets();
  auto after = reset->read_text(5s);
  ASSERT_FALSE(after);
  // A reset must be distinguishable from an orderly close and from mere silence.
  EXPECT_NE(after.error(), "closed");
  EXPECT_NE(after.error(), "timeout");
}

}  // namespace
}  // namespace qm::peers
