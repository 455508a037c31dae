// Transport failures, deadlines, the body cap, error answers and the backend's redirects.
#include "net/http_client.hpp"

#include "http_client_test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace qm::net {
namespace {

using namespace client_test;

// ---- transport failures -------------------------------------------------------------------------

TEST(HttpClient, RefusedConnectionIsAConnectError) {
  TestRuntime runtime;
  const unsigned short port = closed_port();
  HttpRequest request;
  request.url = "https://127.0.0.1:" + std::to_string(port) + "/lol-gameflow/v1/gameflow-phase";
  // The space makes the two forms of the URL differ: the value "b c" has to show up as "b+c" in
  // error.url, so the error names the URL with its encoded query and not just the text put into
  // request.url.
  request.query = {{"a", "b c"}};
  request.basic_auth = BasicAuth{"riot", "s3cretPassw0rd"};
  const HttpResult result = send(runtime, local_client(runtime), std::move(request));

  ASSERT_FALSE(result.has_value());
  const HttpError& error = result.error();
  EXPECT_EQ(error.kind, HttpErrorKind::connect) << error.text();
  // No connection came about, so no part of an answer can have arrived. The tests below that cut a
  // body expect true here, and that flag is what separates the two situations for a caller.
  EXPECT_FALSE(error.response_started);
  EXPECT_FALSE(error.message.empty());
  const std::string url =
      "https://127.0.0.1:" + std::to_string(port) + "/lol-gameflow/v1/gameflow-phase?a=b+c";
  EXPECT_EQ(error.url, url);
  // The opening words of text() tell the stage that failed: "error sending request" here, "error
  // reading response body" once a head has arrived, "response body too large" when the cap is hit.
  // The URL follows in parentheses, then a colon and the detail.
  EXPECT_TRUE(error.text().starts_with("error sending request for url (" + url + "): "))
      << error.text();
  // Secrets never reach an error text.
  EXPECT_EQ(error.text().find("s3cretPassw0rd"), std::string::npos);
  // Basic credentials travel as Base64, which anyone can turn back into the password. Looking for
  // the plain password alone would miss an error text that quotes the Authorization value.
  EXPECT_EQ(error.text().find(base64("riot:s3cretPassw0rd")), std::string::npos);
}

TEST(HttpClient, ResetMidResponse) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) {
    Reply reply = ok(std::string(10000, 'x'));
    // The fault strikes with 100 of the 10000 body bytes sent, after the status line and headers,
    // so the client already knows the status when the transfer breaks.
    reply.fault = Reply::Fault::reset_mid_body;
    reply.partial_bytes = 100;
    return reply;
  });
  const HttpResult result = send(runtime, local_client(runtime), get(server, "/allgamedata"));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, HttpErrorKind::reset) << result.error().text();
  EXPECT_TRUE(result.error().response_started);
  // The status received before the break is kept in the error, so a caller can still see that the
  // server had answered 200.
  EXPECT_EQ(result.error().status, 200);
  EXPECT_TRUE(result.error().text().starts_with("error reading response body for url ("));
}

TEST(HttpClient, ConnectionClosedBeforeBodyEnds) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) {
    Reply reply = ok(std::string(10000, 'x'));
    reply.fault = Reply::Fault::close_mid_body;
    reply.partial_bytes = 100;
    return reply;
  });
  const HttpResult result = send(runtime, local_client(runtime), get(server, "/x"));
  ASSERT_FALSE(result.has_value());
  // An early close counts as the same kind as a hard reset. A truncated body must not pass for a
  // complete one, and callers need only one branch for both ways of losing it.
  EXPECT_EQ(result.error().kind, HttpErrorKind::reset) << result.error().text();
  EXPECT_TRUE(result.error().response_started);
}

TEST(HttpClient, StallPastTheWholeRequestDeadline) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) {
    Reply reply;
    reply.fault = Reply::Fault::never_reply;
    return reply;
  });
  HttpClientOptions options = local_client_options(TestPki::get().root.cert_pem);
  // The deadline is set on the plain local options. Passing them through patient() afterwards
  // would replace the 300 ms with 120 s or more, as it overwrites each timeout that is set.
  options.total_timeout = 300ms;
  const HttpResult result = send(runtime, make_client(runtime, options), get(server, "/stall"));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, HttpErrorKind::timeout) << result.error().text();
  // The server never sends a head, so the timeout falls before the response starts. The kind alone
  // does not tell this; the flag does.
  EXPECT_FALSE(result.error().response_started);
}

