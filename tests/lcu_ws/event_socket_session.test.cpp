/*
 * Runs single event-socket sessions against a peer on loopback and checks the text each one ends
 * with and the page events it emits on the way. The fixture starts a simulated client with a
 * certificate from a test CA, spawns run_event_socket_session on a runtime and returns a future
 * for the end text. MutePeer replaces the simulator where the client must send chosen bytes or
 * stop answering. A typical test starts the peer, then the session, waits for the connection, acts
 * on it and finally reads the future once. The groups cover normal traffic, signs of life, closing
 * and failures to connect.
 */
#include "lcu_ws/event_socket_session.hpp"

#include "app/runtime.hpp"
#include "command_harness.hpp"
#include "mute_peer.hpp"
#include "peers/game_client_sim.hpp"
#include "support/time_scale.hpp"
#include "watcher_support.hpp"

#include <gtest/gtest.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_future.hpp>

#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace qm::lcu_ws {
namespace {

using namespace std::chrono_literals;
using testing::Event;
using testing::EventRecorder;
using testing::kHang;

constexpr const char* kConnection = "lcu:connection";
constexpr const char* kConnected = R"("connected")";
// A prefix: the underlying error follows it.
constexpr const char* kConnectFailed = "No se pudo conectar al WebSocket LCU: ";
constexpr const char* kClosedByClient = "WebSocket cerrado por el cliente de League";

// The members are public because the arrange functions in the failure table stand outside the
// class and use them.
class EventSocketSessionTest : public ::testing::Test {
 public:
  void SetUp() override {
    auto made = peers::TestCa::create(folder_.path() / "certs");
    ASSERT_TRUE(made) << made.error();
    ca_.emplace(*made);
  }

  // Without a leaf the choice of certificate is left to the simulator. The reference stays valid
  // until the next call replaces sim_ or the fixture ends.
  peers::GameClientSim& start_client(std::optional<peers::LeafCert> leaf = std::nullopt) {
    sim_ = std::make_unique<peers::GameClientSim>(
        *ca_, peers::GameClientSim::Options{.leaf = std::move(leaf)});
    auto started = sim_->start();
    EXPECT_TRUE(started) << started.error();
    return *sim_;
  }

  // Needs start_client first, as sim_ is null until then.
  lcu::LcuCredentials client_credentials() const { return {sim_->port(), sim_->password()}; }

  // Sets the trusted root alone; the timings keep their defaults unless a test changes its copy.
  EventSocketSettings settings() const { return {.game_client_root_pem = ca_->cert_pem()}; }

  // use_future turns the coroutine's result into the future's value, and an exception would come
  // out of get(). Dropping this future does not wait for the session, so a test that returns early
  // leaves it to end with runtime_.
  std::future<std::string> start_session(lcu::LcuCredentials credentials,
                                         EventSocketSettings settings) {
    return boost::asio::co_spawn(
        runtime_.executor(),
        run_event_socket_session(app_, std::move(credentials), std::move(settings)),
        boost::asio::use_future);
  }

  // The bounded wait turns a stuck session into a failed comparison instead of a test run that
  // hangs. get() empties the future, so this can read a given session's end once.
  static std::string ended_with(std::future<std::string>& session) {
    if (session.wait_for(kHang) != std::future_status::ready) return "<session still running>";
    return session.get();
  }

  // A wait of zero just asks for the state. The future must still hold its result, so call this
  // before ended_with, not after it.
  static bool running(std::future<std::string>& session) {
    return session.wait_for(0s) != std::future_status::ready;
  }

