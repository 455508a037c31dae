// get_in_game_data end to end against the simulated live-game interface over TLS.
#include "in_game/in_game_command.hpp"

#include "command_harness.hpp"
#include "json/value.hpp"
#include "peers/live_game_sim.hpp"
#include "peers/test_ca.hpp"
#include "support/time_scale.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace qm::in_game {
namespace {

using testing_support::CommandHarness;
using testing_support::LogCapture;
using testing_support::TempDir;

// Runs the command against a simulated game. SetUp makes the certificate authority, start_game
// starts the simulator with it and install registers the command with the simulator's address, so
// a test calls start_game before it asks for data or counts fetches.
class InGameCommand : public testing::Test {
 protected:
  // A failed ASSERT here makes GoogleTest skip the test body, so tests can use ca_ without
  // checking it.
  void SetUp() override {
    auto ca = peers::TestCa::create(dir_.path() / "ca");
    ASSERT_TRUE(ca) << ca.error();
    ca_.emplace(std::move(*ca));
  }

  void start_game(peers::LiveGameSim::Options options = {},
                  std::optional<std::chrono::milliseconds> deadline = std::nullopt) {
    game_ = std::make_unique<peers::LiveGameSim>(*ca_, options);
    auto started = game_->start();
    ASSERT_TRUE(started) << started.error();
    // The sharing tests rely on this starting value: an answer showing 900 was fetched before they
    // move the game on to 930.
    game_->set_game_time(900.0);
    // A first pause of 20 ms keeps the tests that run through all the retries short.
    install(game_->base_url(), std::chrono::milliseconds(20), deadline);
  }

  // The client keeps the program's own deadlines, stretched by the time scale (a loaded machine
  // may take a while to build a large answer); a case about a peer that stalls sets a short one.
  void install(std::string base_url,
               std::chrono::milliseconds first_pause = std::chrono::milliseconds(20),
               std::optional<std::chrono::milliseconds> deadline = std::nullopt) {
    app::Endpoints endpoints;
    endpoints.live_game_base_url = std::move(base_url);
    endpoints.game_client_root_pem = ca_->cert_pem();
    LiveGameRetry retry;
    retry.first_pause = first_pause;
    retry.client_options = net::local_client_options(ca_->cert_pem());
    auto& options = *retry.client_options;
    // A given deadline replaces both timeouts as it stands, without the time scale; otherwise each
    // of the client's own timeouts is stretched.
    options.connect_timeout =
        deadline ? *deadline : testing_support::scaled(*options.connect_timeout);
    options.total_timeout = deadline ? *deadline : testing_support::scaled(*options.total_timeout);
    // The command reads its time from now_, which moves only when a test moves it, so whether two
    // calls share a fetch does not depend on how fast the machine runs. The lambda holds the
    // fixture's address, so the fixture has to outlive its use.
    retry.clock = [this] { return now_; };
    add_in_game_commands(harness_.table(), harness_.runtime().executor(), endpoints, retry);
  }

  // Each call is a poll of a period of its own unless a test asks within one period.
  app::Reply call() {
    // Moving on by exactly one share period is enough for a new fetch, because the end of the
    // period is already outside it.
    now_ += LiveGameRetry{}.share_period;
    return ask();
  }
  // Leaves the clock alone, so the answer may come from an earlier fetch. The dereference takes
  // the reply out of the harness's own result.
  app::Reply ask() { return *harness_.call("get_in_game_data", R"({"region":"la1"})"); }
  // Counts what reached the simulator, not how often the command was called; the difference
  // between the two is what shows sharing.
  std::size_t fetches() const { return game_->requests().to("/liveclientdata/allgamedata").size(); }

