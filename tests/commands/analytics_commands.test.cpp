// The analytics-backend commands end to end: real dispatcher, real HTTP client, the simulated
// backend over TLS on loopback.
#include "commands/analytics_commands.hpp"

#include "command_harness.hpp"
#include "json/value.hpp"
#include "peers/backend_sim.hpp"
#include "peers/roster.hpp"
#include "peers/test_ca.hpp"
#include "support/test_certs.hpp"
#include "support/tls_test_server.hpp"

#include <gtest/gtest.h>

namespace qm::commands {
namespace {

using testing_support::CommandHarness;
using testing_support::TempDir;

// Gives each test its own backend, certificate authority and command table, with the commands
// pointed at that backend. Tests queue faults on the backend, call commands through the harness
// and then look at the reply or at the requests recorded.
class AnalyticsCommands : public testing::Test {
 protected:
  void SetUp() override {
    auto ca = peers::TestCa::create(dir_.path() / "ca");
    ASSERT_TRUE(ca) << ca.error();
    // The authority can only be made in SetUp, where a failure can be asserted on, hence the
    // optional. It is moved into the member first, and the backend is built from the member, not
    // from the local that ends with this function.
    ca_.emplace(std::move(*ca));
    backend_ = std::make_unique<peers::BackendSim>(*ca_);
    auto started = backend_->start();
    ASSERT_TRUE(started) << started.error();
    app::Endpoints endpoints;
    endpoints.backend_base_url = backend_->base_url();
    // The backend's certificate comes from the test authority, so the client has to be given that
    // authority as an extra root for the TLS handshake to succeed.
    endpoints.backend_extra_ca_pem = ca_->cert_pem();
    add_analytics_commands(harness_.table(), harness_.runtime().executor(), endpoints);
  }

  // The raw query string the backend received for the one request to `path`.
  std::string last_query(std::string_view path) {
    auto seen = backend_->requests_to(path);
    return seen.empty() ? "<none>" : seen.back().query;
  }

