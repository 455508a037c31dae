#include "lcu_ws/basic_authorization.hpp"

#include <gtest/gtest.h>

namespace qm::lcu_ws {
namespace {

TEST(BasicAuthorization, IsTheStandardBase64OfRiotColonPasswordWithPadding) {
  EXPECT_EQ(basic_authorization(""), "Basic cmlvdDo=");  // the user name and colon still go
  EXPECT_EQ(basic_authorization("a"), "Basic cmlvdDph");
  EXPECT_EQ(basic_authorization("ab"), "Basic cmlvdDphYg==");
  EXPECT_EQ(basic_authorization("P4ss-w_rd"), "Basic cmlvdDpQNHNzLXdfcmQ=");
  // Bytes that map to '+' and '/' in the standard alphabet (not the URL-safe one).
  EXPECT_EQ(basic_authorization("\xfb\xff"), "Basic cmlvdDr7/w==");
  EXPECT_EQ(basic_authorization("~>"), "Basic cmlvdDp+Pg==");
}

}  // namespace
}  // namespace qm::lcu_ws