  // Members are destroyed in reverse order: the harness goes before the simulator it calls, and
  // the folder goes last, after the authority created in it.
  TempDir dir_;
  std::optional<peers::TestCa> ca_;
  std::unique_ptr<peers::LiveGameSim> game_;
  CommandHarness harness_;
  std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
};

TEST_F(InGameCommand, AnswersTheViewOfARunningGame) {
  start_game();
  auto reply = call();
  ASSERT_TRUE(reply) << reply.error();
  auto view = json::parse_value_body(*reply);
  ASSERT_TRUE(view) << view.error();
  ASSERT_EQ((*view)["players"].size(), 10u);
  EXPECT_EQ((*view)["game_mode"], "CLASSIC");
  EXPECT_EQ((*view)["game_time"], 900.0);
  EXPECT_FALSE((*view)["active_player_name"].get<std::string>().empty());
  // Every kill names champions the players hold.
  std::set<std::string> champions;
  for (const auto& p : (*view)["players"]) champions.insert(p["champion_name"].get<std::string>());
  int kills = 0;
  for (const auto& e : (*view)["events"]) {
    // Other events may have no killer, so only kills are held to the champion checks.
    if (e["event_name"] != "ChampionKill") continue;
    ++kills;
    ASSERT_TRUE(e["killer_champion"].is_string()) << e.dump();
    EXPECT_TRUE(champions.contains(e["killer_champion"].get<std::string>()));
    // Assisters and their champions are parallel lists, so the sizes must agree even when a name
    // finds no champion.
    EXPECT_EQ(e["assister_champions"].size(), e["assisters"].size());
  }
  // Without this, a document with no kills would pass with nothing checked in the loop.
  EXPECT_GT(kills, 0);
}

TEST_F(InGameCommand, SpectatorAndOldClientDocumentsRead) {
  start_game();
  game_->set_mode(peers::LiveGameSim::Mode::spectator);
  auto spectator = call();
  ASSERT_TRUE(spectator) << spectator.error();
  // Searches the raw reply, so the field has to be present with an empty string rather than left
  // out or null.
  EXPECT_NE(spectator->find(R"("active_player_name":"")"), std::string::npos);
  game_->set_mode(peers::LiveGameSim::Mode::old_client);
  // call() first moves the clock by a full period; with ask() the spectator answer would still be
  // shared and the new mode would not show.
  auto old_client = call();
  ASSERT_TRUE(old_client) << old_client.error();
  auto view = json::parse_value_body(*old_client);
  // A '#' would mean that the name carries a tag, which the old client's document is expected not
  // to give.
  EXPECT_EQ((*view)["players"][0]["summoner_name"].get<std::string>().find('#'), std::string::npos);
}

TEST_F(InGameCommand, NoGameRetriesThreeTimesThenFails) {
  LogCapture logs;
  start_game();
  // The address is copied while the simulator runs, since the expected log lines need it after the
  // stop.
  const std::string base = game_->base_url();
  game_->stop();
  auto reply = call();
  ASSERT_FALSE(reply);
  const auto lines = logs.lines();
  // One line per attempt, and lines[2] below needs all three to exist.
  ASSERT_EQ(lines.size(), 3u);
  const std::string prefix = "[in_game] Error conectando al puerto 2999 (intento ";
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(lines[i].starts_with(prefix + std::to_string(i + 1) +
                                     "/3): error sending request for url (" + base +
                                     "/liveclientdata/allgamedata): "))
        << lines[i];
  }
  // The first "): " in the line is the one that ends "(intento 3/3): ", and skipping its 3
  // characters leaves the text from "error sending request" on. The reply therefore carries the
  // last attempt's error behind its own prefix.
  EXPECT_EQ(reply.error(), "Partida no activa: " + lines[2].substr(lines[2].find("): ") + 3));
}

// Three attempts, 200 ms and then 400 ms apart (pauses only ever stretch, so they are checked
// as lower bounds).
TEST_F(InGameCommand, AttemptsPauseTwoHundredThenFourHundredMilliseconds) {
  // The other tests run with shortened pauses, so the program's default values are pinned here.
  EXPECT_EQ(LiveGameRetry{}.attempts, 3);
  EXPECT_EQ(LiveGameRetry{}.first_pause, std::chrono::milliseconds(200));
  LogCapture logs;
  start_game();
  // Registers the command a second time, now with the default first pause in place of the 20 ms
  // that start_game passed.
  install(game_->base_url(), LiveGameRetry{}.first_pause);
  // Every request is reset, so each attempt fails and both pauses take place.
  game_->faults().always(std::string(peers::LiveGameSim::kPath), peers::Fault::reset());
  auto reply = call();
  ASSERT_FALSE(reply);
  const auto seen = game_->requests().to(std::string(peers::LiveGameSim::kPath));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_GE(seen[1].received_at - seen[0].received_at, std::chrono::milliseconds(200));
  // The second pause is twice the first: 200 ms, then 400 ms.
  EXPECT_GE(seen[2].received_at - seen[1].received_at, std::chrono::milliseconds(400));
}

