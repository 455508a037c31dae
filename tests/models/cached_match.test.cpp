// The match cache's compact match files and the build statistics it answers with.
#include "models/cached_match.hpp"

#include "object_text.hpp"
#include "read_errors.hpp"

#include <gtest/gtest.h>

namespace qm::models {
namespace {

using fixtures::ErrorCase;
using fixtures::ObjectText;
using fixtures::parse_error;
using fixtures::ReadErrors;

// The parser that the error cases below run their text through.
constexpr auto file_error = parse_error<parse_compact_recent_game_file>;

ObjectText compact_game() {
  return {
      {"id", R"("LA2_1523377201")"},
      {"win", "true"},
      {"champion_id", "64"},
      {"champion_name", R"("LeeSin")"},
      {"kills", "9"},
      {"deaths", "3"},
      {"assists", "7"},
      {"timestamp", "1717441292113"},
      {"cs", "143"},
      {"gold", "11250"},
      {"duration", "1733"},
      {"total_damage_dealt_to_champions", "21877"},
      {"vision_score", "31"},
      {"score", "8.35"},
      {"role", R"("JUNGLE")"},
      {"opponent_champion_name", R"("Kha'Zix")"},
      {"team_kills", "27"},
  };
}

// The same values as compact_game(), so a change to one must be made in the other.
const CompactRecentGame kGame{"LA2_1523377201", true,      64,    "LeeSin", 9,     3,  7,
                              1717441292113,    143,       11250, 1733,     21877, 31, 8.35,
                              "JUNGLE",         "Kha'Zix", 27};

// A failed parse is reported with its error text and the test goes on with a default game, so the
// caller's own comparison still runs.
CompactRecentGame parse_ok(std::string_view text) {
  auto r = parse_compact_recent_game_file(text);
  EXPECT_TRUE(r) << r.error();
  return r.value_or(CompactRecentGame{});
}

// Unknown members are skipped whole, nested arrays and objects included. `champion` is only a
// prefix of two known names and must not be taken for either. Whitespace after the closing brace
// is allowed.
TEST(CompactRecentGameRead, FileWithExtraMembers) {
  auto file =
      compact_game()
          .append("items", "[6692, 3071, 3047, 0, 0, 0, 3340]")
          .append("runes", R"({"primary": {"style": 8000, "perks": [8010, 9111]}, "note": null})")
          .append("champion", R"("ignored")");
  EXPECT_EQ(parse_ok(file.text() + "\n\n  \t"), kGame);
}

// A floating-point field takes an integer literal, and the lowest 32-bit and highest 64-bit values
// pass unchanged. The error cases show the other side: `3.0` and 2147483648 are refused for
// `kills`.
TEST(CompactRecentGameRead, NumbersAtTheirWidths) {
  EXPECT_EQ(parse_ok(compact_game().set("score", "7").text()).score, 7.0);
  EXPECT_EQ(parse_ok(compact_game().set("kills", "-2147483648").text()).kills, -2147483648);
  EXPECT_EQ(parse_ok(compact_game().set("timestamp", "9223372036854775807").text()).timestamp,
            9223372036854775807);
}

// The values may also come as a bare array, matched to the fields by position.
TEST(CompactRecentGameRead, ArrayFormOfSeventeenValues) {
  const auto game = compact_game();
  ASSERT_EQ(game.size(), 17u);
  EXPECT_EQ(parse_ok(game.values_array(17)), kGame);
}

// The reader stops after one object and leaves the rest to its caller, so two objects back to back
// are read by two calls. The file parser, in contrast, refuses anything but whitespace after the
// first.
TEST(CompactRecentGameRead, ReaderOnItsOwn) {
  const std::string two = compact_game().text() + compact_game().set("win", "false").text();
  json::Reader r(two);
  auto first = read_compact_recent_game_json(r);
  auto second = read_compact_recent_game_json(r);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->win);
  EXPECT_FALSE(second->win);
  EXPECT_TRUE(r.end());
}

// Numbers start at 1 and follow the field order. Names match exactly, case included, and an
// unknown name gives no number.
TEST(CompactRecentGameRead, FieldNumbers) {
  EXPECT_EQ(match_compact_recent_game_field("id"), 1u);
  EXPECT_EQ(match_compact_recent_game_field("timestamp"), 8u);
  EXPECT_EQ(match_compact_recent_game_field("team_kills"), 17u);
  EXPECT_EQ(match_compact_recent_game_field("Team_kills"), std::nullopt);
  EXPECT_EQ(match_compact_recent_game_field("items"), std::nullopt);
  EXPECT_EQ(match_compact_recent_game_field(""), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    CompactRecentGame, ReadErrors,
    testing::Values(
        ErrorCase{compact_game().erase("team_kills").text(),
                  "missing field `team_kills` at line 18 column 1", file_error},
        ErrorCase{compact_game().erase("team_kills").erase("id").text(),
                  "missing field `id` at line 17 column 1", file_error},
        ErrorCase{compact_game().set("team_kills", "null").text(),
                  "invalid type: null, expected i32 at line 18 column 18", file_error},
        ErrorCase{compact_game().set("kills", "3.0").text(),
                  "invalid type: floating point `3.0`, expected i32 at line 6 column 12",
                  file_error},
        ErrorCase{compact_game().set("kills", "2147483648").text(),
                  "invalid value: integer `2147483648`, expected i32 at line 6 column 19",
                  file_error},
        ErrorCase{compact_game().set("duration", "1733000000000").text(),
                  "invalid value: integer `1733000000000`, expected i32 at line 12 column 25",
                  file_error},
        ErrorCase{compact_game().set("win", "1").text(),
                  "invalid type: integer `1`, expected a boolean at line 3 column 8", file_error},
        ErrorCase{compact_game().append("kills", "9").text(),
                  "duplicate field `kills` at line 19 column 7", file_error},
        ErrorCase{compact_game().values_array(16),
                  "invalid length 16, expected struct CompactRecentGame with 17 elements at line "
                  "18 column 1",
                  file_error},
        ErrorCase{compact_game().append("extra", "0").values_array(18),
                  "trailing characters at line 19 column 1", file_error},
        ErrorCase{compact_game().text() + "\n" + compact_game().text(),
                  "trailing characters at line 20 column 1", file_error},
        ErrorCase{"null",
                  "invalid type: null, expected struct CompactRecentGame at line 1 column 4",
                  file_error},
        ErrorCase{"", "EOF while parsing a value at line 1 column 0", file_error}));

// Without items the counts are still written as an empty object, not as null or left out.
TEST(HighEloBuildStatsWrite, EmptyStatistics) {
  std::string out;
  write_high_elo_build_stats_json(out, {});
  EXPECT_EQ(out, R"({"item_counts":{},"total_games":0})");
}

// JSON keys must be strings, so the integer ids are quoted, with the minus sign kept for -1. They
// go in unordered and come out ascending. The total is written as given: 58 here, although the
// counts add up to 60.
TEST(HighEloBuildStatsWrite, ItemIdsBecomeKeys) {
  std::string out;
  write_high_elo_build_stats_json(out, {{{6692, 41}, {3071, 17}, {-1, 2}}, 58});
  EXPECT_EQ(out, R"({"item_counts":{"-1":2,"3071":17,"6692":41},"total_games":58})");
}

}  // namespace
}  // namespace qm::models
