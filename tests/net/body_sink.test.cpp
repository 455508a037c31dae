// Bodies handed to a sink piece by piece: the head first, the cap, stopping, redirects, stalls.
#include "net/http_client.hpp"

#include "support/test_runtime.hpp"
#include "support/time_scale.hpp"
#include "support/tls_test_server.hpp"
#include "test_pki.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace qm::net {
namespace {

using namespace std::chrono_literals;
using test::Reply;
using test::TestPki;
using test::TestRuntime;
using test::TlsTestServer;

// What a sink saw, in order: "head <status> <length or ->" and the pieces joined.
struct Seen {
  // Held by the sink's callbacks while they write. The tests read the fields without it, but only
  // after fetch has returned and its client and runtime are gone.
  std::mutex mutex;
  std::vector<std::string> heads;
  std::string body;
  // Counts the on_piece calls: zero means the sink got no body data, and more than one means the
  // body was split.
  int pieces = 0;
};

// The callbacks keep a reference to seen, so it must outlive the transfer. accept_head is copied
// and becomes the answer of on_head, where false refuses the response. A 200 reply declaring 8
// bytes is recorded as "200 8", and one with no known length as "200 -".
BodySink recording(Seen& seen, bool accept_head = true) {
  BodySink sink;
  sink.on_head = [&seen, accept_head](const ResponseHead& head) {
    std::lock_guard lock(seen.mutex);
    seen.heads.push_back(
        std::to_string(head.status) + " " +
        (head.content_length ? std::to_string(*head.content_length) : std::string("-")));
    return accept_head;
  };
  sink.on_piece = [&seen](std::string_view piece) {
    std::lock_guard lock(seen.mutex);
    // Exactly one head is expected, so this also fails if a redirect's head was passed on before
    // the final one.
    EXPECT_EQ(seen.heads.size(), 1u) << "a piece before the head";
    seen.body.append(piece);
    ++seen.pieces;
    return true;
  };
  return sink;
}

// Trusts the test root certificate, which the local server's certificate needs. The default cap of
// 1048576 bytes leaves room for big_body; the cap test passes a smaller one.
HttpClientOptions download_options(std::size_t cap = std::size_t{1} << 20) {
  HttpClientOptions options;
  options.trust = SystemTrust{TestPki::get().root.cert_pem};
  // Generous: a busy, sanitized build may take seconds for a handshake.
  options.connect_timeout = testing_support::scaled(60s);
  options.max_body_bytes = cap;
  options.max_https_redirects = 3;
  return options;
}

// Each call has its own runtime and client, so no connection carries over between requests. The
// runtime is declared first and is therefore destroyed after the client that uses its executor. A
// client that cannot be created throws, which gtest reports as a failure of the calling test.
HttpResult fetch(const TlsTestServer& server, const std::string& path, Seen& seen,
                 HttpClientOptions options = download_options(), bool accept_head = true) {
  TestRuntime runtime;
  auto client = HttpClient::create(runtime.executor(), std::move(options));
  if (!client) throw std::runtime_error(client.error());
  HttpRequest request;
  request.url = server.base_url() + path;
  request.body_sink = recording(seen, accept_head);
  return runtime.run(client->send(std::move(request)));
}

test::ServerOptions serving() {
  const auto& leaf = TestPki::get().loopback;
  return {leaf.cert_pem, leaf.key_pem, true};
}

// A body large enough to arrive in several pieces.
const std::string& big_body() {
  static const std::string body = [] {
    std::string text;
    // The size is tested before each append, so the text ends with the first number that reaches
    // the limit, at 300002 bytes. Counting upwards makes a lost, repeated or reordered piece show
    // up in a comparison.
    for (int i = 0; text.size() < 300000; ++i) text += std::to_string(i) + ",";
    return text;
  }();
  return body;
}

TEST(BodySink, TakesTheBodyInPiecesAfterTheHeadAndKeepsNoneOfIt) {
  TlsTestServer server(serving(), [](const test::RecordedRequest& r) {
    Reply reply;
    reply.body = big_body();
    reply.chunked = r.target == "/chunked";
    return reply;
  });
  for (const char* path : {"/declared", "/chunked"}) {
    Seen seen;
    const HttpResult result = fetch(server, path, seen);
    ASSERT_TRUE(result) << result.error().text();
    EXPECT_EQ(result->status, 200);
    EXPECT_TRUE(result->body.empty());
    // A chunked reply declares no length, so its head is recorded with a dash; the other path must
    // announce the full size.
    const std::string length =
        std::string(path) == "/chunked" ? "-" : std::to_string(big_body().size());
    EXPECT_EQ(seen.heads, std::vector<std::string>{"200 " + length}) << path;
    EXPECT_EQ(seen.body, big_body()) << path;
    EXPECT_GT(seen.pieces, 1) << path;
  }
}

// on_head runs once with a length of 0 and on_piece not at all, so a receiver cannot count on a
// piece to learn that the response came.
TEST(BodySink, AnEmptyBodyStillGetsItsHead) {
  TlsTestServer server(serving(), [](const test::RecordedRequest&) {
    Reply reply;
    reply.status = 204;
    return reply;
  });
  Seen seen;
  const HttpResult result = fetch(server, "/", seen);
  ASSERT_TRUE(result) << result.error().text();
  EXPECT_EQ(result->status, 204);
  EXPECT_EQ(seen.heads, std::vector<std::string>{"204 0"});
  EXPECT_EQ(seen.pieces, 0);
}

// The refusal comes from the false passed to fetch, not from the 404 status. The /empty path shows
// that it still fails the request when there is no body left to stop.
TEST(BodySink, ARefusedHeadStopsTheTransferBeforeAnyPiece) {
  TlsTestServer server(serving(), [](const test::RecordedRequest& r) {
    Reply reply;
    reply.status = 404;
    reply.body = r.target == "/empty" ? "" : big_body();
    return reply;
  });
  for (const char* path : {"/full", "/empty"}) {
    Seen seen;
    const HttpResult result = fetch(server, path, seen, download_options(), false);
    ASSERT_FALSE(result) << path;
    EXPECT_EQ(result.error().kind, HttpErrorKind::other) << result.error().text();
    EXPECT_NE(result.error().text().find("the receiver stopped the transfer"), std::string::npos);
    EXPECT_EQ(seen.heads.size(), 1u) << path;
    EXPECT_EQ(seen.pieces, 0) << path;
  }
}

TEST(BodySink, TheCapHoldsWhetherTheLengthIsDeclaredOrNot) {
  TlsTestServer server(serving(), [](const test::RecordedRequest& r) {
    Reply reply;
    reply.body = big_body();
    reply.chunked = r.target == "/chunked";
    return reply;
  });
  for (const char* path : {"/declared", "/chunked"}) {
    Seen seen;
    // One byte under the body, 300001 against 300002. Pieces may reach the sink before the cap is
    // hit, so the check below asks only that the whole body did not.
    const HttpResult result = fetch(server, path, seen, download_options(big_body().size() - 1));
    ASSERT_FALSE(result) << path;
    EXPECT_EQ(result.error().kind, HttpErrorKind::body_too_large) << result.error().text();
    EXPECT_LT(seen.body.size(), big_body().size()) << path;
  }
}

TEST(BodySink, FollowsHttpsRedirectsOnlyAndOnlyWhenAsked) {
  // The handler needs the port of the server it is being passed to, which exists only after
  // construction. It captures this pointer by reference, and the pointer must be set before the
  // first request.
  TlsTestServer* self = nullptr;
  TlsTestServer server(serving(), [&self](const test::RecordedRequest& r) {
    Reply reply;
    if (r.target == "/final") {
      reply.body = "the file";
    } else {
      reply.status = 302;
      reply.body = "moved";
      const std::string to = r.target == "/to-http" ? "http://127.0.0.1:" : "https://127.0.0.1:";
      reply.headers = {{"Location", to + std::to_string(self->port()) + "/final"}};
    }
    return reply;
  });
  self = &server;

  Seen followed;
  const HttpResult result = fetch(server, "/to-https", followed);
  ASSERT_TRUE(result) << result.error().text();
  // Only the final head is recorded: the 302 and its body stay hidden from the sink when the
  // redirect is followed. The 8 is the length of "the file".
  EXPECT_EQ(followed.heads, std::vector<std::string>{"200 8"});
  EXPECT_EQ(followed.body, "the file");

  Seen downgraded;
  const HttpResult refused = fetch(server, "/to-http", downgraded);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, HttpErrorKind::protocol) << refused.error().text();
  EXPECT_EQ(downgraded.pieces, 0);

  HttpClientOptions plain = download_options();
  // With no redirects allowed, the 302 is an ordinary response: the request succeeds and the sink
  // gets its head and its five-byte body.
  plain.max_https_redirects = 0;
  Seen kept;
  const HttpResult unfollowed = fetch(server, "/to-https", kept, plain);
  ASSERT_TRUE(unfollowed) << unfollowed.error().text();
  EXPECT_EQ(kept.heads, std::vector<std::string>{"302 5"});
  EXPECT_EQ(kept.body, "moved");
}

TEST(BodySink, AStalledTransferTimesOut) {
  TlsTestServer server(serving(), [](const test::RecordedRequest&) {
    Reply reply;
    reply.fault = Reply::Fault::never_reply;
    return reply;
  });
  HttpClientOptions options = download_options();
  // Far below the connect timeout from download_options, so the silent server does not hold the
  // test for that long.
  options.stall_timeout = 1s;
  Seen seen;
  const HttpResult result = fetch(server, "/", seen, options);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, HttpErrorKind::timeout) << result.error().text();
}

}  // namespace
}  // namespace qm::net
