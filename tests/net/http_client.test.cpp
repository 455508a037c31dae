/*
 * Exercises the HTTP client end to end against a TLS server running in the test process, with
 * certificates issued by a test PKI. Usually a test gives the server a leaf and a handler that
 * scripts replies and faults, builds a client from the local or the backend options, and sends
 * through a TestRuntime. It then checks two sides: the HttpResult the client returned, and what
 * the server recorded, such as requests, accepted connections and handshakes. The runtime is
 * declared ahead of the clients that run on its executor, so it is destroyed after them. The last
 * two tests cover LazyHttpClient, which builds its client on first use and keeps the outcome.
 */
#include "net/http_client.hpp"

#include "support/test_runtime.hpp"
#include "support/time_scale.hpp"
#include "support/tls_test_server.hpp"
#include "test_pki.hpp"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/use_future.hpp>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace qm::net {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using test::Leaf;
using test::Reply;
using test::TestPki;
using test::TestRuntime;
using test::TlsTestServer;

std::string base64(std::string_view text) {
  // EVP_EncodeBlock writes four characters for each started group of three input bytes and then a
  // NUL, hence the extra byte. For "riot:" the five bytes make (5 + 2) / 3 = 2 groups, so the
  // buffer holds 4 * 2 + 1 = 9 bytes.
  std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  // The returned count leaves out the NUL, so this drops it: 9 bytes become 8 for "riot:". Left
  // in, it would become part of the string and break the comparison with a header value.
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Leaves the status at Reply's default, which the tests read back as 200.
Reply ok(std::string body = "ok") {
  Reply reply;
  reply.body = std::move(body);
  return reply;
}

test::ServerOptions serving(const Leaf& leaf) {
  return {leaf.cert_pem, leaf.key_pem, true};
}

// The program's own deadlines (3 s to connect to a local peer, 5 s in all) hold on a user's
// machine; a busy, sanitized build can take longer than that for fifty handshakes at once. A
// test about anything but the deadlines keeps them generous, stretched by the time scale.
HttpClientOptions patient(HttpClientOptions options) {
  // A deadline that is not set stays unset. One that is set is replaced whatever its value, so a
  // test about a short deadline must not pass its options through here after setting it.
  if (options.connect_timeout) options.connect_timeout = testing_support::scaled(60s);
  if (options.total_timeout) options.total_timeout = testing_support::scaled(120s);
  return options;
}

HttpClient make_client(TestRuntime& runtime, HttpClientOptions options) {
  auto client = HttpClient::create(runtime.executor(), std::move(options));
  // GoogleTest's ASSERT macros return from a void function, so a helper with a result throws
  // instead. By default the framework reports the exception as a failure of the running test.
  if (!client) throw std::runtime_error(client.error());
  return *client;
}

// The default root is the one the PKI's loopback leaf verifies against. A test that passes another
// root needs a server whose leaf was issued by that one.
HttpClient local_client(TestRuntime& runtime,
                        const std::string& root_pem = TestPki::get().root.cert_pem) {
  return make_client(runtime, patient(local_client_options(root_pem)));
}

// Blocks until the coroutine has produced its result, so successive calls never overlap. The
// pooling test depends on this: a second request that started before the first ended could need a
// connection of its own.
HttpResult send(TestRuntime& runtime, const HttpClient& client, HttpRequest request) {
  return runtime.run(client.send(std::move(request)));
}

// The host changes only the name written in the URL. A trust case can thus reach the same server
// as "localhost" and see whether the client minds which name was used.
HttpRequest get(const TlsTestServer& server, std::string path = "/",
                std::string_view host = "127.0.0.1") {
  HttpRequest request;
  request.url = server.base_url(host) + path;
  return request;
}

// A port nobody listens on: bound once by us, then released.
unsigned short closed_port() {
  asio::io_context io;
  // Port 0 lets the system pick a free port. The number has to be read while the acceptor is still
  // open; its destructor then closes the socket, and a later connect is refused.
  asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  return acceptor.local_endpoint().port();
}

// Waits for something another thread brings about, such as the server noticing a closed
// connection, by asking every 10 ms. The limit is stretched by the time scale, and a true answer
// ends the wait at once.
template <class Predicate>
bool eventually(Predicate predicate, std::chrono::milliseconds limit = 30s) {
  const auto until = std::chrono::steady_clock::now() + testing_support::scaled(limit);
  while (std::chrono::steady_clock::now() < until) {
    if (predicate()) return true;
    std::this_thread::sleep_for(10ms);
  }
  // One last look after the deadline: the predicate may have become true during the final sleep,
  // and a slow machine should not fail for that.
  return predicate();
}

// ---- requests as sent ---------------------------------------------------------------------------

TEST(HttpClient, GetCarriesExactQueryAndBasicAuth) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) { return ok("hello"); });
  const HttpClient client = local_client(runtime);

  HttpRequest request = get(server, "/lol-summoner/v1/summoners");
  // The expected target shows form encoding: pairs keep their order, a space becomes "+", and a
  // literal "+" becomes "%2B" so that the two stay distinct. "ñ" is escaped as its two UTF-8
  // bytes, C3 and B1. "~" is escaped as well, while "*", "-", "." and "_" pass unchanged.
  request.query = {{"region", "la1"}, {"gameName", "Ana B#LA1"}, {"note", "ñ+&=~*-._"}};
  // The password has a colon, a space and a non-ASCII letter. Only the first colon separates user
  // from password in Basic credentials, so the later one must reach the server untouched.
  request.basic_auth = BasicAuth{"riot", "pa:ss wörd"};
  const HttpResult result = send(runtime, client, std::move(request));

  // The text streamed into an assertion is evaluated only when the assertion fails. That is why
  // result.error() may stand here although a successful result holds no error.
  ASSERT_TRUE(result.has_value()) << result.error().text();
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, "hello");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(
      requests[0].target,
      "/lol-summoner/v1/summoners?region=la1&gameName=Ana+B%23LA1&note=%C3%B1%2B%26%3D%7E*-._");
  EXPECT_EQ(requests[0].header("Authorization"), "Basic " + base64("riot:pa:ss wörd"));
  EXPECT_EQ(requests[0].count_header("Authorization"), 1u);
  EXPECT_FALSE(requests[0].header("Content-Type").has_value());
  // libcurl can add "Expect: 100-continue" by itself to some requests with a body; a plain GET
  // must show neither that nor a content type.
  EXPECT_FALSE(requests[0].header("Expect").has_value());
  EXPECT_TRUE(requests[0].body.empty());
}