  // Members are destroyed in reverse order: the harness with its runtime goes first, then the
  // backend, the authority and the folder. Keep the harness last so that no command outlives the
  // server it talks to.
  TempDir dir_;
  std::optional<peers::TestCa> ca_;
  std::unique_ptr<peers::BackendSim> backend_;
  CommandHarness harness_;
};

// One row: the command and its JSON arguments go in, and the path and the raw, still encoded query
// are what the backend must have seen.
struct QueryCase {
  const char* command;
  const char* args;
  const char* path;
  const char* query;
};

class AnalyticsQueries : public AnalyticsCommands, public testing::WithParamInterface<QueryCase> {};

TEST_P(AnalyticsQueries, SendsPathAndPairsInOrder) {
  const auto& c = GetParam();
  // Made-up ids may be unknown to the backend; what matters here is what was sent.
  ASSERT_TRUE(harness_.call(c.command, c.args).has_value());
  // Comparing the raw string checks the order of the pairs and the exact escaping, which a
  // comparison of decoded pairs would miss.
  EXPECT_EQ(last_query(c.path), c.query);
}

// The rows cover the encoding and the defaults. A space becomes +, a real + becomes %2B, ñ becomes
// its two UTF-8 bytes %C3%B1, and even ~ is escaped. A missing or null year or split is sent as 0,
// and a missing or null locale as es_MX, but an empty locale stays empty. Regions go out as given,
// with case kept and the unknown xx9 not refused, and the smallest 64-bit championId survives
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, AnalyticsQueries,
    testing::Values(
        QueryCase{"get_summoner", R"({"region":"la1","gameName":"A b#ñ+","tagLine":"LA1"})",
                  "/api/summoner", "region=la1&gameName=A+b%23%C3%B1%2B&tagLine=LA1"},
        QueryCase{"get_dashboard", R"({"region":"LA1","puuid":"p-1","matchCount":-1})",
                  "/api/dashboard", "region=LA1&puuid=p-1&matchCount=-1&year=0&split=0"},
        QueryCase{"get_analytics",
                  R"({"region":"euw1","puuid":"p","matchCount":20,"year":2026,"split":null})",
                  "/api/analytics", "region=euw1&puuid=p&matchCount=20&year=2026&split=0"},
        QueryCase{"get_history",
                  R"({"region":"xx9","puuid":"p","start":0,"count":10,"year":0,"split":2})",
                  "/api/history", "region=xx9&puuid=p&start=0&count=10&year=0&split=2"},
        QueryCase{"get_champion_mastery", R"({"region":"kr","puuid":"a~b"})", "/api/mastery",
                  "region=kr&puuid=a%7Eb"},
        QueryCase{"get_champion_top_players",
                  R"({"region":"na1","championId":-9223372036854775808})", "/api/top-players",
                  "region=na1&championId=-9223372036854775808"},
        QueryCase{"get_champion_builds", R"({"championId":"MonkeyKing","version":"14.10.1"})",
                  "/api/builds", "championId=MonkeyKing&version=14.10.1&locale=es_MX"},
        QueryCase{"get_champion_builds",
                  R"({"championId":"Ahri","version":"14.10.1","locale":null})", "/api/builds",
                  "championId=Ahri&version=14.10.1&locale=es_MX"},
        QueryCase{"get_champion_builds", R"({"championId":"Ahri","version":"","locale":""})",
                  "/api/builds", "championId=Ahri&version=&locale="},
        QueryCase{"get_match_timeline", R"({"region":"la1","matchId":"LA1_1234"})", "/api/timeline",
                  "region=la1&matchId=LA1_1234"},
        QueryCase{"get_timeline_animation", R"({"region":"la1","matchId":"LA1_1234"})",
                  "/api/timeline-animation", "region=la1&matchId=LA1_1234"}));

TEST_F(AnalyticsCommands, ArgumentErrorsMakeNoRequest) {
  // `start` is valid and `count` is not, so the message must name the second of the two. The
  // arguments are checked before anything is sent, which the empty request list confirms.
  auto reply =
      harness_.call("get_history", R"({"region":"la1","puuid":"p","start":0,"count":1.5})");
  // There are two layers: the outer value says that the command gave a reply at all, the inner one
  // whether that reply is a body or an error.
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->error(),
            "invalid argument `count` for command `get_history`: invalid type: floating point "
            "`1.5`, expected i32");
  EXPECT_TRUE(backend_->requests().empty());
}

// The fault the backend plays for one request and the whole reply expected from it, either body
// text or an error.
struct ReplyCase {
  peers::Fault fault;
  app::Reply want;
};

class AnalyticsReplies : public AnalyticsCommands, public testing::WithParamInterface<ReplyCase> {};

TEST_P(AnalyticsReplies, PassesTheBodyThroughOrNamesTheFault) {
  // The fault is queued for the path before the call, so the request this command makes is the one
  // that meets it.
  backend_->faults().push(std::string(peers::BackendSim::kMasteryPath), GetParam().fault);
  auto reply = harness_.call("get_champion_mastery", R"({"region":"la1","puuid":"p"})");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, GetParam().want);
}

// Lets the error rows below stand next to the plain body strings, as both convert to app::Reply.
std::unexpected<std::string> err(std::string s) {
  return std::unexpected(std::move(s));
}