TEST_F(InGameCommand, ASecondAttemptCanSucceed) {
  LogCapture logs;
  start_game();
  // Unlike always(), push() queues a single fault: the first attempt is reset and the second gets
  // the normal answer.
  game_->faults().push(std::string(peers::LiveGameSim::kPath), peers::Fault::reset());
  auto reply = call();
  EXPECT_TRUE(reply) << reply.error();
  // Only the failed attempt writes a line; the successful one adds none.
  EXPECT_EQ(logs.lines().size(), 1u);
}

// One way for the game's interface to fail, with the start of the expected error and the number of
// requests that must reach the simulator. A deadline, where given, replaces both client timeouts.
struct FailureCase {
  peers::Fault fault;
  // Only a prefix is compared, because some messages go on with details such as the address.
  const char* want_prefix;
  std::size_t requests;
  std::optional<std::chrono::milliseconds> deadline = std::nullopt;
};

class InGameFailures : public InGameCommand, public testing::WithParamInterface<FailureCase> {};

TEST_P(InGameFailures, ResponsesAreNotRetried) {
  LogCapture logs;
  start_game({}, GetParam().deadline);
  game_->faults().always(std::string(peers::LiveGameSim::kPath), GetParam().fault);
  auto reply = call();
  ASSERT_FALSE(reply);
  EXPECT_TRUE(reply.error().starts_with(GetParam().want_prefix)) << reply.error();
  std::string logged;
  for (const auto& line : logs.lines()) logged += line + "\n";
  // The captured log lines are printed on a mismatch, since they show which attempts were made.
  EXPECT_EQ(game_->meters().requests(peers::LiveGameSim::kPath), GetParam().requests) << logged;
}

// A status or an unusable body is still a response, so those rows expect one request. The stall
// lasts 3000 ms against a deadline of 500 ms, so no answer comes in time; that counts as a
// connection failure and is tried 3 times. Column 58 in the missing-field row is the document's
// last closing brace, where the absence of gameData becomes certain. The huge body is 40 << 20 =
// 41943040 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, InGameFailures,
    testing::Values(
        FailureCase{peers::Fault::http_status(404), "Partida no activa (HTTP 404)", 1},
        FailureCase{peers::Fault::http_status(503), "Partida no activa (HTTP 503)", 1},
        FailureCase{peers::Fault::non_json_body(),
                    "Error parseando datos de partida: error decoding response body: expected "
                    "value at line 1 column 1",
                    1},
        FailureCase{peers::Fault::empty_ok(),
                    "Error parseando datos de partida: error decoding response body: EOF while "
                    "parsing a value at line 1 column 0",
                    1},
        FailureCase{peers::Fault::http_status(
                        200, R"({"activePlayer":{},"allPlayers":[],"events":{"Events":[]}})"),
                    "Error parseando datos de partida: error decoding response body: missing field "
                    "`gameData` at line 1 column 58",
                    1},
        FailureCase{peers::Fault::truncated_body(), "Error parseando datos de partida: ", 1},
        // A body over the cap is a response that arrived: not a connection error to retry.
        FailureCase{peers::Fault::huge_body(std::size_t{40} << 20),
                    "Error parseando datos de partida: response body too large for url (", 1},
        FailureCase{peers::Fault::stall(std::chrono::milliseconds(3000)), "Partida no activa: ", 3,
                    std::chrono::milliseconds(500)}));