TEST(HttpClient, EmptyPasswordStillSendsUserAndColon) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) { return ok(); });
  HttpRequest request = get(server, "/x");
  request.basic_auth = BasicAuth{"riot", ""};
  ASSERT_TRUE(send(runtime, local_client(runtime), std::move(request)).has_value());
  // With an empty password the credentials are still "riot:", colon included. Encoding only "riot"
  // would give a different header, which a server need not accept.
  EXPECT_EQ(server.requests().at(0).header("Authorization"), "Basic " + base64("riot:"));
}

TEST(HttpClient, JsonBodiesAndMethods) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) { return ok("{}"); });
  const HttpClient client = local_client(runtime);

  HttpRequest post = get(server, "/api/champ-select");
  // No content type is set here, yet the server must see application/json: the client supplies it
  // for a body that comes without one.
  post.method = "POST";
  post.body = R"({"puuid":"p","region":"LA1"})";
  ASSERT_TRUE(send(runtime, client, std::move(post)).has_value());

  HttpRequest put = get(server, "/lol-perks/v1/pages/42");
  put.method = "PUT";
  // This request brings its own content type. The count of 1 checked below shows that the client's
  // default does not join it as a second header.
  put.headers = {{"Content-Type", "application/json"}};
  put.body = R"({"name":"Página"})";
  ASSERT_TRUE(send(runtime, client, std::move(put)).has_value());

  HttpRequest del = get(server, "/thing");
  del.method = "DELETE";
  ASSERT_TRUE(send(runtime, client, std::move(del)).has_value());

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, R"({"puuid":"p","region":"LA1"})");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
  EXPECT_EQ(requests[1].method, "PUT");
  EXPECT_EQ(requests[1].target, "/lol-perks/v1/pages/42");
  EXPECT_EQ(requests[1].body, R"({"name":"Página"})");
  EXPECT_EQ(requests[1].count_header("Content-Type"), 1u);
  EXPECT_EQ(requests[2].method, "DELETE");
  EXPECT_TRUE(requests[2].body.empty());
}

// A result holds a value as soon as a whole response has arrived, whatever its status. Callers who
// care about the outcome must ask success() or read the status; has_value() alone only says that
// the transfer worked.
TEST(HttpClient, AnyStatusIsAResponseAndRedirectsAreNotFollowed) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    Reply reply;
    if (r.target == "/missing") {
      reply.status = 404;
      reply.body = "nope";
    } else if (r.target == "/moved") {
      reply.status = 302;
      reply.headers = {{"Location", "/elsewhere"}};
    } else {
      reply.status = 599;
      reply.headers = {{"X-Thing", "a b"}};
    }
    return reply;
  });
  const HttpClient client = local_client(runtime);

  const HttpResult missing = send(runtime, client, get(server, "/missing"));
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->body, "nope");
  EXPECT_FALSE(missing->success());

  const HttpResult moved = send(runtime, client, get(server, "/moved"));
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->status, 302);
  // The server sent "Location" and "X-Thing", but the lookups use lower case: header names are
  // matched without regard to case.
  EXPECT_EQ(moved->header("location"), "/elsewhere");

  const HttpResult odd = send(runtime, client, get(server, "/odd"));
  ASSERT_TRUE(odd.has_value());
  EXPECT_EQ(odd->status, 599);
  EXPECT_EQ(odd->header("x-thing"), "a b");

  EXPECT_EQ(server.requests().size(), 3u);  // nothing asked for /elsewhere
}