  testing_support::TempDir folder_;
  std::optional<peers::TestCa> ca_;
  std::unique_ptr<peers::GameClientSim> sim_;
  EventRecorder app_;
  app::Runtime runtime_{2};  // last, so its tasks end before anything they use
};

TEST_F(EventSocketSessionTest, SubscribesToBothTopicsThenForwardsTheClientsEvents) {
  auto& sim = start_client();
  auto session = start_session(client_credentials(), settings());
  ASSERT_TRUE(sim.wait_for_subscriptions(2, kHang));
  ASSERT_TRUE(app_.wait_for(kConnection, kConnected));
  // Both the exact text and the order of the subscriptions are checked.
  EXPECT_EQ(sim.received_frames(),
            (std::vector<std::string>{R"([5,"OnJsonApiEvent_lol-gameflow_v1_gameflow-phase"])",
                                      R"([5,"OnJsonApiEvent_lol-champ-select_v1_session"])"}));

  sim.set_phase("ChampSelect");
  // The extra braces make myTeam an array holding one object. Its keys are given as summonerId,
  // cellId and come out sorted in the expected event.
  sim.set_session({{"localPlayerCellId", 2}, {"myTeam", {{{"summonerId", 11}, {"cellId", 2}}}}});
  sim.set_session({{"localPlayerCellId", 2}, {"timer", {{"phase", "FINALIZATION"}}}});
  sim.end_session();
  sim.set_phase("GameStart");
  // One event for the connection and one for each of the five changes above. They arrive from the
  // runtime's threads, so the list is not compared before all six are there.
  ASSERT_TRUE(app_.wait_for_size(6));

  EXPECT_EQ(app_.events(),
            (std::vector<Event>{
                {kConnection, kConnected},
                {"lcu:gameflow-phase", R"("ChampSelect")"},
                {"lcu:champ-select-session",
                 R"({"localPlayerCellId":2,"myTeam":[{"cellId":2,"summonerId":11}]})"},
                {"lcu:champ-select-session",
                 R"({"localPlayerCellId":2,"timer":{"phase":"FINALIZATION"}})"},
                {"lcu:champ-select-ended", "null"},
                {"lcu:gameflow-phase", R"("GameStart")"},
            }));
  // Checked before the sockets close, to show that the end of champ select does not end the
  // session.
  EXPECT_TRUE(running(session));

  sim.close_sockets();
  EXPECT_EQ(ended_with(session), kClosedByClient);
  // The session sends nothing but its two subscriptions (pings are not text frames).
  EXPECT_EQ(sim.received_frames().size(), 2u);
}

TEST_F(EventSocketSessionTest, FramesOfTheWrongShapeAreDroppedAndTheSessionGoesOn) {
  auto& sim = start_client();
  auto session = start_session(client_credentials(), settings());
  ASSERT_TRUE(sim.wait_for_subscriptions(2, kHang));

  // Each frame breaks the expected shape at a different place: no array, cut-off JSON, a kind of
  // 8.0, no payload, no text at all, and data that is a number.
  for (const char* frame : {R"({"not":"an array"})", "[8,", R"([8.0,"gameflow",{"data":"x"}])",
                            R"([8,"OnJsonApiEvent_lol-gameflow_v1_gameflow-phase"])", "",
                            R"([8,"OnJsonApiEvent_lol-gameflow_v1_gameflow-phase",{"data":7}])"}) {
    sim.push_raw(frame);
  }
  sim.ping_sockets("abc");
  // Sent after the bad frames on the same connection, so its arrival shows that they have been
  // read and dropped. Without such a marker, the exact list below could be compared too early.
  sim.set_phase("Lobby");
  ASSERT_TRUE(app_.wait_for("lcu:gameflow-phase", R"("Lobby")"));

  EXPECT_EQ(app_.events(),
            (std::vector<Event>{{kConnection, kConnected}, {"lcu:gameflow-phase", R"("Lobby")"}}));
  EXPECT_TRUE(running(session));
  sim.close_sockets();
  EXPECT_EQ(ended_with(session), kClosedByClient);
}

TEST_F(EventSocketSessionTest, AClientThatAnswersTheHeartbeatStaysConnectedPastTheQuietLimit) {
  auto& sim = start_client();
  auto quick = settings();
  quick.heartbeat_interval = 20ms;
  // Long enough for a busy machine to answer a ping in time; the case is only that Pongs count.
  quick.inactivity_limit = testing_support::scaled(2s);
  auto session = start_session(client_credentials(), quick);
  ASSERT_TRUE(app_.wait_for(kConnection, kConnected));

  // The client itself never sends an event: only its Pongs show it is alive, for twice the
  // quiet limit and at least forty pings.
  const auto past_the_limit = std::chrono::steady_clock::now() + 2 * quick.inactivity_limit;
  bool enough_pings = false;
  // Leaves early if the session ends, and otherwise gives up kHang after the time that the test
  // needs at the least.
  for (auto give_up = std::chrono::steady_clock::now() + kHang + 2 * quick.inactivity_limit;
       std::chrono::steady_clock::now() < give_up && running(session);) {
    // Both conditions are needed. Forty pings at 20 ms take about 0.8 s, so on a quick machine the
    // time decides; on a slow one the count makes sure that the heartbeat was really running.
    if ((enough_pings =
             sim.pings_received() >= 40 && std::chrono::steady_clock::now() >= past_the_limit)) {
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(enough_pings) << "ended: " << (running(session) ? "" : session.get());
  EXPECT_TRUE(running(session));
  sim.close_sockets();
  EXPECT_EQ(ended_with(session), kClosedByClient);
}

TEST_F(EventSocketSessionTest, AClientThatHangsEndsTheSessionThoughPingsStillGoOut) {
  auto leaf = ca_->issue_loopback();
  ASSERT_TRUE(leaf) << leaf.error();
  testing::MutePeer peer(*leaf);
  auto quick = settings();
  quick.heartbeat_interval = 20ms;  // many pings, none answered, before the limit
  // Room for about 15 pings. If sending a ping counted as activity, the limit would be pushed back
  // each time and the session would not end.
  quick.inactivity_limit = 300ms;
  auto session = start_session({peer.port(), "pw"}, quick);
  // The session has to get as far as "connected" before the peer falls silent, or the end would be
  // a connection failure with another text.
  ASSERT_TRUE(peer.wait_until_mute());
  EXPECT_EQ(ended_with(session), "Conexión inactiva (sin respuesta del LCU)");
  EXPECT_EQ(app_.events(), (std::vector<Event>{{kConnection, kConnected}}));
}

TEST_F(EventSocketSessionTest, AClientsPingIsAnsweredWithItsOwnPayload) {
  auto leaf = ca_->issue_loopback();
  ASSERT_TRUE(leaf) << leaf.error();
  // The future lives outside the inner block because the session is to outlast the peer. It is an
  // optional since the session cannot start before the peer has a port.
  auto session = std::optional<std::future<std::string>>();
  {
    testing::MutePeer peer(*leaf, {.ping_payload = "heartbeat-42"});
    session = start_session({peer.port(), "pw"}, settings());
    ASSERT_TRUE(peer.wait_until_mute());
    EXPECT_EQ(peer.pong_payload(), "heartbeat-42");
  }
  // How the connection breaks off when the peer goes is left open, so any end text will do as long
  // as the session ends.
  EXPECT_NE(ended_with(*session), "<session still running>");
}

// Other tests replace these values with shorter ones, so the defaults are checked here. With a
// ping every 15 s, two of them, at 15 s and 30 s, fall within the 40 s limit.
TEST(EventSocketSettingsTest, TheProductsTimingIsTheDefault) {
  const EventSocketSettings defaults;
  EXPECT_EQ(defaults.heartbeat_interval, std::chrono::seconds(15));
  EXPECT_EQ(defaults.inactivity_limit, std::chrono::seconds(40));
  EXPECT_EQ(defaults.handshake_deadline, std::chrono::seconds(10));
}

// The client's Close frame, or a frame that breaks the protocol, starts the closing handshake;
// a client that then never ends the connection must not hold the session until the inactivity
// limit: the handshake deadline ends it, reported as the client's close.
struct ClosingCase {
  const char* name;
  // Raw bytes that the peer sends to the session.
  std::string frame;
};

class ClosingHandshake : public EventSocketSessionTest,
                         public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingHandshake, EndsWithinTheDeadlineAsAClose) {
  auto leaf = ca_->issue_loopback();
  ASSERT_TRUE(leaf) << leaf.error();
  testing::MutePeer peer(*leaf, {.raw_bytes = GetParam().frame});
  auto quick = settings();
  // The same setting also bounds the opening handshake, as the case of the peer that never answers
  // shows. It must leave enough time to connect before the closing is tested.
  quick.handshake_deadline = 300ms;
  quick.inactivity_limit = std::chrono::hours(1);  // never the cause here
  auto session = start_session({peer.port(), "pw"}, quick);
  ASSERT_TRUE(peer.wait_until_mute());
  EXPECT_EQ(ended_with(session), kClosedByClient);
  EXPECT_EQ(app_.events(), (std::vector<Event>{{kConnection, kConnected}}));
}

// Builds the head of an unmasked WebSocket frame in its longest form: the first byte, the marker
// 127 and the length in eight bytes, highest first. A length of 64 << 20 is 0x4000000, so the
// eight bytes are 00 00 00 00 04 00 00 00.
std::string frame_head(unsigned char first, std::uint64_t length) {
  std::string head(1, static_cast<char>(first));
  head += static_cast<char>(127);
  // The shift has to be signed: an unsigned one would wrap round after 0 and the loop would not
  // end.
  for (int shift = 56; shift >= 0; shift -= 8) head += static_cast<char>((length >> shift) & 0xff);
  return head;
}

// The explicit lengths matter where a frame contains a NUL, as in "\x83\x00": without the 2 the
// string would stop after the first byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingHandshake,
    ::testing::Values(
        ClosingCase{"close_frame", std::string("\x88\x02\x03\xe8", 4)},
        ClosingCase{"reserved_opcode", std::string("\x83\x00", 2)},
        ClosingCase{"text_that_is_not_utf8", std::string("\x81\x02\xff\xfe", 4)},
        // Only the head of a 64 MiB frame: refused for its size before any of it is read.
        ClosingCase{"oversized_frame", frame_head(0x81, std::uint64_t{64} << 20)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(EventSocketSessionTest, AnExpiredClientCertificateIsStillAccepted) {
  // The certificate comes from the trusted CA, so its dates are the point under test. The failure
  // table shows that a wrong name or another root is still refused.
  auto leaf = ca_->issue_expired();
  ASSERT_TRUE(leaf) << leaf.error();
  auto& sim = start_client(*leaf);
  auto session = start_session(client_credentials(), settings());
  ASSERT_TRUE(app_.wait_for(kConnection, kConnected));
  ASSERT_TRUE(sim.wait_for_subscriptions(2, kHang));
  sim.close_sockets();
  EXPECT_EQ(ended_with(session), kClosedByClient);
}

// Sessions that never reach "connected": each ends with its text and emits nothing.
struct FailureCase {
  const char* name;
  // Prepares the peer and answers what the session connects with.
  std::function<std::pair<lcu::LcuCredentials, EventSocketSettings>(EventSocketSessionTest&)>
      arrange;
  // Where the rest of the text comes from the underlying error, the case gives the prefix and
  // leaves that wording open.
  std::string expected_text;  // exact, or a prefix when `prefix_only`
  bool prefix_only = false;
};

class SessionFailure : public EventSocketSessionTest,
                       public ::testing::WithParamInterface<FailureCase> {
 public:
  // Keeps a listening socket that is never accepted from: TCP connects, TLS never answers.
  std::optional<boost::asio::io_context> io;
  // Declared after io, so it is destroyed before the context it works on.
  std::optional<boost::asio::ip::tcp::acceptor> mute_listener;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

TEST_P(SessionFailure, EndsWithItsTextBeforeConnecting) {
  // Starts whatever peer the case needs within this fixture, so the peer lives until the test
  // ends.
  auto [credentials, session_settings] = GetParam().arrange(*this);
  auto session = start_session(credentials, session_settings);
  const std::string text = ended_with(session);
  if (GetParam().prefix_only) {
    EXPECT_TRUE(text.starts_with(GetParam().expected_text)) << text;
    // A bare prefix would pass the check above while telling the user nothing about the cause.
    EXPECT_GT(text.size(), GetParam().expected_text.size()) << "the underlying error is missing";
  } else {
    EXPECT_EQ(text, GetParam().expected_text);
  }
  EXPECT_TRUE(app_.events().empty());
  // Null in the cases that start no simulator. Where one runs, no subscription may have reached
  // it.
  if (sim_) {
    EXPECT_TRUE(sim_->received_frames().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionFailure,
    ::testing::Values(
        FailureCase{"refused",
                    [](EventSocketSessionTest& fixture) {
                      // A port without a listener: TCP itself refuses, before any certificate or
                      // password matters.
                      return std::pair{lcu::LcuCredentials{testing::closed_port(), "pw"},
                                       fixture.settings()};
                    },
                    std::string(kConnectFailed) + "Connection refused"},
        FailureCase{"wrong_password",
                    [](EventSocketSessionTest& fixture) {
                      fixture.start_client();
                      // The certificate is good here, so the session gets through TLS and is
                      // turned down for its password.
                      return std::pair{
                          lcu::LcuCredentials{fixture.sim_->port(), "not-the-password"},
                          fixture.settings()};
                    },
                    kConnectFailed, true},
        FailureCase{"leaf_not_naming_loopback",
                    [](EventSocketSessionTest& fixture) {
                      // The chain leads to the trusted root, but the certificate names another
                      // host than the loopback address the session connects to. value() throws if
                      // issuing fails, which fails the test at once.
                      fixture.start_client(fixture.ca_->issue_for_host("game.example").value());
                      return std::pair{fixture.client_credentials(), fixture.settings()};
                    },
                    kConnectFailed, true},
        FailureCase{"chain_to_another_root",
                    [](EventSocketSessionTest& fixture) {
                      fixture.start_client();
                      // A second CA in its own folder, apart from the "certs" of the first. The
                      // simulator still presents a certificate from ca_, so the session trusts a
                      // root that did not sign it.
                      auto other = peers::TestCa::create(fixture.folder_.path() / "other").value();
                      auto s = fixture.settings();
                      s.game_client_root_pem = other.cert_pem();
                      return std::pair{fixture.client_credentials(), s};
                    },
                    kConnectFailed, true},
        FailureCase{
            "peer_never_answers_the_handshake",
            [](EventSocketSessionTest& fixture) {
              // The cast holds because this function runs from the SessionFailure test, which
              // passes itself in.
              auto& self = static_cast<SessionFailure&>(fixture);
              self.io.emplace();
              // Port 0 lets the system choose a free one. The acceptor listens as soon as it is
              // built, so the kernel completes the TCP connection although accept is not called,
              // and the session is left waiting in the TLS handshake.
              self.mute_listener.emplace(*self.io, boost::asio::ip::tcp::endpoint(
                                                       boost::asio::ip::address_v4::loopback(), 0));
              auto s = fixture.settings();
              // With the default the case would take 10 s.
              s.handshake_deadline = 200ms;
              return std::pair{
                  lcu::LcuCredentials{self.mute_listener->local_endpoint().port(), "pw"}, s};
            },
            std::string(kConnectFailed) + "The socket was closed due to a timeout"},
        FailureCase{"no_trusted_root",
                    [](EventSocketSessionTest& fixture) {
                      fixture.start_client();
                      auto s = fixture.settings();
                      // Empty PEM text fails while the trust store is prepared, so the end text
                      // lacks the connection prefix. The simulator runs all the same, to show that
                      // it receives nothing.
                      s.game_client_root_pem.clear();
                      return std::pair{fixture.client_credentials(), s};
                    },
                    "no certificate in PEM text"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qm::lcu_ws
