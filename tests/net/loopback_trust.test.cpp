/*
 * Exercises a TLS trust rule that accepts a server certificate if it chains to a given root and
 * names the loopback host, even outside its validity dates. The tests climb from the parts to the
 * whole: PEM parsing, the name check on single certificates, the verify callback inside a plain
 * OpenSSL chain verification, then the rule on an Asio context in a real handshake with a local
 * server. Leaves are mostly minted per case from shared test roots, so a case picks its own names,
 * dates and issuer.
 */
#include "net/loopback_trust.hpp"

#include "support/test_runtime.hpp"
#include "support/tls_test_server.hpp"
#include "test_pki.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <gtest/gtest.h>
#include <openssl/pem.h>

#include <chrono>
#include <memory>
#include <string>

namespace qm::net {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using test::LeafSpec;
using test::TestPki;

// EXPECT_TRUE records a failure but carries on, so callers must pass text that parses. The
// shared_ptr keeps the certificate alive after the parsed collection is gone.
std::shared_ptr<X509> certificate(const std::string& pem) {
  auto parsed = PemCertificates::parse(pem);
  EXPECT_TRUE(parsed.has_value());
  return parsed->certificates().at(0);
}

// Runs OpenSSL's chain verification with the rule's callback, as a TLS handshake would.
int verify(const std::string& root_pem, const std::string& leaf_pem, int* error = nullptr) {
  auto roots = PemCertificates::parse(root_pem);
  EXPECT_TRUE(roots.has_value());
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), &X509_STORE_free);
  for (const auto& cert : roots->certificates()) X509_STORE_add_cert(store.get(), cert.get());
  // Set before X509_STORE_CTX_init, which copies the callback from the store into the context.
  X509_STORE_set_verify_cb(store.get(), &loopback_verify_callback);
  const auto leaf = certificate(leaf_pem);
  // Declared after the store and the leaf so that it is destroyed before them; the context only
  // borrows both.
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(),
                                                                      &X509_STORE_CTX_free);
  // The null argument means no intermediates are offered, so a leaf has to be issued directly by a
  // certificate in the store.
  X509_STORE_CTX_init(ctx.get(), store.get(), leaf.get(), nullptr);
  const int result = X509_verify_cert(ctx.get());
  // Read separately from the result because a callback can accept a certificate and still leave an
  // error code behind.
  if (error != nullptr) *error = X509_STORE_CTX_get_error(ctx.get());
  return result;
}

// Input without a complete certificate gives no value rather than an empty set, so a caller can't
// mistake it for a usable list of roots.
TEST(PemCertificates, ParsesEveryCertificate) {
  const auto& pki = TestPki::get();
  const auto one = PemCertificates::parse(pki.root.cert_pem);
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->size(), 1u);
  const auto two = PemCertificates::parse(pki.root.cert_pem + "\n" + pki.other_root.cert_pem);
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(two->size(), 2u);
  EXPECT_FALSE(PemCertificates::parse("").has_value());
  EXPECT_FALSE(PemCertificates::parse("hello").has_value());
  EXPECT_FALSE(PemCertificates::parse(pki.root.key_pem).has_value());
  // Half of the text keeps the BEGIN line but loses the END line.
  const std::string broken = pki.root.cert_pem.substr(0, pki.root.cert_pem.size() / 2);
  EXPECT_FALSE(PemCertificates::parse(broken).has_value());
}

TEST(LoopbackTrust, NamesLoopbackHost) {
  const auto& root = TestPki::get().root;
  const auto names = [&](const LeafSpec& spec) {
    return names_loopback_host(certificate(test::make_leaf(root, spec).cert_pem).get());
  };
  EXPECT_TRUE(names({.dns_names = {"localhost"}}));
  EXPECT_TRUE(names({.dns_names = {"LOCALHOST"}}));
  EXPECT_TRUE(names({.ip_addresses = {"127.0.0.1"}}));
  EXPECT_TRUE(names({.dns_names = {"example.com", "localhost"}}));
  // With both lists empty make_leaf adds no SAN extension, so these two cases reach the fallback
  // to the common name.
  EXPECT_TRUE(names({.common_name = "127.0.0.1"}));
  EXPECT_TRUE(names({.common_name = "localhost"}));
  EXPECT_FALSE(names({.dns_names = {"example.com"}}));
  EXPECT_FALSE(names({.dns_names = {"localhost.example.com"}}));
  EXPECT_FALSE(names({.dns_names = {"*.localhost"}}));
  EXPECT_FALSE(names({.ip_addresses = {"10.0.0.1"}}));
  EXPECT_FALSE(names({.ip_addresses = {"::1"}}));
  // A SAN list without a loopback name wins over a loopback common name.
  EXPECT_FALSE(names({.common_name = "localhost", .dns_names = {"example.com"}}));
  EXPECT_FALSE(names_loopback_host(nullptr));
}