// ---- connection pooling -------------------------------------------------------------------------

TEST(HttpClient, LocalClientReusesOnePooledConnection) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) { return ok(); });
  const HttpClient client = local_client(runtime);
  for (int i = 0; i < 5; ++i) {
    const HttpResult result = send(runtime, client, get(server, "/n"));
    ASSERT_TRUE(result.has_value()) << result.error().text();
  }
  // Five requests in a row share one TCP connection and one handshake. The server numbers
  // connections from 1, so each recorded request must carry that number.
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
  // Three clients with one request each make three connections. The shared client below adds three
  // more, so the count ends at 6; with reuse it would stop at 4.
  EXPECT_EQ(server.accepted(), 3u);

  // Even one backend client used three times opens three connections.
  const HttpClient shared =
      make_client(runtime, patient(backend_client_options(pki.root.cert_pem)));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(send(runtime, shared, get(server, "/api/x")).has_value());
  EXPECT_EQ(server.accepted(), 6u);
  EXPECT_EQ(server.handshakes(), 6u);
  // Polled rather than checked once, because the client can return its result before the server's
  // side has seen the connection close.
  EXPECT_TRUE(eventually([&] { return server.open_connections() == 0; }));
}

// ---- transport failures -------------------------------------------------------------------------

TEST(HttpClient, RefusedConnectionIsAConnectError) {
  TestRuntime runtime;
  const unsigned short port = closed_port();
  HttpRequest request;
  request.url = "https://127.0.0.1:" + std::to_string(port) + "/lol-gameflow/v1/gameflow-phase";
  // The query is part of the URL shown in the error, in its encoded form: "b c" appears as "b+c".
  // What must stay out of the text is the password, both as typed and inside its base64 form.
  request.query = {{"a", "b c"}};
  request.basic_auth = BasicAuth{"riot", "s3cretPassw0rd"};
  const HttpResult result = send(runtime, local_client(runtime), std::move(request));

  ASSERT_FALSE(result.has_value());
  const HttpError& error = result.error();
  EXPECT_EQ(error.kind, HttpErrorKind::connect) << error.text();
  // Nothing was received, so response_started is false. The tests that break a transfer after the
  // head expect true, and a caller can use the difference to tell an unreachable peer from a
  // broken answer.
  EXPECT_FALSE(error.response_started);
  EXPECT_FALSE(error.message.empty());
  const std::string url =
      "https://127.0.0.1:" + std::to_string(port) + "/lol-gameflow/v1/gameflow-phase?a=b+c";
  EXPECT_EQ(error.url, url);
  EXPECT_TRUE(error.text().starts_with("error sending request for url (" + url + "): "))
      << error.text();
  // Secrets never reach an error text.
  EXPECT_EQ(error.text().find("s3cretPassw0rd"), std::string::npos);
  EXPECT_EQ(error.text().find(base64("riot:s3cretPassw0rd")), std::string::npos);
}

TEST(HttpClient, ResetMidResponse) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) {
    Reply reply = ok(std::string(10000, 'x'));
    reply.fault = Reply::Fault::reset_mid_body;
    // Only 100 of the 10000 body bytes go out before the reset. The head has arrived by then,
    // which is why the error carries status 200 and its text speaks of reading the body instead of
    // sending the request.
    reply.partial_bytes = 100;
    return reply;
  });
  const HttpResult result = send(runtime, local_client(runtime), get(server, "/allgamedata"));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, HttpErrorKind::reset) << result.error().text();
  EXPECT_TRUE(result.error().response_started);
  EXPECT_EQ(result.error().status, 200);
  EXPECT_TRUE(result.error().text().starts_with("error reading response body for url ("));
}

TEST(HttpClient, ConnectionClosedBeforeBodyEnds) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) {
    Reply reply = ok(std::string(10000, 'x'));
    // This time the server closes instead of resetting, again after 100 of 10000 bytes. The client
    // reports the same kind for both, so a short body is never handed over as a complete one.
    reply.fault = Reply::Fault::close_mid_body;
    reply.partial_bytes = 100;
    return reply;
  });
  const HttpResult result = send(runtime, local_client(runtime), get(server, "/x"));
  ASSERT_FALSE(result.has_value());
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
  // Set without patient(), which would replace it. The 3 s connect deadline stays in place, so the
  // 300 ms for the whole request run out first. No reply head was sent, hence response_started is
  // false.
  options.total_timeout = 300ms;
  const HttpResult result = send(runtime, make_client(runtime, options), get(server, "/stall"));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, HttpErrorKind::timeout) << result.error().text();
  EXPECT_FALSE(result.error().response_started);
}

