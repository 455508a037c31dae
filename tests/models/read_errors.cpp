/*
 * Runs each case's reader on its body, requiring a failure before it compares the error text.
 */
#include "read_errors.hpp"

namespace qm::models::fixtures {

TEST_P(ReadErrors, FailsWithExactText) {
  const ErrorCase& c = GetParam();
  const auto error = c.outcome(c.body);
  ASSERT_TRUE(error.has_value()) << "read:\n" << c.body;
  EXPECT_EQ(*error, c.error) << c.body;
}

}  // namespace qm::models::fixtures