// Wrong dates are forgiven when both the issuer and the name are right; a fault in either of those
// still fails the chain.
TEST(LoopbackTrust, VerifyCallbackWaivesOnlyTheValidityPeriod) {
  using std::chrono::hours;
  const auto& pki = TestPki::get();
  const auto leaf = [&](const LeafSpec& spec, bool other = false) {
    return test::make_leaf(other ? pki.other_root : pki.root, spec).cert_pem;
  };
  int error = 0;
  EXPECT_EQ(verify(pki.root.cert_pem, pki.loopback.cert_pem, &error), 1);
  EXPECT_EQ(error, X509_V_OK);
  // Valid from nine to eight hours ago, so it has expired.
  EXPECT_EQ(
      verify(pki.root.cert_pem,
             leaf({.ip_addresses = {"127.0.0.1"}, .not_before = -hours(9), .not_after = -hours(8)}),
             &error),
      1);
  EXPECT_EQ(error, X509_V_OK);  // cleared, so SSL_get_verify_result reads OK too
  // Valid from eight hours ahead, so this is the not-yet-valid side of the same waiver.
  EXPECT_EQ(
      verify(pki.root.cert_pem,
             leaf({.dns_names = {"localhost"}, .not_before = hours(8), .not_after = hours(9)})),
      1);
  // The leaf is signed by the other root, which is not in the store; a loopback name does not make
  // up for an unknown issuer.
  EXPECT_EQ(verify(pki.root.cert_pem, leaf({.ip_addresses = {"127.0.0.1"}}, true), &error), 0);
  EXPECT_EQ(error, X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY);
  // verify() sets no expected host name in OpenSSL, so this mismatch can only come from the
  // callback.
  EXPECT_EQ(verify(pki.root.cert_pem, leaf({.dns_names = {"example.com"}}), &error), 0);
  EXPECT_EQ(error, X509_V_ERR_HOSTNAME_MISMATCH);
  // Expired and wrongly named at once: the reported error is the name, so the date waiver does not
  // hide it.
  EXPECT_EQ(
      verify(pki.root.cert_pem,
             leaf({.dns_names = {"example.com"}, .not_before = -hours(9), .not_after = -hours(8)}),
             &error),
      0);
  EXPECT_EQ(error, X509_V_ERR_HOSTNAME_MISMATCH);
}

// The way the event-socket client (Beast/Asio) will use it: apply the rule to an Asio SSL
// context and handshake with a server on loopback.
bool asio_handshake(const std::string& root_pem, const test::Leaf& leaf) {
  test::TestRuntime runtime;
  // The reply function is only a placeholder, since the client stops after the handshake and sends
  // no request.
  test::TlsTestServer server({leaf.cert_pem, leaf.key_pem, true},
                             [](const auto&) { return test::Reply{}; });
  asio::ssl::context ctx(asio::ssl::context::tls_client);
  ctx.set_default_verify_paths();  // must be discarded by apply_loopback_trust
  auto roots = PemCertificates::parse(root_pem);
  EXPECT_TRUE(roots.has_value());
  // Done before the stream is created, because a new SSL object takes its settings from the
  // context at that moment.
  EXPECT_TRUE(apply_loopback_trust(ctx.native_handle(), *roots).has_value());
  return runtime.run([&]() -> asio::awaitable<bool> {
    asio::ssl::stream<asio::ip::tcp::socket> stream(co_await asio::this_coro::executor, ctx);
    stream.set_verify_mode(asio::ssl::verify_peer);  // keeps the rule's callback
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), server.port());
    auto [connect_error] =
        co_await stream.next_layer().async_connect(endpoint, asio::as_tuple(asio::use_awaitable));
    if (connect_error) co_return false;
    // as_tuple delivers a failure as a value, so a rejected certificate becomes false instead of
    // an exception.
    auto [ec] = co_await stream.async_handshake(asio::ssl::stream_base::client,
                                                asio::as_tuple(asio::use_awaitable));
    // Both parts are needed: a handshake can complete although the stored verify result is not OK.
    co_return !ec && SSL_get_verify_result(stream.native_handle()) == X509_V_OK;
  }());
}

// Repeats the main outcomes over a real connection: a valid and an expired loopback leaf pass, a
// foreign issuer and a foreign name fail.
TEST(LoopbackTrust, WorksOnAnAsioSslContext) {
  using std::chrono::hours;
  const auto& pki = TestPki::get();
  EXPECT_TRUE(asio_handshake(pki.root.cert_pem, pki.loopback));
  EXPECT_TRUE(
      asio_handshake(pki.root.cert_pem, test::make_leaf(pki.root, {.ip_addresses = {"127.0.0.1"},
                                                                   .not_before = -hours(9),
                                                                   .not_after = -hours(8)})));
  EXPECT_FALSE(asio_handshake(pki.root.cert_pem,
                              test::make_leaf(pki.other_root, {.ip_addresses = {"127.0.0.1"}})));
  EXPECT_FALSE(
      asio_handshake(pki.root.cert_pem, test::make_leaf(pki.root, {.dns_names = {"example.com"}})));
}

// An empty set of roots is an error even with a usable context, so the rule can't be installed
// with nothing to trust.
TEST(LoopbackTrust, ApplyRejectsNoRoots) {
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_client_method()),
                                                        &SSL_CTX_free);
  EXPECT_FALSE(apply_loopback_trust(ctx.get(), PemCertificates{}).has_value());
  EXPECT_FALSE(apply_loopback_trust(nullptr, PemCertificates{}).has_value());
}

}  // namespace
}  // namespace qm::net