TEST(HttpClient, StalledHandshakeHitsTheConnectDeadline) {
  TestRuntime runtime;
  auto silent = serving(TestPki::get().loopback);
  // The server does no TLS handshake, so the client waits for an answer that does not come.
  // libcurl counts the handshake as part of connecting, which puts this wait under the connect
  // deadline even though TCP is already up.
  silent.tls_handshake = false;
  TlsTestServer server(silent, [](const auto&) { return ok(); });
  HttpClientOptions options = local_client_options(TestPki::get().root.cert_pem);
  options.connect_timeout = 300ms;
  const HttpResult result = send(runtime, make_client(runtime, options), get(server, "/"));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, HttpErrorKind::timeout) << result.error().text();
}

TEST(HttpClient, ProductionDeadlinesAreTheDefaults) {
  // The options only carry the PEM text; it is parsed by HttpClient::create. That is why a
  // placeholder will do here, while CreateRejectsBadCertificates expects such text to be refused.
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
  // 32 << 20 is 33,554,432 bytes, or 32 MiB, for both profiles.
  EXPECT_EQ(local.max_body_bytes, std::size_t{32} << 20);
  EXPECT_EQ(backend.max_body_bytes, std::size_t{32} << 20);
}

TEST(HttpClient, BodyCap) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    // The cap is inclusive: 4096 bytes pass and 4097 fail. The two longer replies differ in
    // framing. One declares its length up front; the chunked one does not, so its size shows only
    // as the data comes in.
    Reply reply = ok(std::string(r.target == "/exact" ? 4096 : 4097, 'b'));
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
    // The error text names the limit, so a log line alone tells which cap was hit.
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
  const Case cases[] = {
      {"/stalled", 500, Reply::Fault::stall_mid_body},
      {"/cut", 503, Reply::Fault::close_mid_body},
      {"/reset", 502, Reply::Fault::reset_mid_body},
      {"/whole", 404, Reply::Fault::none},
      {"/huge", 500, Reply::Fault::none},
  };
  TestRuntime runtime;
  // The handler refers to the cases table, which must therefore outlive the server. It is declared
  // earlier and so destroyed later.
  TlsTestServer server(serving(TestPki::get().loopback), [&cases](const test::RecordedRequest& r) {
    Reply reply;
    for (const auto& c : cases) {
      if (r.target != c.path) continue;
      reply.status = c.status;
      reply.fault = c.fault;
      // The "/huge" body is 8 << 20 = 8,388,608 bytes, far above the 4096-byte cap set below. It
      // must still not end as body_too_large, since the client stops at the head and does not
      // count the body.
      reply.body = std::string(r.target == "/huge" ? std::size_t{8} << 20 : 1000, 'e');
      reply.partial_bytes = 10;
    }
    return reply;
  });
  HttpClientOptions options = patient(backend_client_options(TestPki::get().root.cert_pem));
  options.max_body_bytes = 4096;
  // The test means something only while the backend profile leaves error bodies unread, so a
  // changed default should stop it here and not in a confusing later check.
  ASSERT_FALSE(options.read_error_bodies);
  const HttpClient client = make_client(runtime, options);
  for (const auto& c : cases) {
    // A stalled body read to its end would fail at the whole-request deadline instead.
    const HttpResult result = send(runtime, client, get(server, c.path));
    ASSERT_TRUE(result.has_value()) << c.path << ": " << result.error().text();
    EXPECT_EQ(result->status, c.status) << c.path;
    // The body is empty even for "/whole", whose 1000 bytes arrive without a fault. Whether an
    // error body is returned thus depends on the option, not on how much of it happened to arrive.
    EXPECT_EQ(result->body, "") << c.path;
  }
  // A success still reads its body, and the default still keeps error bodies.
  const HttpClient reading = local_client(runtime);
  const HttpResult whole = send(runtime, reading, get(server, "/whole"));
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->body, std::string(1000, 'e'));
}

