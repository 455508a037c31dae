// Which certificates each profile trusts.
#include "net/http_client.hpp"

#include "http_client_test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace qm::net {
namespace {

using namespace client_test;

// ---- trust --------------------------------------------------------------------------------------

struct TrustCase {
  const char* name;
  test::LeafSpec spec;
  // Signs the leaf with the second test root, while the client goes on trusting the first one.
  bool other_root = false;
  // The host put into the request URL, which may differ from the names in the certificate.
  std::string_view host = "127.0.0.1";
  // The expected outcome for the local profile. It defaults to true, so the rows of the table
  // below that leave it out must be accepted.
  bool accepted = true;
};

// Every call builds its own leaf, runtime, server and client, so no open connection from an
// earlier case can stand in for the certificate check of this one.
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
      // The text after << is evaluated only when the check fails, so error() is not called on a
      // result that holds a value.
      EXPECT_TRUE(result.has_value()) << c.name << ": " << result.error().text();
    } else {
      ASSERT_FALSE(result.has_value()) << c.name;
      // The kind must be tls, since a refused connection or a timeout would also leave the result
      // without a value and prove nothing about trust.
      EXPECT_EQ(result.error().kind, HttpErrorKind::tls) << c.name << ": " << result.error().text();
    }
  }
}

TEST(HttpClient, LocalProfileAcceptsAVersion1Root) {
  // The game's published root is an X.509 v1 certificate without extensions.
  const test::CertificateAuthority v1 = test::make_authority("Version 1 Root", true);
  // fetch_with_leaf() signs with the shared test roots only, so this test sets up its own server.
  // A version 1 root has no extensions and so cannot carry the mark of a certificate authority,
  // which chain checks commonly look for.
  const Leaf leaf = test::make_leaf(v1, {.ip_addresses = {"127.0.0.1"}});
  TestRuntime runtime;
  TlsTestServer server(serving(leaf), [](const auto&) { return ok(); });
  const HttpResult result = send(
      runtime, make_client(runtime, patient(local_client_options(v1.cert_pem))), get(server, "/"));
  EXPECT_TRUE(result.has_value()) << result.error().text();
}

TEST(HttpClient, BackendProfileTrustRule) {
  const auto& pki = TestPki::get();
  // The same case is used with and without the extra authority, so the authority is the only thing
  // that differs between refusal and acceptance.
  const TrustCase trusted{"valid", {.ip_addresses = {"127.0.0.1"}}};
  // Without the extra authority, the test CA is not trusted (the system store does not hold it).
  const HttpResult untrusted = fetch_with_leaf(trusted, patient(backend_client_options("")));
  ASSERT_FALSE(untrusted.has_value());
  EXPECT_EQ(untrusted.error().kind, HttpErrorKind::tls) << untrusted.error().text();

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
    // The extra authority is trusted in each of these cases, so each is refused for its one
    // defect. The expired leaf marks the contrast to the local profile, which accepts it.
    const HttpResult result = fetch_with_leaf(c, with_ca);
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error().kind, HttpErrorKind::tls) << c.name << ": " << result.error().text();
  }
}

TEST(HttpClient, CreateRejectsBadCertificates) {
  TestRuntime runtime;
  // create() is called directly because make_client() turns a failure into an exception, while
  // here the failure is the expected result.
  EXPECT_FALSE(HttpClient::create(runtime.executor(), local_client_options("")).has_value());
  EXPECT_FALSE(
      HttpClient::create(runtime.executor(), local_client_options("not a pem")).has_value());
  // The PEM frame is well formed but does not hold a certificate, so looking for the BEGIN and END
  // lines is not enough; the content has to be parsed at creation and not at the first request.
  EXPECT_FALSE(HttpClient::create(runtime.executor(),
                                  backend_client_options("-----BEGIN CERTIFICATE-----\nAAAA\n"
                                                         "-----END CERTIFICATE-----\n"))
                   .has_value());
  // The backend profile has the system store to rely on, so it can do without an authority of its
  // own. The local profile has nothing but its pinned root.
  EXPECT_TRUE(HttpClient::create(runtime.executor(), backend_client_options("")).has_value());
}

}  // namespace
}  // namespace qm::net
