/*
 * Tests HttpsServer over real TLS connections. The fixture starts a server with a certificate from
 * a newly made test CA; the tests send requests through testing::fetch and compare what the client
 * got with what the meters and the log recorded. ScriptedFault runs one scenario over a table of
 * faults. The server works on its own threads, so tests that watch requests in flight poll with
 * testing::eventually instead of reading the meters once.
 */
#include "peers/https_server.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "peers/test_client.hpp"
#include "peers/test_support.hpp"
#include "support/time_scale.hpp"

namespace qm::peers {
namespace {

using namespace std::chrono_literals;
using testing::Fetched;
using testing::TempFolder;

// Gives each test its own CA and running server. No port is asked for, so the system picks a free
// one and servers of parallel tests do not collide.
class HttpsServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = TestCa::create(folder_.path());
    ASSERT_TRUE(made) << made.error();
    ca_ = std::make_unique<TestCa>(*made);
    server_ = std::make_unique<HttpsServer>(HttpsServer::Options{.leaf = *ca_->issue_loopback()});
    server_->route("GET", "/hello", [](const Request&) {
      return Response::json({{"hello", "world"}});
    });
    server_->route("GET", "/items/*", [](const Request& r) {
      return Response::json({{"item", r.wildcard}, {"route", r.route}});
    });
    server_->route("POST", "/echo", [](const Request& r) { return Response{200, r.body}; });
    ASSERT_TRUE(server_->start());
  }

  // Any HTTP status, 404 included, is a value here; the error side is for requests that got no
  // complete answer, such as a refused connection or "timeout".
  std::expected<Fetched, std::string> get(std::string target,
                                          std::chrono::milliseconds timeout = 5s) {
    return testing::fetch({.port = server_->port(),
                           .target = std::move(target),
                           .ca_pem = ca_->cert_pem(),
                           .timeout = qm::testing_support::scaled(timeout)});
  }

  // Members are destroyed in reverse order: the server stops first, and the folder the CA was made
  // in goes last.
  TempFolder folder_;
  std::unique_ptr<TestCa> ca_;
  std::unique_ptr<HttpsServer> server_;
};

TEST_F(HttpsServerTest, RoutesByPathAndMethod) {
  auto hello = get("/hello");
  ASSERT_TRUE(hello) << hello.error();
  EXPECT_EQ(hello->status, 200u);
  EXPECT_EQ(hello->content_type, "application/json");
  EXPECT_EQ(nlohmann::json::parse(hello->body)["hello"], "world");

  // The query is no part of the path, so the wildcard is "42" and not "42?x=1".
  auto item = get("/items/42?x=1");
  ASSERT_TRUE(item);
  EXPECT_EQ(nlohmann::json::parse(item->body),
            (nlohmann::json{{"item", "42"}, {"route", "/items/*"}}));

  EXPECT_EQ(get("/nowhere")->status, 404u);
  auto wrong_method = testing::fetch(
      {.port = server_->port(), .method = "DELETE", .target = "/hello", .ca_pem = ca_->cert_pem()});
  ASSERT_TRUE(wrong_method);
  EXPECT_EQ(wrong_method->status, 405u);
}

// One row of the fault table. Without a status the client has to end with an error, and body_ok
// may stay empty because it is not called.
struct FaultCase {
  const char* name;
  Fault fault;
  // What the client sees: a status and a check of the body, or an error.
  std::optional<unsigned> status;
  std::function<bool(const Fetched&)> body_ok;
};

class ScriptedFault : public HttpsServerTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ScriptedFault, IsActedOutOnceThenTheRouteAnswersNormally) {
  const FaultCase& c = GetParam();
  // push scripts the fault for one request, so the second get below has to reach the handler
  // again.
  server_->faults().push("/hello", c.fault);
  auto faulted = get("/hello", 3s);
  if (c.status) {
    ASSERT_TRUE(faulted) << faulted.error();
    EXPECT_EQ(faulted->status, *c.status);
    EXPECT_TRUE(c.body_ok(*faulted)) << faulted->body.substr(0, 200);
  } else {
    EXPECT_FALSE(faulted) << "status " << faulted->status;
    if (!faulted) {
      // The server has to break the connection itself; a timeout would mean it was left open. For
      // the stall of 200 ms this also shows that it ends well within the client's 3 s.
      EXPECT_NE(faulted.error(), "timeout");
    }
  }
  auto normal = get("/hello");
  ASSERT_TRUE(normal) << normal.error();
  EXPECT_EQ(normal->status, 200u);
  // Both requests count, the faulted one too, as the server counts a request before it takes a
  // fault.
  EXPECT_EQ(server_->meters().requests("/hello"), 2u);
}