TEST(HttpClient, BackendProfileFollowsUpToTenHttpsRedirects) {
  TestRuntime runtime;
  // The handler needs the server's port for its Location headers, but the server is built with the
  // handler. The pointer closes that circle: it is filled right after construction and before the
  // first request, since the handler dereferences it for each hop above 0.
  TlsTestServer* self = nullptr;
  TlsTestServer server(serving(TestPki::get().loopback), [&self](const test::RecordedRequest& r) {
    // "/hop/N/SCHEME" sends on to "/hop/N-1/SCHEME" until N is 0.
    Reply reply;
    const std::string_view target = r.target;
    // "/hop/" is five characters long, so the number starts at index 5. In "/hop/10/https" the
    // next slash is at 7; substr(5, 2) gives "10" and the rest from index 8 gives "https".
    const auto slash = target.find('/', 5);
    const int left = std::stoi(std::string(target.substr(5, slash - 5)));
    const std::string scheme(target.substr(slash + 1));
    if (left == 0) {
      reply.body = R"({"arrived":true})";
      return reply;
    }
    // Even hops answer 302 and odd ones 307, so one chain covers both. From 10 the first answer is
    // a 302 to "/hop/9/https", and the tenth redirect leads to "/hop/0/https", which returns the
    // body.
    reply.status = left % 2 == 0 ? 302 : 307;
    reply.headers = {{"Location", scheme + "://127.0.0.1:" + std::to_string(self->port()) +
                                      "/hop/" + std::to_string(left - 1) + "/" + scheme}};
    return reply;
  });
  self = &server;
  const HttpClient client =
      make_client(runtime, patient(backend_client_options(TestPki::get().root.cert_pem)));

  const HttpResult ten = send(runtime, client, get(server, "/hop/10/https"));
  ASSERT_TRUE(ten.has_value()) << ten.error().text();
  EXPECT_EQ(ten->status, 200);
  EXPECT_EQ(ten->body, R"({"arrived":true})");

  // One redirect more than allowed is an error, not a response with status 307 or 302. The client
  // does not hand back the last redirect it saw.
  const HttpResult eleven = send(runtime, client, get(server, "/hop/11/https"));
  ASSERT_FALSE(eleven.has_value());
  EXPECT_EQ(eleven.error().kind, HttpErrorKind::protocol) << eleven.error().text();

  const HttpResult plain = send(runtime, client, get(server, "/hop/1/http"));
  ASSERT_FALSE(plain.has_value());
  EXPECT_EQ(plain.error().kind, HttpErrorKind::protocol) << plain.error().text();
}

// ---- trust --------------------------------------------------------------------------------------

struct TrustCase {
  const char* name;
  test::LeafSpec spec;
  bool other_root = false;
  std::string_view host = "127.0.0.1";
  bool accepted = true;
};

// Every call makes its own leaf, runtime, server and client, so no pooled connection or TLS
// session from one case can decide the next. The spec describes the leaf, and other_root picks the
// authority that signs it.
HttpResult fetch_with_leaf(const TrustCase& c, const HttpClientOptions& options) {
  const auto& pki = TestPki::get();
  const Leaf leaf = test::make_leaf(c.other_root ? pki.other_root : pki.root, c.spec);
  TestRuntime runtime;
  TlsTestServer server(serving(leaf), [](const auto&) { return ok(); });
  return send(runtime, make_client(runtime, options), get(server, "/", c.host));
}

TEST(HttpClient, LocalProfileTrustRule) {
  using std::chrono::hours;
  const std::vector<TrustCase> cases = {
      {"valid, both names", {.dns_names = {"localhost"}, .ip_addresses = {"127.0.0.1"}}},
      {"expired leaf",
       {.ip_addresses = {"127.0.0.1"}, .not_before = -hours(48), .not_after = -hours(24)}},
      {"not yet valid leaf",
       {.dns_names = {"localhost"}, .not_before = hours(24), .not_after = hours(48)}},
      {"localhost only, reached as 127.0.0.1", {.dns_names = {"localhost"}}},
      {"127.0.0.1 only, reached as localhost", {.ip_addresses = {"127.0.0.1"}}, false, "localhost"},
      {"common name 127.0.0.1, no SAN", {.common_name = "127.0.0.1"}},
      {"common name localhost, no SAN", {.common_name = "localhost"}},
      {"signed by another root", {.ip_addresses = {"127.0.0.1"}}, true, "127.0.0.1", false},
      {"expired and signed by another root",
       {.ip_addresses = {"127.0.0.1"}, .not_before = -hours(48), .not_after = -hours(24)},
       true,
       "127.0.0.1",
       false},
      {"names a public host", {.dns_names = {"example.com"}}, false, "127.0.0.1", false},
      {"names another loopback address",
       {.ip_addresses = {"127.0.0.2"}},
       false,
       "127.0.0.1",
       false},
      {"names a subdomain of localhost",
       {.dns_names = {"evil.localhost"}},
       false,
       "127.0.0.1",
       false},
      {"expired and names a public host",
       {.dns_names = {"example.com"}, .not_before = -hours(48), .not_after = -hours(24)},
       false,
       "127.0.0.1",
       false},
      {"no name at all", {.common_name = "qm test leaf"}, false, "127.0.0.1", false},
  };
  const HttpClientOptions options = patient(local_client_options(TestPki::get().root.cert_pem));
  for (const TrustCase& c : cases) {
    const HttpResult result = fetch_with_leaf(c, options);
    if (c.accepted) {
      EXPECT_TRUE(result.has_value()) << c.name << ": " << result.error().text();
    } else {
      ASSERT_FALSE(result.has_value()) << c.name;
      // A rejection must appear as a TLS error. Checking only for failure would also let a refused
      // connection or a timeout pass as a correct verdict.
      EXPECT_EQ(result.error().kind, HttpErrorKind::tls) << c.name << ": " << result.error().text();
    }
  }
}

