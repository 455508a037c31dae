// Connection reuse: the local client keeps one pooled connection, the backend client none.
#include "net/http_client.hpp"

#include "http_client_test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace qm::net {
namespace {

using namespace client_test;

// ---- connection pooling -------------------------------------------------------------------------

TEST(HttpClient, LocalClientReusesOnePooledConnection) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) { return ok(); });
  const HttpClient client = local_client(runtime);
  for (int i = 0; i < 5; ++i) {
    const HttpResult result = send(runtime, client, get(server, "/n"));
    ASSERT_TRUE(result.has_value()) << result.error().text();
  }
  EXPECT_EQ(server.accepted(), 1u);
  EXPECT_EQ(server.handshakes(), 1u);
  for (const auto& request : server.requests()) EXPECT_EQ(request.connection, 1u);
}

TEST(HttpClient, BackendClientNeverReusesConnections) {
  TestRuntime runtime;
  const auto& pki = TestPki::get();
  TlsTestServer server(serving(pki.loopback), [](const auto&) { return ok("null"); });

  // The rule: a fresh client per request.
  for (int i = 0; i < 3; ++i) {
    const HttpClient client =
        make_client(runtime, patient(backend_client_options(pki.root.cert_pem)));
    const HttpResult result = send(runtime, client, get(server, "/api/summoner"));
    ASSERT_TRUE(result.has_value()) << result.error().text();
  }
  EXPECT_EQ(server.accepted(), 3u);

  // Even one backend client used three times opens three connections.
  const HttpClient shared =
      make_client(runtime, patient(backend_client_options(pki.root.cert_pem)));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(send(runtime, shared, get(server, "/api/x")).has_value());
  EXPECT_EQ(server.accepted(), 6u);
  EXPECT_EQ(server.handshakes(), 6u);
  EXPECT_TRUE(eventually([&] { return server.open_connections() == 0; }));
}

}  // namespace
}  // namespace qm::net
