/*
 * Runs lockfile text through parse_lockfile and checks either the credentials it yields or the
 * exact error text. A case with credentials expects success, and one holding nullopt expects a
 * failure with its error string. The text is split at colons, with the port as the third part and
 * the password as the fourth. The table goes from well-formed text through wrong part counts and
 * port limits to odd passwords and stray whitespace.
 */
#include "lcu/lcu_credentials.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qm::lcu {
namespace {

constexpr std::string_view kBadFormat = "Formato de lockfile inválido";
constexpr std::string_view kBadPort = "Puerto LCU inválido en lockfile";

struct LockfileCase {
  std::string text;
  std::optional<LcuCredentials> credentials;  // nullopt: the error below
  std::string error;
};

class ParseLockfile : public testing::TestWithParam<LockfileCase> {};

TEST_P(ParseLockfile, ReadsPortAndPasswordOrNamesTheFault) {
  const auto& c = GetParam();
  const auto parsed = parse_lockfile(c.text);
  if (c.credentials) {
    // Stops here on a failed parse, since the dereference below needs a value, and prints the
    // parser's own message.
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(*parsed, *c.credentials);
  } else {
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), c.error);
  }
}

// Five parts are the minimum: four give kBadFormat, while seven pass and the extra ones are
// ignored. The port may carry a plus sign, so "+443" reads as 443, and 65535 is the last value
// accepted. A minus sign, inner spaces, hex or a digit outside ASCII give kBadPort. The password
// is taken as it stands, even empty or with spaces around it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLockfile,
    testing::Values(
        LockfileCase{"LeagueClient:1234:50123:s3cr3t:https", LcuCredentials{50123, "s3cr3t"}, ""},
        LockfileCase{"LeagueClient:1234:50123:s3cr3t", std::nullopt, std::string(kBadFormat)},
        LockfileCase{"LeagueClient:1234:50123:s3cr3t:https:extra:more",
                     LcuCredentials{50123, "s3cr3t"}, ""},
        LockfileCase{"", std::nullopt, std::string(kBadFormat)},
        LockfileCase{"no colons at all", std::nullopt, std::string(kBadFormat)},
        LockfileCase{"L:1:+443:pw:https", LcuCredentials{443, "pw"}, ""},
        LockfileCase{"L:1:0:pw:https", LcuCredentials{0, "pw"}, ""},
        LockfileCase{"L:1:65535:pw:https", LcuCredentials{65535, "pw"}, ""},
        LockfileCase{"L:1:65536:pw:https", std::nullopt, std::string(kBadPort)},
        LockfileCase{"L:1:99999999999999999999:pw:https", std::nullopt, std::string(kBadPort)},
        LockfileCase{"L:1:-1:pw:https", std::nullopt, std::string(kBadPort)},
        LockfileCase{"L:1: 1:pw:https", std::nullopt, std::string(kBadPort)},
        LockfileCase{"L:1:1 :pw:https", std::nullopt, std::string(kBadPort)},
        LockfileCase{"L:1::pw:https", std::nullopt, std::string(kBadPort)},
        LockfileCase{"L:1:+:pw:https", std::nullopt, std::string(kBadPort)},
        LockfileCase{"L:1:0x10:pw:https", std::nullopt, std::string(kBadPort)},
        LockfileCase{"L:1:٣:pw:https", std::nullopt, std::string(kBadPort)},  // Arabic-Indic digit
        // Too few parts wins over a bad port.
        LockfileCase{"L:1:bad:pw", std::nullopt, std::string(kBadFormat)},
        LockfileCase{"L:1:50123::https", LcuCredentials{50123, ""}, ""},
        LockfileCase{"L:1:50123: pass word :https", LcuCredentials{50123, " pass word "}, ""},
        LockfileCase{"LeagueClient:1234:50123:s3cr3t:https\n", LcuCredentials{50123, "s3cr3t"}, ""},
        LockfileCase{"  LeagueClient:1234:50123:s3cr3t:https\r\n\t",
                     LcuCredentials{50123, "s3cr3t"}, ""},
        // Only the whole text is trimmed: a line break ahead of the fifth part stays in it.
        LockfileCase{"L:1:50123:pw\n", std::nullopt, std::string(kBadFormat)}));

}  // namespace
}  // namespace qm::lcu
