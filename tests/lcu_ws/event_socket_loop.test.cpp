/*
 * Runs the watcher that looks for the game client, holds a session with it and, after each failure
 * or end, reports, waits and tries again. GameClientSim plays the client, an EventRecorder takes
 * the page events, and SteppedPause stands in for the waits: the watcher stays in a wait until the
 * test releases it. A test therefore moves pass by pass, waiting for the nth wait, checking
 * events, logs and wait lengths, then releasing. When a test ends, the captured log is also
 * searched for the passwords used.
 */
#include "lcu_ws/event_socket_loop.hpp"

#include "app/runtime.hpp"
#include "command_harness.hpp"
#include "lcu/game_client_finder.hpp"
#include "lcu_ws/basic_authorization.hpp"
#include "peers/game_client_sim.hpp"
#include "watcher_support.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string_view>

namespace qm::lcu_ws {
namespace {

using namespace std::chrono_literals;
using testing::Event;
using testing::kHang;
using Waits = std::vector<std::chrono::steady_clock::duration>;

// Event payloads are JSON text, hence the quotes inside the two values below.
constexpr const char* kConnection = "lcu:connection";
constexpr const char* kConnected = R"("connected")";
constexpr const char* kDisconnected = R"("disconnected")";

class WatcherTest : public ::testing::Test {
 protected:
  // Both optionals are filled here and not in a constructor, because a fatal assertion needs a
  // void function to return from.
  void SetUp() override {
    auto made = peers::TestCa::create(folder_.path() / "certs");
    ASSERT_TRUE(made) << made.error();
    ca_.emplace(*made);
    pause_.emplace(runtime_.executor());
  }

  // Runs after each test, before the members are destroyed. It looks for every remembered secret
  // in every captured line, so a test that uses a password of its own has to register it with
  // remember_secret.
  void TearDown() override {
    for (const auto& secret : secrets_) {
      for (const auto& line : logs_.lines()) {
        EXPECT_EQ(line.find(secret), std::string::npos) << "a secret was logged: " << line;
      }
    }
  }

  std::filesystem::path client_folder() const { return folder_.path() / "client"; }

  // Uses EXPECT because ASSERT cannot return from a function with a result. The password is
  // remembered before the caller gets the simulator.
  std::unique_ptr<peers::GameClientSim> start_client() {
    auto sim = std::make_unique<peers::GameClientSim>(
        *ca_, peers::GameClientSim::Options{.lockfile_folder = client_folder()});
    auto started = sim->start();
    EXPECT_TRUE(started) << started.error();
    remember_secret(sim->password());
    return sim;
  }

  // The header value is kept too: it holds the password in Base64, which a search for the plain
  // text would miss.
  void remember_secret(const std::string& password) {
    secrets_.push_back(password);
    secrets_.push_back(basic_authorization(password));
  }

  void start_watcher(EventSocketSettings socket = {}) {
    // The root certificate exists from SetUp on, so it is filled in here and replaces whatever the
    // caller had set.
    socket.game_client_root_pem = ca_->cert_pem();
    // The lambda holds its own shared pointer to the finder, which keeps the finder alive for as
    // long as the watcher keeps the lambda.
    start_event_socket_watcher(runtime_.executor(), app_,
                               [finder = finder_] { return finder->find_game_client(); },
                               {.socket = std::move(socket), .pause = pause_->pause()});
  }

  std::size_t connection_events(const char* payload) const {
    return app_.count(kConnection, payload);
  }

  testing_support::TempDir folder_;
  testing_support::LogCapture logs_;
  std::optional<peers::TestCa> ca_;
  std::vector<std::string> secrets_;
  // Built from folder_, which must therefore stay declared above it. The path has to match
  // client_folder(), where the simulator puts its lockfile.
  std::shared_ptr<lcu::GameClientFinder> finder_ = std::make_shared<lcu::GameClientFinder>(
      std::make_shared<testing::FolderLocator>(folder_.path() / "client"));
  testing::EventRecorder app_;
  std::optional<testing::SteppedPause> pause_;
  app::Runtime runtime_{2};  // last, so the watcher ends before anything it uses
};

TEST_F(WatcherTest, WithoutAClientEveryPassSaysDisconnectedAndTheWaitsGrowToThirtySeconds) {
  start_watcher();
  for (std::size_t pass = 1; pass <= 8; ++pass) {
    if (pass > 1) pause_->release();
    // Once wait number n has begun, pass n is over and the watcher is held, so the counts read
    // next cannot change.
    ASSERT_TRUE(pause_->wait_for_waits(pass));
    EXPECT_EQ(connection_events(kDisconnected), pass);
  }
  // The wait doubles after each fruitless pass until 32 s would be due, where the limit of 30 s
  // takes over.
  EXPECT_EQ(pause_->waits(), (Waits{1s, 2s, 4s, 8s, 16s, 30s, 30s, 30s}));
  EXPECT_EQ(app_.events().size(), 8u);
  // A client that is not running is no error, so nothing is logged. The message is built when the
  // check fails, so front() is not called on an empty list.
  EXPECT_TRUE(logs_.lines().empty()) << logs_.lines().front();
}

TEST_F(WatcherTest, ARefusingClientIsLoggedOncePerPassAndTheWaitsKeepGrowing) {
  std::filesystem::create_directories(client_folder());
  // The lockfile is valid but names a port where nobody listens, as if left by a client that has
  // gone. The stream closes at the end of the statement, before the watcher can read the file.
  std::ofstream(client_folder() / "lockfile")
      << "LeagueClient:1:" << testing::closed_port() << ":stale-pass-7Qx:https";
  remember_secret("stale-pass-7Qx");
  start_watcher();
  for (std::size_t pass = 1; pass <= 3; ++pass) {
    if (pass > 1) pause_->release();
    ASSERT_TRUE(pause_->wait_for_waits(pass));
  }
  // Finding a lockfile is not enough to restart the back-off; a session has to connect for that.
  EXPECT_EQ(pause_->waits(), (Waits{1s, 2s, 4s}));
  EXPECT_EQ(
      logs_.lines(),
      std::vector<std::string>(
          3, "[LCU WS] Desconectado: No se pudo conectar al WebSocket LCU: Connection refused"));
  EXPECT_EQ(app_.events(), std::vector<Event>(3, {kConnection, kDisconnected}));
}

struct EndingCase {
  const char* name;
  // The simulator method that ends the session.
  void (peers::GameClientSim::*end)();
  // The reason as logged after the fixed prefix.
  std::string text;
  EventSocketSettings settings;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
  *os << c.name;
}

class SessionEnding : public WatcherTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(SessionEnding, IsLoggedOnceReportedAndRetriedAfterOneSecondEachTime) {
#ifdef _WIN32
  if (std::string_view(GetParam().name) == "reset") {
    GTEST_SKIP() << "under Wine a socket closed with a zero linger time reaches the peer as an "
                    "orderly end, never as a reset";
  }
#endif
  auto sim = start_client();
  start_watcher(GetParam().settings);
  const std::string line = "[LCU WS] Desconectado: " + GetParam().text;