// A good body is parsed and written out again, not copied: spaces go, keys come out sorted, and of
// the two "b" members the last one wins, so the array is lost. An error status is reported without
// its body, and a code with no known reason gets a placeholder. Parse errors carry a position: in
// "[1] [2]" the first value ends at column 3 and the second bracket, at column 5, is the trailing
// character.
INSTANTIATE_TEST_SUITE_P(
    Table, AnalyticsReplies,
    testing::Values(
        ReplyCase{peers::Fault::http_status(200, "null"), "null"},
        ReplyCase{peers::Fault::http_status(200, R"( {"b":[1,2.0],"a":{"y":1,"x":"é"},"b":true} )"),
                  R"({"a":{"x":"é","y":1},"b":true})"},
        ReplyCase{peers::Fault::http_status(404), err("Backend error: 404 Not Found")},
        ReplyCase{peers::Fault::http_status(599, "{}"),
                  err("Backend error: 599 <unknown status code>")},
        ReplyCase{peers::Fault::http_status(500, "<html>oops</html>"),
                  err("Backend error: 500 Internal Server Error")},
        ReplyCase{
            peers::Fault::empty_ok(),
            err("error decoding response body: EOF while parsing a value at line 1 column 0")},
        ReplyCase{
            peers::Fault::no_content(),
            err("error decoding response body: EOF while parsing a value at line 1 column 0")},
        ReplyCase{peers::Fault::http_status(200, "[1] [2]"),
                  err("error decoding response body: trailing characters at line 1 column 5")},
        ReplyCase{
            peers::Fault::deep_json(128),
            err("error decoding response body: recursion limit exceeded at line 1 column 128")}));

TEST_F(AnalyticsCommands, NonJsonAndCutBodies) {
  backend_->faults().push(std::string(peers::BackendSim::kMasteryPath),
                          peers::Fault::non_json_body());
  auto html = harness_.call("get_champion_mastery", R"({"region":"la1","puuid":"p"})");
  // The first test must come first: it shows there is a reply before its inner result is read.
  ASSERT_TRUE(html && !html->has_value());
  EXPECT_TRUE(html->error().starts_with("error decoding response body: expected value at line 1"))
      << html->error();

  backend_->faults().push(std::string(peers::BackendSim::kMasteryPath),
                          peers::Fault::truncated_body());
  auto cut = harness_.call("get_champion_mastery", R"({"region":"la1","puuid":"p"})");
  ASSERT_TRUE(cut && !cut->has_value());
  // Only the presence of a message is checked, since its wording for a cut body is not pinned down
  // here.
  EXPECT_FALSE(cut->error().empty());
}

TEST_F(AnalyticsCommands, AHugeBodyIsCappedWithAClearError) {
  // 40 << 20 is 41,943,040 bytes, or 40 MiB. The error expected below speaks of the response and
  // its url, not of decoding, so the size is refused before the JSON parser has its say.
  backend_->faults().push(std::string(peers::BackendSim::kMasteryPath),
                          peers::Fault::huge_body(std::size_t{40} << 20));
  auto reply = harness_.call("get_champion_mastery", R"({"region":"la1","puuid":"p"})");
  ASSERT_TRUE(reply && !reply->has_value());
  EXPECT_TRUE(reply->error().starts_with("response body too large for url (")) << reply->error();
}

// Tiny values cost the most as a tree (a 32 MiB answer of them took over a gigabyte): an
// answer within the byte cap but beyond any real answer's count of values is refused.
TEST_F(AnalyticsCommands, AnAnswerOfTooManyValuesIsRefusedUnbuilt) {
  // The loop makes 3,000,001 zeros in 6,000,003 bytes: two for "[0", two for each further zero and
  // one for the closing bracket. That is under 6 MiB, far less than the 40 MiB body above, so the
  // count of values and not the size is what trips the refusal.
  std::string many = "[0";
  for (int i = 0; i < 3'000'000; ++i) many += ",0";
  many += "]";
  backend_->faults().push(std::string(peers::BackendSim::kMasteryPath),
                          peers::Fault::http_status(200, std::move(many)));
  auto reply = harness_.call("get_champion_mastery", R"({"region":"la1","puuid":"p"})");
  ASSERT_TRUE(reply && !reply->has_value());
  EXPECT_TRUE(reply->error().starts_with("error decoding response body: too many values at line 1"))
      << reply->error();
}

