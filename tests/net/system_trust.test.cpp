/*
 * Checks that the system certificate store is built once for each extra PEM text and then shared.
 * Sharing is proved by comparing the store pointers of separate calls, and the contents by
 * counting certificates. The extra root comes from the TestPki object that the whole executable
 * shares.
 */
#include "net/system_trust.hpp"

#include "test_pki.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qm::net {
namespace {

// Counts only X509_LU_X509 entries, because a store can hold revocation lists too. The get0 call
// lends the stack, so nothing is freed here.
std::size_t certificates_in(X509_STORE* store) {
  std::size_t count = 0;
  STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store);
  for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
    if (X509_OBJECT_get_type(sk_X509_OBJECT_value(objects, i)) == X509_LU_X509) ++count;
  }
  return count;
}

class SystemTrust : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

TEST_F(SystemTrust, LoadsOncePerExtraSetAndShares) {
  const auto plain = shared_system_store("");
  ASSERT_TRUE(plain.has_value()) << plain.error();
  const auto again = shared_system_store("");
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(plain->get(), again->get());

  const auto& pki = test::TestPki::get();
  const auto with_extra = shared_system_store(pki.root.cert_pem);
  ASSERT_TRUE(with_extra.has_value()) << with_extra.error();
  EXPECT_NE(with_extra->get(), plain->get());
  // The extra root is added to the system's certificates and does not replace them.
  EXPECT_EQ(certificates_in(with_extra->get()), certificates_in(plain->get()) + 1);

  EXPECT_FALSE(shared_system_store("garbage").has_value());
}

TEST_F(SystemTrust, HoldsTheSystemBundle) {
  if (!std::filesystem::exists("/etc/ssl/certs/ca-certificates.crt")) {
    GTEST_SKIP() << "no system CA bundle on this machine";
  }
  const auto store = shared_system_store("");
  ASSERT_TRUE(store.has_value());
  // A loose lower bound, since the size of the bundle differs between machines.
  EXPECT_GT(certificates_in(store->get()), 50u);
}

}  // namespace
}  // namespace qm::net
