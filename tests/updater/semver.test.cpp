/*
 * Checks that version text is split into its parts or refused, and that two parsed versions
 * compare in the expected order whichever of them comes first.
 */
#include "updater/semver.hpp"

#include <gtest/gtest.h>

namespace qm::updater {
namespace {

TEST(SemVer, ReadsEveryPart) {
  // Build metadata may have leading zeros (`007`) and stays one string, while the pre-release text
  // is split at its dots, so `x-y` keeps its hyphen.
  auto v = parse_semver("10.20.30-rc.1.x-y+build.007");
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ(v->major, 10u);
  EXPECT_EQ(v->minor, 20u);
  EXPECT_EQ(v->patch, 30u);
  EXPECT_EQ(v->pre_release, (std::vector<std::string>{"rc", "1", "x-y"}));
  EXPECT_EQ(v->build, "build.007");
}

TEST(SemVer, RefusesWhatIsNotSemver) {
  // The last entry is 2^64, one more than a 64-bit unsigned number can hold, so overflow has to be
  // an error and not a wrap to 0.
  for (const char* text : {"", "1", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.02.3", "1.2.03",
                           "1.2.3-", "1.2.3-01", "1.2.3-a..b", "1.2.3+", "1.2.3+a_b", "1.2.3-ä",
                           " 1.2.3", "1.2.3 ", "-1.2.3", "18446744073709551616.0.0"}) {
    EXPECT_FALSE(parse_semver(text)) << text;
  }
}

// Each version is older than the next one (the order of semver.org's own example, plus
// numeric-versus-text and length rules).
TEST(SemVer, PrecedenceFollowsTheStandardOrder) {
  const char* ordered[] = {"0.9.99",     "1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta",
                           "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",
                           "1.0.0",      "1.0.1",        "1.2.0",         "1.10.0",
                           "2.0.0-0",    "2.0.0"};
  // Only neighbours are compared, 13 pairs from 14 entries, so a new version must be inserted at
  // its sorted place.
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    const auto older = parse_semver(ordered[i]);
    const auto newer = parse_semver(ordered[i + 1]);
    ASSERT_TRUE(older && newer) << ordered[i] << " / " << ordered[i + 1];
    EXPECT_EQ(precedence(*older, *newer), std::strong_ordering::less) << ordered[i];
    EXPECT_EQ(precedence(*newer, *older), std::strong_ordering::greater) << ordered[i];
  }
}

TEST(SemVer, BuildMetadataTakesNoPartInPrecedence) {
  const auto plain = parse_semver("1.2.3");
  const auto built = parse_semver("1.2.3+20261201.sha.5114f85");
  ASSERT_TRUE(plain && built);
  EXPECT_EQ(precedence(*plain, *built), std::strong_ordering::equal);
}

}  // namespace
}  // namespace qm::updater