  std::vector<Event> expected_events;
  for (std::size_t session = 1; session <= 2; ++session) {
    if (session > 1) pause_->release();
    ASSERT_TRUE(app_.wait_for(kConnection, kConnected, session));
    // The simulator counts over all its sessions and each one subscribes twice, so the second
    // session is ready at four. Waiting for this puts the session past its opening messages before
    // it is ended.
    ASSERT_TRUE(sim->wait_for_subscriptions(2 * session, kHang));
    ((*sim).*GetParam().end)();
    ASSERT_TRUE(pause_->wait_for_waits(session));
    // The watcher is held in its wait: nothing more can happen until it is released.
    EXPECT_EQ(logs_.lines(), std::vector<std::string>(session, line));
    expected_events.insert(expected_events.end(),
                           {{kConnection, kConnected}, {kConnection, kDisconnected}});
    EXPECT_EQ(app_.events(), expected_events);
  }
  // A session that had connected starts the back-off over.
  EXPECT_EQ(pause_->waits(), (Waits{1s, 1s}));
}

// No ping goes out before the limit here: the simulator's go_silent() does not reliably stop a
// read that is busy answering a ping. Unanswered pings are the mute-peer session test's case.
EventSocketSettings silent_after(std::chrono::milliseconds limit) {
  EventSocketSettings s;
  // The heartbeat keeps its default of 15 s, so with a limit of 300 ms the session ends long
  // before a first ping is due.
  s.inactivity_limit = limit;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionEnding,
    ::testing::Values(
        EndingCase{"close_frame",
                   &peers::GameClientSim::close_sockets,
                   "WebSocket cerrado por el cliente de League",
                   {}},
        EndingCase{"reset", &peers::GameClientSim::reset_sockets, "Connection reset by peer", {}},
        EndingCase{"silence", &peers::GameClientSim::go_silent,
                   "Conexión inactiva (sin respuesta del LCU)", silent_after(300ms)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(WatcherTest, AClientThatRestartsIsFoundAgainWithItsNewPortAndPassword) {
  auto first = start_client();
  start_watcher();
  ASSERT_TRUE(app_.wait_for(kConnection, kConnected));
  // Saved now because the simulator is destroyed before the comparison with the second port.
  const auto first_port = first->port();
  first->stop();  // the client exits: its lockfile goes, its socket drops
  first.reset();

  // The three waits follow the session's end and two passes without a client: 1 s, 2 s and 4 s.
  // The watcher is then held in the third while the new client starts, so the next pass is sure to
  // meet it.
  ASSERT_TRUE(pause_->wait_for_waits(1));
  pause_->release();
  ASSERT_TRUE(pause_->wait_for_waits(2));
  pause_->release();
  ASSERT_TRUE(pause_->wait_for_waits(3));
  EXPECT_EQ(connection_events(kDisconnected), 3u);  // the session's end, then two empty passes

  auto second = start_client();
  // With equal ports, a watcher that kept the old credentials' port could still connect, and the
  // test would prove less.
  ASSERT_NE(second->port(), first_port);
  pause_->release();
  ASSERT_TRUE(app_.wait_for(kConnection, kConnected, 2));
  // This is a new simulator, so its count starts from zero.
  ASSERT_TRUE(second->wait_for_subscriptions(2, kHang));
  second->close_sockets();
  ASSERT_TRUE(pause_->wait_for_waits(4));

  // The fourth wait is back to 1 s because the second session had connected.
  EXPECT_EQ(pause_->waits(), (Waits{1s, 2s, 4s, 1s}));
  // One line for each session that ended; the two passes without a client add none. The size must
  // hold before the lines are indexed below.
  ASSERT_EQ(logs_.lines().size(), 2u);
  // An exiting client drops the connection without a Close frame: the stream ends or is reset,
  // depending on what was still unread on its side.
  EXPECT_TRUE(logs_.lines()[0].starts_with("[LCU WS] Desconectado: ")) << logs_.lines()[0];
  EXPECT_EQ(logs_.lines()[1], "[LCU WS] Desconectado: WebSocket cerrado por el cliente de League");
}

}  // namespace
}  // namespace qm::lcu_ws