TEST(HttpClient, LocalProfileAcceptsAVersion1Root) {
  // The game's published root is an X.509 v1 certificate without extensions.
  const test::CertificateAuthority v1 = test::make_authority("Version 1 Root", true);
  // A version 1 certificate cannot carry the basicConstraints extension that marks an authority. A
  // verifier that insisted on it would turn down this chain although the root is the pinned one.
  const Leaf leaf = test::make_leaf(v1, {.ip_addresses = {"127.0.0.1"}});
  TestRuntime runtime;
  TlsTestServer server(serving(leaf), [](const auto&) { return ok(); });
  const HttpResult result = send(
      runtime, make_client(runtime, patient(local_client_options(v1.cert_pem))), get(server, "/"));
  EXPECT_TRUE(result.has_value()) << result.error().text();
}

TEST(HttpClient, BackendProfileTrustRule) {
  const auto& pki = TestPki::get();
  const TrustCase trusted{"valid", {.ip_addresses = {"127.0.0.1"}}};
  // Without the extra authority, the test CA is not trusted (the system store does not hold it).
  const HttpResult untrusted = fetch_with_leaf(trusted, patient(backend_client_options("")));
  ASSERT_FALSE(untrusted.has_value());
  EXPECT_EQ(untrusted.error().kind, HttpErrorKind::tls) << untrusted.error().text();

  // The same leaf that failed above now passes, so the missing authority was the reason for the
  // failure, not the name or the dates.
  const HttpClientOptions with_ca = patient(backend_client_options(pki.root.cert_pem));
  const HttpResult accepted = fetch_with_leaf(trusted, with_ca);
  EXPECT_TRUE(accepted.has_value()) << accepted.error().text();

  // The backend keeps normal host-name verification and the validity period.
  for (const TrustCase& c : std::vector<TrustCase>{
           {"other host", {.dns_names = {"example.com"}}, false, "127.0.0.1", false},
           {"expired",
            {.ip_addresses = {"127.0.0.1"},
            .not_before = -std::chrono::hours(48),
            .not_after = -std::chrono::hours(24)},
            false,
            "127.0.0.1",
            false},
           {"other root", {.ip_addresses = {"127.0.0.1"}}, true, "127.0.0.1", false}}) {
    const HttpResult result = fetch_with_leaf(c, with_ca);
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error().kind, HttpErrorKind::tls) << c.name << ": " << result.error().text();
  }
}

TEST(HttpClient, CreateRejectsBadCertificates) {
  TestRuntime runtime;
  EXPECT_FALSE(HttpClient::create(runtime.executor(), local_client_options("")).has_value());
  EXPECT_FALSE(
      HttpClient::create(runtime.executor(), local_client_options("not a pem")).has_value());
  // The text has the PEM markers, but what stands between them is not a certificate. Finding the
  // markers is not enough, and the error has to come from create, before a request is attempted.
  EXPECT_FALSE(HttpClient::create(runtime.executor(),
                                  backend_client_options("-----BEGIN CERTIFICATE-----\nAAAA\n"
                                                         "-----END CERTIFICATE-----\n"))
                   .has_value());
  EXPECT_TRUE(HttpClient::create(runtime.executor(), backend_client_options("")).has_value());
}

// ---- concurrency, cancellation, lifetime --------------------------------------------------------

TEST(HttpClient, ManyStalledRequestsOnTwoThreadsAllComplete) {
  TestRuntime runtime(2);
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    Reply reply = ok(r.target);
    reply.delay = 300ms;
    return reply;
  });
  const HttpClient client = local_client(runtime);
  constexpr int kRequests = 50;
  std::vector<std::future<HttpResult>> futures;
  // All fifty requests are started before the first is awaited, so they are in flight together on
  // two threads while the server holds each reply for 300 ms. Every body echoes its own path,
  // which shows that no future received another request's response.
  for (int i = 0; i < kRequests; ++i) {
    futures.push_back(client.async_send(get(server, "/r" + std::to_string(i)), asio::use_future));
  }
  for (int i = 0; i < kRequests; ++i) {
    // The wait is bounded so that a lost completion fails the test instead of hanging it. It is
    // longer than the 120 s request deadline, stretched by the same scale, so a request that is
    // merely slow reports its own timeout first.
    ASSERT_EQ(futures[i].wait_for(testing_support::scaled(300s)), std::future_status::ready) << i;
    const HttpResult result = futures[i].get();
    ASSERT_TRUE(result.has_value()) << i << ": " << result.error().text();
    EXPECT_EQ(result->body, "/r" + std::to_string(i));
  }
  EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kRequests));
}

