/*
 * Checks how an executable path is read from the text that wmic prints, and how bytes that are not
 * UTF-8 are replaced. The answer is the value of the first ExecutablePath= line that holds more
 * than blanks, or nullopt when no line does. The replacement is also tested by itself, with one
 * U+FFFD for each broken piece.
 */
#include "platform/wmic_output.hpp"

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

struct WmicCase {
  std::string name;
  std::string output;
  // nullopt: the output names no path.
  std::optional<std::string> path;
};

class WmicOutput : public testing::TestWithParam<WmicCase> {};

TEST_P(WmicOutput, FirstExecutablePathWithAValue) {
  EXPECT_EQ(executable_path_from_wmic_output(GetParam().output), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WmicOutput,
    testing::Values(
        // wmic writes "\r\r\n" when its output goes to a pipe.
        WmicCase{
            "TypicalListFormat",
            "\r\r\n\r\r\nExecutablePath=C:\\Riot Games\\League of Legends\\LeagueClient.exe\r\r\n"
            "\r\r\n\r\r\n",
            "C:\\Riot Games\\League of Legends\\LeagueClient.exe"},
        WmicCase{"SeveralProcessesFirstWithAValueWins",
                 "ExecutablePath=\r\nExecutablePath=   \r\n"
                 "ExecutablePath=D:\\Games\\LeagueClient.exe\r\n"
                 "ExecutablePath=C:\\Riot Games\\League of Legends\\LeagueClient.exe\r\n",
                 "D:\\Games\\LeagueClient.exe"},
        WmicCase{"LineIsTrimmedBeforeThePrefixIsLookedFor",
                 "  \tExecutablePath=E:\\LoL\\LeagueClient.exe  \n", "E:\\LoL\\LeagueClient.exe"},
        WmicCase{"LastLineWithoutLineFeed", "ExecutablePath=F:\\x\\LeagueClient.exe",
                 "F:\\x\\LeagueClient.exe"},
        WmicCase{"PrefixIsCaseSensitive", "executablepath=C:\\x\\LeagueClient.exe\n", std::nullopt},
        WmicCase{"NoInstances", "No Instance(s) Available.\r\n", std::nullopt},
        WmicCase{"Empty", "", std::nullopt},
        WmicCase{"InvalidUtf8IsReplaced", "ExecutablePath=C:\\Jo\xe9\\LeagueClient.exe\r\n",
                 "C:\\Jo\xef\xbf\xbd\\LeagueClient.exe"}),
    [](const auto& test_case) { return test_case.param.name; });

// The literals are split before "b" because a hex escape would take it as a further digit.
TEST(ReplaceInvalidUtf8, OneReplacementPerMaximalSubpart) {
  // A truncated three-byte sequence is one fault; a stray continuation byte is another.
  EXPECT_EQ(replace_invalid_utf8("a\xe2\x82z\x80"
                                 "b"),
            "a\xef\xbf\xbdz\xef\xbf\xbd"
            "b");
  // Surrogates and overlong forms are not characters.
  EXPECT_EQ(replace_invalid_utf8("\xed\xa0\x80"), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
  // 0xc0 cannot start a character and 0xaf cannot stand alone, so each gets its own replacement.
  EXPECT_EQ(replace_invalid_utf8("\xc0\xaf"), "\xef\xbf\xbd\xef\xbf\xbd");
  // Valid characters of two, three and four bytes pass through unchanged.
  EXPECT_EQ(replace_invalid_utf8("ñ€😀"), "ñ€😀");
}

}  // namespace
}  // namespace qm::platform