// The largest real answers, a full season of 400 games, pass well within the caps.
TEST(AnalyticsCommandsSeason, AFourHundredGameSeasonIsAnswered) {
  TempDir dir;
  auto ca = peers::TestCa::create(dir.path() / "ca");
  ASSERT_TRUE(ca) << ca.error();
  // The fixture's backend has the default season, and the length is set at construction, so this
  // test builds its own backend and harness.
  peers::BackendSim backend(*ca, {.season_games = 400});
  ASSERT_TRUE(backend.start());
  CommandHarness harness;
  app::Endpoints endpoints;
  endpoints.backend_base_url = backend.base_url();
  endpoints.backend_extra_ca_pem = ca->cert_pem();
  add_analytics_commands(harness.table(), harness.runtime().executor(), endpoints);
  // A piece of a JSON object without its braces: each call below adds the braces and its own
  // count, giving {"region":...,"puuid":...,"matchCount":-1}.
  const std::string player = R"("region":"la1","puuid":")" + peers::local_player().puuid + R"(")";
  for (const std::string command : {"get_analytics", "get_dashboard"}) {
    auto reply = harness.call(command, "{" + player + R"(,"matchCount":-1})");
    ASSERT_TRUE(reply && reply->has_value()) << command << ": " << reply->error();
  }
  // The count equals the length of the season, so one history request asks for all 400 games.
  auto history = harness.call("get_history", "{" + player + R"(,"start":0,"count":400})");
  ASSERT_TRUE(history && history->has_value()) << history->error();
}