TEST(HttpClient, ManyBackendClientsAtOnce) {
  TestRuntime runtime(2);
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    Reply reply = ok(r.target);
    reply.delay = 100ms;
    return reply;
  });
  std::vector<std::future<HttpResult>> futures;
  for (int i = 0; i < 20; ++i) {
    const HttpClient client =
        make_client(runtime, patient(backend_client_options(TestPki::get().root.cert_pem)));
    futures.push_back(client.async_send(get(server, "/b" + std::to_string(i)), asio::use_future));
  }  // every handle dropped here: each request keeps its own client alive
  for (int i = 0; i < 20; ++i) {
    const HttpResult result = futures[i].get();
    ASSERT_TRUE(result.has_value()) << result.error().text();
    EXPECT_EQ(result->body, "/b" + std::to_string(i));
  }
  // One connection for each client, even with all twenty busy at the same time.
  EXPECT_EQ(server.accepted(), 20u);
}

TEST(HttpClient, CancellingTheAwaitingOperationAbortsTheTransfer) {
  using namespace asio::experimental::awaitable_operators;
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    Reply reply = ok("late");
    if (r.target == "/stall") reply.fault = Reply::Fault::never_reply;
    return reply;
  });
  const HttpClient client = local_client(runtime);

  const auto raced =
      runtime.run([&]() -> asio::awaitable<std::variant<HttpResult, std::monostate>> {
        asio::steady_timer timer(co_await asio::this_coro::executor, 200ms);
        // The || operator cancels the side still running when the other one finishes. After 200 ms
        // the timer wins, the send is cancelled, and the variant holds its second alternative,
        // index 1.
        co_return co_await (client.send(get(server, "/stall")) ||
                            timer.async_wait(asio::use_awaitable));
      }());
  EXPECT_EQ(raced.index(), 1u);  // the timer won
  // The abandoned transfer's connection is closed, not left hanging.
  EXPECT_TRUE(eventually([&] { return server.open_connections() == 0; }));

  // Cancelling one transfer must not spoil the client: the next request on the same handle gets
  // its full answer.
  const HttpResult after = send(runtime, client, get(server, "/fine"));
  ASSERT_TRUE(after.has_value()) << after.error().text();
  EXPECT_EQ(after->body, "late");
}

TEST(HttpClient, CancellationSignalCompletesWithCancelled) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) {
    Reply reply;
    reply.fault = Reply::Fault::never_reply;
    return reply;
  });
  const HttpClient client = local_client(runtime);
  // The first round asks for cancellation right after the start, the second after 150 ms, when the
  // request has had time to get under way. Both must end in the same error kind.
  for (const auto wait : {0ms, 150ms}) {
    // The signal has to outlive the operation bound to its slot. Each round waits for the future
    // before the signal goes out of scope, and the posted lambda, which refers to it, has run by
    // then.
    asio::cancellation_signal signal;
    auto future = client.async_send(get(server, "/stall"),
                                    asio::bind_cancellation_slot(signal.slot(), asio::use_future));
    std::this_thread::sleep_for(wait);
    // Emitted from the io_context, as cancellation must not race the operation's own thread.
    asio::post(runtime.context(), [&] { signal.emit(asio::cancellation_type::terminal); });
    // Ten seconds is far below the patient request deadline, so a cancellation that was ignored
    // shows up here and cannot pass by waiting for the timeout.
    ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
    const HttpResult result = future.get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, HttpErrorKind::cancelled) << result.error().text();
  }
}

TEST(HttpClient, DroppingTheClientMidRequestLetsItFinish) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) {
    Reply reply = ok("done");
    reply.delay = 200ms;
    return reply;
  });
  // Declared outside the block, so the future survives the client handle. The handle is gone while
  // the server is still holding the reply for 200 ms, and the result must arrive all the same.
  std::future<HttpResult> future;
  {
    const HttpClient client = local_client(runtime);
    future = client.async_send(get(server, "/x"), asio::use_future);
  }
  const HttpResult result = future.get();
  ASSERT_TRUE(result.has_value()) << result.error().text();
  EXPECT_EQ(result->body, "done");
}

TEST(HttpClient, InvalidRequestsFailWithoutSending) {
  TestRuntime runtime;
  const HttpClient client = local_client(runtime);
  HttpRequest bad_scheme;
  bad_scheme.url = "ftp://127.0.0.1/x";
  const HttpResult ftp = send(runtime, client, bad_scheme);
  ASSERT_FALSE(ftp.has_value());
  EXPECT_EQ(ftp.error().kind, HttpErrorKind::protocol) << ftp.error().text();

  HttpRequest bad_header;
  // Where nothing listens on port 1, an attempt to connect would end with the connect kind.
  // Getting protocol instead shows that the header was checked first.
  bad_header.url = "https://127.0.0.1:1/x";
  // The line break would end the header early and make "Injected: yes" a header of its own. The
  // client must refuse the value, not send it or quietly trim it.
  bad_header.headers = {{"X-Evil", "a\r\nInjected: yes"}};
  const HttpResult header = send(runtime, client, bad_header);
  ASSERT_FALSE(header.has_value());
  EXPECT_EQ(header.error().kind, HttpErrorKind::protocol);
}