TEST_F(InGameCommand, ExpiredLeafIsAcceptedForeignOneIsNot) {
  peers::LiveGameSim::Options expired;
  // This leaf comes from the authority the client is given as its root, so the expired date is the
  // only thing out of order, and that is tolerated.
  expired.leaf = ca_->issue_expired().value();
  start_game(expired);
  EXPECT_TRUE(call());

  TempDir other_dir;
  auto other = peers::TestCa::create(other_dir.path());
  ASSERT_TRUE(other);
  peers::LiveGameSim::Options foreign;
  // This leaf is current but issued by another authority, so it does not chain to the root
  // configured below.
  foreign.leaf = other->issue_loopback().value();
  peers::LiveGameSim impostor(*ca_, foreign);
  ASSERT_TRUE(impostor.start());
  // A second harness keeps this command and its shared answer apart from the fixture's, which has
  // just fetched successfully.
  CommandHarness h2;
  app::Endpoints endpoints;
  endpoints.live_game_base_url = impostor.base_url();
  endpoints.game_client_root_pem = ca_->cert_pem();
  LiveGameRetry retry;
  retry.first_pause = std::chrono::milliseconds(1);
  add_in_game_commands(h2.table(), h2.runtime().executor(), endpoints, retry);
  LogCapture logs;
  auto reply = *h2.call("get_in_game_data", R"({"region":"la1"})");
  ASSERT_FALSE(reply);
  // The refused certificate is reported with the prefix of a connection failure, not with that of
  // an HTTP status or a body that cannot be read.
  EXPECT_TRUE(reply.error().starts_with("Partida no activa: ")) << reply.error();
}

TEST_F(InGameCommand, PollingReusesOneConnection) {
  start_game();
  // Each call() starts a new period, so these are five real fetches and not one shared answer; a
  // single handshake then means that the connection was kept open.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(call());
  EXPECT_EQ(game_->meters().handshakes_accepted(), 1u);
}

struct SharedCase {
  const char* name;
  std::chrono::milliseconds later;  // after the first caller's fetch started
  bool shared;
};

class InGameShared : public InGameCommand, public testing::WithParamInterface<SharedCase> {};

// The main window and the overlay poll on their own, each every 2 s; a call soon after a fetch
// gets its answer, and the game moving on meanwhile shows from the next fetch on.
TEST_P(InGameShared, OneFetchPerPeriodForBothWindows) {
  start_game();
  // Counting from here keeps earlier requests out of the differences below.
  const auto before = fetches();
  auto main_window = ask();
  ASSERT_TRUE(main_window) << main_window.error();
  // The changed game time tells the answers apart: 900 comes from the first fetch, 930 from a
  // second one.
  game_->set_game_time(930.0);
  now_ += GetParam().later;
  auto overlay = ask();
  ASSERT_TRUE(overlay) << overlay.error();
  auto seen = json::parse_value_body(*overlay);
  ASSERT_TRUE(seen) << seen.error();
  if (GetParam().shared) {
    // A shared answer is the same text, not merely an equal view.
    EXPECT_EQ(*overlay, *main_window);
    EXPECT_EQ((*seen)["game_time"], 900.0);
    EXPECT_EQ(fetches() - before, 1u);
  } else {
    EXPECT_EQ((*seen)["game_time"], 930.0);
    EXPECT_EQ(fetches() - before, 2u);
  }
}

// The period runs from the start of a fetch and excludes its end: 1499 ms later the answer is
// shared, 1500 ms later it is not. It is shorter than the 2000 ms between one window's polls, so a
// window does not get its own previous answer again.
INSTANTIATE_TEST_SUITE_P(
    Periods, InGameShared,
    testing::Values(SharedCase{"SameMoment", std::chrono::milliseconds(0), true},
                    SharedCase{"HalfAPollLater", std::chrono::milliseconds(1000), true},
                    SharedCase{"LastSharedMoment", std::chrono::milliseconds(1499), true},
                    SharedCase{"ThreeQuartersOfAPollLater", std::chrono::milliseconds(1500), false},
                    SharedCase{"TheSameWindowsNextPoll", std::chrono::milliseconds(2000), false},
                    SharedCase{"MuchLater", std::chrono::milliseconds(9000), false}),
    [](const auto& period) { return std::string(period.param.name); });

TEST_F(InGameCommand, AFailedFetchIsSharedWithinItsPeriodToo) {
  start_game();
  game_->faults().always(std::string(peers::LiveGameSim::kPath), peers::Fault::http_status(503));
  const auto before = fetches();
  auto first = ask();
  auto second = ask();
  ASSERT_FALSE(first);
  // The error text is shared like a good answer. A 503 is not retried, so one fetch is exactly one
  // request here.
  EXPECT_EQ(second, first);
  EXPECT_EQ(fetches() - before, 1u);
}

}  // namespace
}  // namespace qm::in_game
