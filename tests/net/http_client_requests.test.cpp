// What the client sends and what it takes as an answer: query, credentials, bodies, methods,
// statuses and redirects that are not followed.
#include "net/http_client.hpp"

#include "http_client_test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace qm::net {
namespace {

using namespace client_test;

// ---- requests as sent ---------------------------------------------------------------------------

TEST(HttpClient, GetCarriesExactQueryAndBasicAuth) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) { return ok("hello"); });
  const HttpClient client = local_client(runtime);

  HttpRequest request = get(server, "/lol-summoner/v1/summoners");
  // The values cover the encoding rules: a space becomes "+", "#" becomes %23, "ñ" is encoded as
  // its two UTF-8 bytes %C3%B1, and "+&=~" become %2B%26%3D%7E, while "*-._" stay as they are. The
  // pairs must also keep their order.
  request.query = {{"region", "la1"}, {"gameName", "Ana B#LA1"}, {"note", "ñ+&=~*-._"}};
  // The colon in the password is deliberate. Basic credentials are split at the first colon, so
  // only the user name must be free of them and the password goes out unchanged.
  request.basic_auth = BasicAuth{"riot", "pa:ss wörd"};
  const HttpResult result = send(runtime, client, std::move(request));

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
  // A single header with the right value is not enough: a second Authorization header would leave
  // it to the server which one counts.
  EXPECT_EQ(requests[0].count_header("Authorization"), 1u);
  // A GET without a body must not announce a content type, nor ask for permission to send one with
  // Expect.
  EXPECT_FALSE(requests[0].header("Content-Type").has_value());
  EXPECT_FALSE(requests[0].header("Expect").has_value());
  EXPECT_TRUE(requests[0].body.empty());
}

TEST(HttpClient, EmptyPasswordStillSendsUserAndColon) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) { return ok(); });
  HttpRequest request = get(server, "/x");
  // The colon must remain when the password is empty: "riot:" is encoded, not "riot", since the
  // server needs the separator to find the user name.
  request.basic_auth = BasicAuth{"riot", ""};
  ASSERT_TRUE(send(runtime, local_client(runtime), std::move(request)).has_value());
  EXPECT_EQ(server.requests().at(0).header("Authorization"), "Basic " + base64("riot:"));
}

TEST(HttpClient, JsonBodiesAndMethods) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const auto&) { return ok("{}"); });
  const HttpClient client = local_client(runtime);

  HttpRequest post = get(server, "/api/champ-select");
  post.method = "POST";
  // No content type is set here, yet the server must see application/json: the client supplies it
  // for a body that comes without one.
  post.body = R"({"puuid":"p","region":"LA1"})";
  ASSERT_TRUE(send(runtime, client, std::move(post)).has_value());

  HttpRequest put = get(server, "/lol-perks/v1/pages/42");
  put.method = "PUT";
  // Here the caller names the type itself. The check for a count of one makes sure that the
  // client's default does not add a second header.
  put.headers = {{"Content-Type", "application/json"}};
  put.body = R"({"name":"Página"})";
  ASSERT_TRUE(send(runtime, client, std::move(put)).has_value());

  HttpRequest del = get(server, "/thing");
  del.method = "DELETE";
  ASSERT_TRUE(send(runtime, client, std::move(del)).has_value());

  // send() blocks until the answer is there, so the recorded order is the order of the calls:
  // POST, PUT, DELETE.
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

TEST(HttpClient, AnyStatusIsAResponseAndRedirectsAreNotFollowed) {
  TestRuntime runtime;
  TlsTestServer server(serving(TestPki::get().loopback), [](const test::RecordedRequest& r) {
    Reply reply;
    if (r.target == "/missing") {
      reply.status = 404;
      reply.body = "nope";
    } else if (r.target == "/moved") {
      reply.status = 302;
      // The target "/elsewhere" would fall into the last branch. A client that followed the
      // redirect would return 599 instead of 302, and the server would have recorded a fourth
      // request.
      reply.headers = {{"Location", "/elsewhere"}};
    } else {
      reply.status = 599;
      reply.headers = {{"X-Thing", "a b"}};
    }
    return reply;
  });
  const HttpClient client = local_client(runtime);

  const HttpResult missing = send(runtime, client, get(server, "/missing"));
  // A result holds a value whenever an answer arrived, whatever its status. Callers have to look
  // at status or success() to learn that the request was turned down.
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->body, "nope");
  EXPECT_FALSE(missing->success());

  const HttpResult moved = send(runtime, client, get(server, "/moved"));
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->status, 302);
  // The server sent "Location" and the lookup asks for "location": header names are matched
  // without regard to case.
  EXPECT_EQ(moved->header("location"), "/elsewhere");

  const HttpResult odd = send(runtime, client, get(server, "/odd"));
  ASSERT_TRUE(odd.has_value());
  // 599 has no standard meaning, so it shows that the client passes statuses on as numbers and
  // does not check them against a list.
  EXPECT_EQ(odd->status, 599);
  EXPECT_EQ(odd->header("x-thing"), "a b");

  EXPECT_EQ(server.requests().size(), 3u);  // nothing asked for /elsewhere
}

}  // namespace
}  // namespace qm::net