#ifndef _WIN32
std::size_t open_descriptors() {
  std::size_t count = 0;
  // The iterator holds a descriptor of its own while it reads the directory, so the count includes
  // it. Since this is so in each call, two counts can still be compared with each other.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// Runs through a success, a reset, an oversized body, a cancelled transfer and a refused
// connection, the ways a request can end that might leave a socket behind. Everything it opens is
// local, so the clients, server and runtime are all gone when it returns and only a leak can
// remain.
void exercise_every_path() {
  using namespace asio::experimental::awaitable_operators;
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    Reply reply = ok(std::string(2000, 'z'));
    if (r.target == "/reset") {
      reply.fault = Reply::Fault::reset_mid_body;
      reply.partial_bytes = 10;
    } else if (r.target == "/stall") {
      reply.fault = Reply::Fault::never_reply;
    } else if (r.target == "/big") {
      // 5000 bytes exceed the 4096-byte cap set below, while the usual 2000 stay under it.
      reply.body.assign(5000, 'z');
    }
    return reply;
  });
  HttpClientOptions options = patient(local_client_options(TestPki::get().root.cert_pem));
  options.max_body_bytes = 4096;
  const HttpClient pooled = make_client(runtime, options);
  // The options are changed after the first client was made from them, so the two clients differ
  // only in whether they keep connections. An aborted transfer takes another path when its
  // connection might have gone back to a pool.
  options.reuse_connections = false;
  const HttpClient fresh = make_client(runtime, options);
  for (const HttpClient& client : {pooled, fresh}) {
    EXPECT_TRUE(send(runtime, client, get(server, "/ok")).has_value());
    EXPECT_FALSE(send(runtime, client, get(server, "/reset")).has_value());
    EXPECT_FALSE(send(runtime, client, get(server, "/big")).has_value());
    runtime.run([&]() -> asio::awaitable<void> {
      asio::steady_timer timer(co_await asio::this_coro::executor, 100ms);
      // The timer ends the stalled request after 100 ms. Its result is of no interest here, only
      // that the cancelled transfer gives up its socket.
      co_await (client.send(get(server, "/stall")) || timer.async_wait(asio::use_awaitable));
    }());
  }
  HttpRequest refused;
  refused.url = "https://127.0.0.1:" + std::to_string(closed_port()) + "/";
  EXPECT_FALSE(send(runtime, pooled, refused).has_value());
}
#endif

TEST(HttpClient, ReleasesEveryDescriptor) {
#ifdef _WIN32
  GTEST_SKIP()
      << "counts the open descriptors listed in /proc/self/fd, which Windows does not have";
#else
  exercise_every_path();  // first use sets up process-wide state (libcurl, OpenSSL)
  const std::size_t before = open_descriptors();
  // Three rounds of nine requests each make even one descriptor lost per round visible as a
  // difference of three. The test expects an exact match, which is why the warm-up call has to
  // come before the first count.
  for (int i = 0; i < 3; ++i) exercise_every_path();
  EXPECT_EQ(open_descriptors(), before);
#endif
}

TEST(LazyHttpClient, BuildsOnceForConcurrentCallers) {
  TestRuntime runtime;
  // Atomic because the builder runs on whichever caller gets there first, and a faulty
  // LazyHttpClient could run it on several threads at once.
  std::atomic<int> builds{0};
  LazyHttpClient lazy(runtime.executor(), [&] {
    ++builds;
    std::this_thread::sleep_for(50ms);  // callers arriving meanwhile must wait
    return local_client_options(TestPki::get().root.cert_pem);
  });
  std::vector<const HttpClientOptions*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // The index is captured by value, as the loop changes it while the threads start. Each thread
    // writes only its own element of a vector that does not grow, so no lock is needed, and the
    // elements are read after the joins.
    threads.emplace_back([&, i] {
      const auto& client = lazy.get();
      if (client) seen[i] = &client->options();
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(builds.load(), 1);
  for (const auto* options : seen) {
    ASSERT_NE(options, nullptr);
    // Equal addresses mean that all eight callers were given the same client, not equal copies. A
    // caller that got no client would have left its null pointer, which the line above catches.
    EXPECT_EQ(options, seen[0]);
  }
}

// The builder itself succeeds here; it is the client made from its options that fails. The failure
// is kept like a success would be, so the second get returns an error without running the builder
// again, and the count stays at 1.
TEST(LazyHttpClient, AFailedBuildStaysFailed) {
  TestRuntime runtime;
  int builds = 0;
  LazyHttpClient lazy(runtime.executor(), [&] {
    ++builds;
    return local_client_options("garbage");
  });
  ASSERT_FALSE(lazy.get().has_value());
  ASSERT_FALSE(lazy.get().has_value());
  EXPECT_EQ(builds, 1);
}

}  // namespace
}  // namespace qm::net