TEST(HttpClient, StalledHandshakeHitsTheConnectDeadline) {
  TestRuntime runtime;
  auto silent = serving(TestPki::get().loopback);
  // The server takes the TCP connection but leaves the TLS handshake undone, so the time spent on
  // the handshake has to count towards connect_timeout too.
  silent.tls_handshake = false;
  TlsTestServer server(silent, [](const auto&) { return ok(); });
  HttpClientOptions options = local_client_options(TestPki::get().root.cert_pem);
  // Only this limit is shortened. The total stays at the profile's 5 s, well above 300 ms, so the
  // connect deadline is the first to run out.
  options.connect_timeout = 300ms;
  const HttpResult result = send(runtime, make_client(runtime, options), get(server, "/"));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, HttpErrorKind::timeout) << result.error().text();
}

TEST(HttpClient, ProductionDeadlinesAreTheDefaults) {
  // The text "pem" is no certificate, which does not matter here: the test reads the option values
  // and never creates a client from them. The options are also taken without patient(), which
  // would hide the real deadlines.
  const HttpClientOptions local = local_client_options("pem");
  EXPECT_EQ(local.connect_timeout, 3s);
  EXPECT_EQ(local.total_timeout, 5s);
  EXPECT_EQ(local.tcp_keepalive, 15s);
  EXPECT_EQ(local.max_idle_connection_age, 60s);
  EXPECT_TRUE(local.reuse_connections);
  EXPECT_FALSE(local.proxy_from_environment);
  EXPECT_TRUE(std::holds_alternative<PinnedLoopbackTrust>(local.trust));
  const HttpClientOptions backend = backend_client_options("");
  EXPECT_EQ(backend.connect_timeout, 10s);
  EXPECT_EQ(backend.total_timeout, 30s);
  EXPECT_FALSE(backend.reuse_connections);
  EXPECT_TRUE(std::holds_alternative<SystemTrust>(backend.trust));
  // 32 << 20 is 33554432 bytes, or 32 MiB, and both profiles share it. The shift is done in
  // std::size_t, the type the cap is compared in.
  EXPECT_EQ(local.max_body_bytes, std::size_t{32} << 20);
  EXPECT_EQ(backend.max_body_bytes, std::size_t{32} << 20);
}

TEST(HttpClient, BodyCap) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    // The sizes sit on both sides of the 4096 cap: "/exact" gets 4096 bytes and must pass, the
    // other paths get 4097 and must fail. The cap is therefore the largest size still allowed.
    Reply reply = ok(std::string(r.target == "/exact" ? 4096 : 4097, 'b'));
    // A chunked answer does not give its total size up front, so the client can only notice the
    // 4097th byte while it is receiving. With a declared length it could refuse earlier; both ways
    // must end in the same error.
    reply.chunked = r.target == "/chunked";
    return reply;
  });
  HttpClientOptions options = patient(local_client_options(TestPki::get().root.cert_pem));
  options.max_body_bytes = 4096;
  const HttpClient client = make_client(runtime, options);

  const HttpResult exact = send(runtime, client, get(server, "/exact"));
  ASSERT_TRUE(exact.has_value()) << exact.error().text();
  EXPECT_EQ(exact->body.size(), 4096u);

  for (const char* path : {"/announced", "/chunked"}) {
    const HttpResult result = send(runtime, client, get(server, path));
    ASSERT_FALSE(result.has_value()) << path;
    EXPECT_EQ(result.error().kind, HttpErrorKind::body_too_large) << result.error().text();
    // The message has to name the limit that was exceeded, so a log line shows which cap applied.
    EXPECT_NE(result.error().text().find("4096"), std::string::npos) << result.error().text();
    EXPECT_TRUE(result.error().text().starts_with("response body too large for url ("));
    // The response did arrive, whether its length was declared or not: callers tell that
    // apart from a connection failure (and do not retry it as one).
    EXPECT_TRUE(result.error().response_started) << path;
    EXPECT_EQ(result.error().status, 200) << path;
  }

  // The client is still usable afterwards.
  EXPECT_TRUE(send(runtime, client, get(server, "/exact")).has_value());
}