// With exceptions turned off, parse returns a discarded value for bad input, so a broken body
// fails the check instead of throwing. An empty body is not JSON either.
bool is_json(const Fetched& f) {
  return !nlohmann::json::parse(f.body, nullptr, false).is_discarded();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptedFault,
    ::testing::Values(FaultCase{"status", Fault::http_status(503), 503u,
                                [](const Fetched& f) {
                                  return nlohmann::json::parse(f.body)["httpStatus"] == 503;
                                }},
                      FaultCase{"latency", Fault::latency(50ms), 200u, is_json},
                      FaultCase{"non_json", Fault::non_json_body(), 200u,
                                [](const Fetched& f) {
                                  return !is_json(f) && f.content_type.starts_with("text/html");
                                }},
                      FaultCase{"empty_ok", Fault::empty_ok(), 200u,
                                [](const Fetched& f) { return f.body.empty(); }},
                      FaultCase{"no_content", Fault::no_content(), 204u,
                                [](const Fetched& f) { return f.body.empty(); }},
                      FaultCase{"huge", Fault::huge_body(std::size_t{4} << 20), 200u,
                                [](const Fetched& f) {
                                  // The size need only come close: 4 MiB is 4194304 bytes, so
                                  // anything above 4190208 passes, provided it is still valid
                                  // JSON.
                                  return f.body.size() > (std::size_t{4} << 20) - 4096 &&
                                         is_json(f);
                                }},
                      FaultCase{"deep", Fault::deep_json(500), 200u,
                                [](const Fetched& f) {
                                  return f.body == std::string(500, '[') + std::string(500, ']');
                                }},
                      FaultCase{"reset", Fault::reset(), std::nullopt, {}},
                      FaultCase{"reset_mid_body", Fault::reset_mid_body(), std::nullopt, {}},
                      FaultCase{"truncated_body", Fault::truncated_body(), std::nullopt, {}},
                      FaultCase{"stall", Fault::stall(200ms), std::nullopt, {}}),
    [](const auto& p) { return std::string(p.param.name); });

// Unlike push, always keeps the fault for every request to that pattern until it is cleared; other
// routes are not touched.
TEST_F(HttpsServerTest, StandingFaultHoldsUntilCleared) {
  server_->faults().always("/hello", Fault::http_status(500));
  EXPECT_EQ(get("/hello")->status, 500u);
  EXPECT_EQ(get("/hello")->status, 500u);
  EXPECT_EQ(get("/items/1")->status, 200u);
  server_->faults().clear("/hello");
  EXPECT_EQ(get("/hello")->status, 200u);
}

TEST_F(HttpsServerTest, RecordsRequestsAsSent) {
  const std::string query = "gameName=Se%C3%B1or+%C3%91and%C3%BA&tagLine=LAN%23&empty=";
  ASSERT_TRUE(get("/hello?" + query));
  ASSERT_TRUE(testing::fetch({.port = server_->port(),
                              .method = "POST",
                              .target = "/echo",
                              .body = R"({"a":1})",
                              .ca_pem = ca_->cert_pem()}));
  const auto all = server_->requests().all();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].path, "/hello");
  // The raw query stays as the client sent it, while param() decodes it: "+" becomes a space,
  // "%23" a "#" and "%C3%B1" an "ñ". A key with nothing after its "=" gives an empty value.
  EXPECT_EQ(all[0].query, query);
  EXPECT_EQ(all[0].param("gameName"), "Señor Ñandú");
  EXPECT_EQ(all[0].param("tagLine"), "LAN#");
  EXPECT_EQ(all[0].param("empty"), "");
  EXPECT_EQ(all[1].method, "POST");
  EXPECT_EQ(all[1].body, R"({"a":1})");
  // fetch was given no content type, so this is the one it sends by itself.
  EXPECT_EQ(all[1].header("content-type"), "application/json");
}

TEST_F(HttpsServerTest, CountsRequestsInFlightAndTheirPeak) {
  // The latency keeps each request open long enough for all three to overlap.
  server_->set_latency("/items/*", 1000ms);
  std::vector<std::thread> clients;
  for (int i = 0; i < 3; ++i) {
    clients.emplace_back([this, i] { (void)get("/items/" + std::to_string(i)); });
  }
  EXPECT_TRUE(testing::eventually([&] { return server_->meters().in_flight("/items/*") == 3; }));
  for (auto& t : clients) t.join();
  // The server lets go of a request just after the client has its answer.
  EXPECT_TRUE(testing::eventually([&] { return server_->meters().in_flight("/items/*") == 0; }));
  EXPECT_EQ(server_->meters().peak_in_flight("/items/*"), 3);
  // Requests are counted by their actual path, whereas those in flight are counted by route
  // pattern, so the two checks use different keys.
  EXPECT_EQ(server_->meters().requests("/items/0"), 1u);
  // Each fetch opens a connection of its own, hence three handshakes.
  EXPECT_EQ(server_->meters().handshakes_accepted(), 3u);
}

TEST_F(HttpsServerTest, RestartsOnTheSamePort) {
  const auto port = server_->port();
  server_->stop();
  // Nothing listens any more, so the client already fails while connecting.
  auto refused = get("/hello");
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().starts_with("connect")) << refused.error();
  ASSERT_TRUE(server_->start());
  EXPECT_EQ(server_->port(), port);
  EXPECT_EQ(get("/hello")->status, 200u);
}

// The stall would last an hour, so the test can only finish in time if stop() drops held requests.
// Destroying the context destroys the waiting coroutine, which brings the count in flight back to
// 0.
TEST_F(HttpsServerTest, StopsWhileARequestIsHeld) {
  server_->faults().push("/hello", Fault::stall(std::chrono::hours(1)));
  std::thread client([this] { (void)get("/hello", 10s); });
  // Stopping before the request is in flight would only test a refused connection.
  ASSERT_TRUE(testing::eventually([&] { return server_->meters().in_flight("/hello") == 1; }));
  server_->stop();
  client.join();
  EXPECT_TRUE(testing::eventually([&] { return server_->meters().in_flight("/hello") == 0; }));
}

}  // namespace
}  // namespace qm::peers