// An error answer is judged by its status alone: a cut or stalled error body must neither turn
// it into a read error nor hold the command until the whole-request deadline.
TEST(AnalyticsCommandsErrors, AnErrorStatusRejectsAtOnceWhateverItsBody) {
  using net::test::Reply;
  struct Case {
    const char* path;
    int status;
    Reply::Fault fault;
    const char* want;
  };
  const Case cases[] = {
      {"/api/mastery", 500, Reply::Fault::stall_mid_body,
       "Backend error: 500 Internal Server Error"},
      {"/api/summoner", 503, Reply::Fault::close_mid_body,
       "Backend error: 503 Service Unavailable"},
      {"/api/dashboard", 502, Reply::Fault::reset_mid_body, "Backend error: 502 Bad Gateway"},
  };
  // Static, so that the authority and the leaf are made once per process and outlive the server
  // below.
  static const auto authority = net::test::make_authority("Backend Test Root");
  static const auto leaf =
      net::test::make_leaf(authority, {.dns_names = {"localhost"}, .ip_addresses = {"127.0.0.1"}});
  // The handler reads `cases` through a reference, so `cases` must be declared before the server
  // and outlive it.
  net::test::TlsTestServer server({leaf.cert_pem, leaf.key_pem, true},
                                  [&cases](const net::test::RecordedRequest& r) {
                                    Reply reply;
                                    for (const auto& c : cases) {
                                      // The target includes the query string, as in
                                      // /api/mastery?region=la1&puuid=p, so only its start can be
                                      // compared with the path.
                                      if (!r.target.starts_with(c.path)) continue;
                                      reply.status = c.status;
                                      reply.fault = c.fault;
                                      reply.body = std::string(2000, 'e');
                                      // The fault strikes after 10 of the 2000 bytes, so a client
                                      // that went on reading the body would meet the stall, close
                                      // or reset instead of a complete answer.
                                      reply.partial_bytes = 10;
                                    }
                                    return reply;
                                  });
  CommandHarness harness;
  app::Endpoints endpoints;
  endpoints.backend_base_url = server.base_url();
  endpoints.backend_extra_ca_pem = authority.cert_pem;
  add_analytics_commands(harness.table(), harness.runtime().executor(), endpoints);
  // Paired with `cases` by index: calls[i] must be the command that requests cases[i].path, so a
  // row added or moved in one table has to be matched in the other.
  const std::pair<const char*, const char*> calls[] = {
      {"get_champion_mastery", R"({"region":"la1","puuid":"p"})"},
      {"get_summoner", R"({"region":"la1","gameName":"Ana","tagLine":"LA1"})"},
      {"get_dashboard", R"({"region":"la1","puuid":"p","matchCount":1})"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // A stalled body read to its end would give a timeout error after 30 s instead.
    auto reply = harness.call(calls[i].first, calls[i].second);
    ASSERT_TRUE(reply && !reply->has_value()) << calls[i].first;
    EXPECT_EQ(reply->error(), cases[i].want) << calls[i].first;
  }
}

TEST_F(AnalyticsCommands, UnreachableBackendNamesTheWholeAddress) {
  // The port is read while the backend is still running, because the expected address is put
  // together after it has stopped.
  const auto port = backend_->port();
  backend_->stop();
  auto reply =
      harness_.call("get_summoner", R"({"region":"la1","gameName":"Ana","tagLine":"LA1"})");
  ASSERT_TRUE(reply && !reply->has_value());
  const std::string url = "https://127.0.0.1:" + std::to_string(port) +
                          "/api/summoner?region=la1&gameName=Ana&tagLine=LA1";
  // The message must hold the full address with its query. What follows the last colon comes from
  // the failed connection and is left open.
  EXPECT_TRUE(reply->error().starts_with("error sending request for url (" + url + "): "))
      << reply->error();
}

TEST_F(AnalyticsCommands, EveryCallHasItsOwnConnection) {
  // Both calls are started before either is waited for, so they may overlap, while the third
  // starts after both have ended.
  auto a = harness_.start("get_champion_mastery", R"({"region":"la1","puuid":"p"})");
  auto b = harness_.start("get_champion_mastery", R"({"region":"la1","puuid":"p"})");
  EXPECT_TRUE(a.get().has_value());
  EXPECT_TRUE(b.get().has_value());
  EXPECT_TRUE(
      harness_.call("get_champion_mastery", R"({"region":"la1","puuid":"p"})")->has_value());
  // Three handshakes for three calls: the third does not reuse a connection left by the first two,
  // even though they are finished by then.
  EXPECT_EQ(backend_->meters().handshakes_accepted(), 3u);
}

TEST_F(AnalyticsCommands, AnswersAreConsistentAcrossCommands) {
  const auto& me = peers::local_player();
  // The names are pasted into the JSON unescaped, so the roster's player must have no quote or
  // backslash in them.
  auto summoner = harness_.call("get_summoner", R"({"region":"la1","gameName":")" + me.game_name +
                                                    R"(","tagLine":")" + me.tag_line + R"("})");
  ASSERT_TRUE(summoner && summoner->has_value());
  // The first star opens the outer value and the second the body text, which is parsed here so
  // that puuid is compared as a member, not searched for as text.
  auto value = json::parse_value_body(**summoner);
  ASSERT_TRUE(value && value->is_object()) << **summoner;
  EXPECT_EQ(value->value("puuid", ""), me.puuid);

  auto history = harness_.call(
      "get_history", R"({"region":"la1","puuid":")" + me.puuid + R"(","start":0,"count":5})");
  ASSERT_TRUE(history && history->has_value()) << history->error();
  // The first match id in the history has a timeline.
  const auto at = history->value().find("LA1_");
  ASSERT_NE(at, std::string::npos) << history->value().substr(0, 300);
  // Takes the text from "LA1_" up to the next quote, so "LA1_1234" in the body gives LA1_1234.
  // This relies on the first hit being a complete id inside a JSON string.
  const std::string match_id = history->value().substr(at, history->value().find('"', at) - at);
  auto timeline =
      harness_.call("get_match_timeline", R"({"region":"la1","matchId":")" + match_id + R"("})");
  ASSERT_TRUE(timeline && timeline->has_value()) << match_id << ": " << timeline->error();

  // A player nobody knows is a successful reply with the body null, not an error, so callers have
  // to tell the two apart.
  auto unknown =
      harness_.call("get_summoner", R"({"region":"la1","gameName":"Nadie","tagLine":"000"})");
  ASSERT_TRUE(unknown && unknown->has_value());
  EXPECT_EQ(**unknown, "null");
}

}  // namespace
}  // namespace qm::commands
