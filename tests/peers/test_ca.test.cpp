/*
 * Checks the test authority from a client's side. One test compares the certificate file with the
 * text held in memory; the parameterised one serves a leaf from a real HTTPS server and fetches
 * from it, trusting a single CA. Each case picks the leaf and the name to verify, then states
 * whether the handshake should succeed and, if not, what the error must contain.
 */
#include "peers/test_ca.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "peers/https_server.hpp"
#include "peers/test_client.hpp"
#include "peers/test_support.hpp"

namespace qm::peers {
namespace {

using testing::eventually;
using testing::TempFolder;

TEST(TestCa, WritesItsCertificateForClientsToTrust) {
  TempFolder folder;
  auto ca = TestCa::create(folder.path() / "certs");
  ASSERT_TRUE(ca) << ca.error();
  std::ifstream in(ca->cert_path());
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), ca->cert_pem());
  EXPECT_TRUE(ca->cert_pem().starts_with("-----BEGIN CERTIFICATE-----"));
  // The private key stays in memory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "certs"),
                          std::filesystem::directory_iterator()),
            1);
}

// `leaf` gets both authorities but the client trusts just `own`, so a leaf from `other` stands for
// an unknown issuer.
struct TrustCase {
  const char* name;
  std::function<std::expected<LeafCert, std::string>(const TestCa& own, const TestCa& other)> leaf;
  const char* verify_as;
  bool accepted;
  const char* reason;  // part of the client's error when refused
};

class ChainTrust : public ::testing::TestWithParam<TrustCase> {};

TEST_P(ChainTrust, ClientVerifiesTheServedLeafAgainstTheCa) {
  const TrustCase& c = GetParam();
  TempFolder folder;
  auto own = TestCa::create(folder.path() / "own");
  auto other = TestCa::create(folder.path() / "other");
  ASSERT_TRUE(own && other);
  auto leaf = c.leaf(*own, *other);
  ASSERT_TRUE(leaf) << leaf.error();

  HttpsServer server({.leaf = *leaf});
  server.route("GET", "/ping", [](const Request&) { return Response{200, "\"pong\""}; });
  ASSERT_TRUE(server.start());
  auto fetched = testing::fetch(
      {.port = server.port(), .target = "/ping", .ca_pem = own->cert_pem(), .host = c.verify_as});

  if (c.accepted) {
    ASSERT_TRUE(fetched) << fetched.error();
    EXPECT_EQ(fetched->body, "\"pong\"");
    EXPECT_EQ(server.meters().handshakes_accepted(), 1u);
  } else {
    ASSERT_FALSE(fetched);
    EXPECT_NE(fetched.error().find(c.reason), std::string::npos) << fetched.error();
    // The client can see its error before the server has counted the failure, hence the polling.
    // No request may have reached the server by then.
    EXPECT_TRUE(eventually([&] { return server.meters().handshakes_failed() == 1; }));
    EXPECT_EQ(server.meters().requests_total(), 0u);
  }
}

// "expired" and "other_ca" expect the certificate check's own reason, which `fetch` appends;
// "other_host" expects just the prefix for a failed handshake. The case names become test name
// suffixes, so they are limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Leaves, ChainTrust,
    ::testing::Values(
        TrustCase{"loopback_ip", [](auto& own, auto&) { return own.issue_loopback(); }, "127.0.0.1",
                  true, ""},
        TrustCase{"loopback_name", [](auto& own, auto&) { return own.issue_loopback(); },
                  "localhost", true, ""},
        TrustCase{"expired", [](auto& own, auto&) { return own.issue_expired(); }, "127.0.0.1",
                  false, "certificate has expired"},
        TrustCase{"other_host",
                  [](auto& own, auto&) { return own.issue_for_host("peer.example.test"); },
                  "127.0.0.1", false, "handshake"},
        TrustCase{"other_ca", [](auto&, auto& other) { return other.issue_loopback(); },
                  "127.0.0.1", false, "unable to get local issuer certificate"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qm::peers