// An error answer whose body is cut, stalls or never ends must not hold up or fail a client that
// never uses error bodies: its head is the whole answer.
TEST(HttpClient, ErrorAnswersEndAtTheirHeadWhenErrorBodiesAreNotRead) {
  struct Case {
    const char* path;
    int status;
    Reply::Fault fault;
  };
  // One table drives both sides: the server's handler looks up what to send and the loop below
  // looks up what to expect. It is declared ahead of the server, whose handler holds a reference
  // to it, and so outlives it.
  const Case cases[] = {
      {"/stalled", 500, Reply::Fault::stall_mid_body},
      {"/cut", 503, Reply::Fault::close_mid_body},
      {"/reset", 502, Reply::Fault::reset_mid_body},
      {"/whole", 404, Reply::Fault::none},
      {"/huge", 500, Reply::Fault::none},
  };
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [&cases](const test::RecordedRequest& r) {
    Reply reply;
    for (const auto& c : cases) {
      if (r.target != c.path) continue;
      reply.status = c.status;
      reply.fault = c.fault;
      // "/huge" is 8 MiB, or 8388608 bytes, against a cap of 4096. Reading it would end in
      // body_too_large, so a plain 500 result shows that the body was left alone.
      reply.body = std::string(r.target == "/huge" ? std::size_t{8} << 20 : 1000, 'e');
      reply.partial_bytes = 10;
    }
    return reply;
  });
  HttpClientOptions options = patient(backend_client_options(TestPki::get().root.cert_pem));
  options.max_body_bytes = 4096;
  // The whole test rests on the backend profile leaving error bodies unread. If that default
  // changes, the test stops here instead of failing case by case for an unclear reason.
  ASSERT_FALSE(options.read_error_bodies);
  const HttpClient client = make_client(runtime, options);
  for (const auto& c : cases) {
    // A stalled body read to its end would fail at the whole-request deadline instead.
    const HttpResult result = send(runtime, client, get(server, c.path));
    ASSERT_TRUE(result.has_value()) << c.path << ": " << result.error().text();
    EXPECT_EQ(result->status, c.status) << c.path;
    // The body is empty even for "/whole", whose 1000 bytes were sent without a fault: the rule
    // goes by the status and not by whether the body could have been read.
    EXPECT_EQ(result->body, "") << c.path;
  }
  // A success still reads its body, and the default still keeps error bodies.
  const HttpClient reading = local_client(runtime);
  // The same 404 with its 1000 bytes now goes through the local profile, which keeps error bodies,
  // so the difference comes from the options and not from the server.
  const HttpResult whole = send(runtime, reading, get(server, "/whole"));
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->body, std::string(1000, 'e'));
}

TEST(HttpClient, BackendProfileFollowsUpToTenHttpsRedirects) {
  TestRuntime runtime;
  // The handler needs the server's port for its Location headers, but the server does not exist
  // until the handler has been passed to its constructor. The handler therefore captures this
  // pointer by reference, and it is filled in before the first request.
  TlsTestServer* self = nullptr;
  TlsTestServer server(serving(TestPki::get().loopback), [&self](const test::RecordedRequest& r) {
    // "/hop/N/SCHEME" sends on to "/hop/N-1/SCHEME" until N is 0.
    Reply reply;
    const std::string_view target = r.target;
    // The search starts at 5, just past "/hop/". For "/hop/10/https" the slash is found at 7,
    // substr(5, 2) gives "10", and what follows the slash is "https".
    const auto slash = target.find('/', 5);
    const int left = std::stoi(std::string(target.substr(5, slash - 5)));
    const std::string scheme(target.substr(slash + 1));
    if (left == 0) {
      reply.body = R"({"arrived":true})";
      return reply;
    }
    // Even counts answer 302 and odd ones 307, so a chain of ten mixes both kinds of redirect: 10
    // gives 302, 9 gives 307, and so on down to 1.
    reply.status = left % 2 == 0 ? 302 : 307;
    reply.headers = {{"Location", scheme + "://127.0.0.1:" + std::to_string(self->port()) +
                                      "/hop/" + std::to_string(left - 1) + "/" + scheme}};
    return reply;
  });
  self = &server;
  const HttpClient client =
      make_client(runtime, patient(backend_client_options(TestPki::get().root.cert_pem)));

  // Starting at 10 takes exactly ten redirects, 10 to 9 down to 1 to 0, before the 200. Starting
  // at 11 needs one more and has to fail, which pins the limit from both sides.
  const HttpResult ten = send(runtime, client, get(server, "/hop/10/https"));
  ASSERT_TRUE(ten.has_value()) << ten.error().text();
  EXPECT_EQ(ten->status, 200);
  EXPECT_EQ(ten->body, R"({"arrived":true})");

  const HttpResult eleven = send(runtime, client, get(server, "/hop/11/https"));
  ASSERT_FALSE(eleven.has_value());
  EXPECT_EQ(eleven.error().kind, HttpErrorKind::protocol) << eleven.error().text();

  const HttpResult plain = send(runtime, client, get(server, "/hop/1/http"));
  ASSERT_FALSE(plain.has_value());
  EXPECT_EQ(plain.error().kind, HttpErrorKind::protocol) << plain.error().text();
}

}  // namespace
}  // namespace qm::net
