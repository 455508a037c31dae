// The analytics backend's player analysis: what a reply must hold, what it may leave out, and the
// exact text it is passed on to the pages with.
#include "models/player_analysis.hpp"

#include "object_text.hpp"
#include "read_errors.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qm::models {
namespace {

using fixtures::ErrorCase;
using fixtures::ObjectText;
using fixtures::read_error;
using fixtures::ReadErrors;

// A pointer to the error-returning form of the whole-body parser, so the analysis cases go through
// the same entry point as parse_ok rather than through json::parse_body.
constexpr auto analysis_error = fixtures::parse_error<parse_player_analysis_body>;

// A reply with only the eleven members the backend must send.
ObjectText required_reply() {
  return {
      {"summoner_id", R"("2845179301")"},
      {"puuid", R"("8f3c1a52-6d0e-4b7a-9c21-5e7f04d9b6aa")"},
      {"game_name", R"("Señor Ñandú")"},
      {"tag_line", R"("LAS")"},
      {"assigned_position", R"("jungle")"},
      {"champion_id", "64"},
      {"rank",
       R"({"tier":"EMERALD","rank":"II","league_points":47,"wins":112,"losses":98,"win_rate":53.33})"},
      {"top_champions",
       R"([{"champion_id":64,"champion_name":"LeeSin","games_played":41,"win_rate":56.1,"kda":3.42},)"
       R"({"champion_id":234,"champion_name":"Viego","games_played":17,"win_rate":47.05,"kda":2.8}])"},
      {"recent_stats",
       R"({"games_analyzed":20,"avg_vision_per_game":31.5,"avg_damage_per_min":612.4,)"
       R"("avg_cs_per_min":5.9,"avg_kills":7.2,"avg_deaths":4.1,"avg_assists":9.8,)"
       R"("current_win_streak":3,"performance_score":71.25})"},
      {"tags",
       R"([{"id":"early_gank","label":"Gankea temprano","category":"playstyle","positive":true,"value":0.82}])"},
      {"failed", "false"},
  };
}

// The same reply with the four defaulted members too.
ObjectText full_reply() {
  // None of the four keys is present yet, so each set appends, which puts them in positions 12 to
  // 15. The array-form test depends on that order, with current_champ_stats last.
  auto reply = required_reply();
  reply.set("is_local_player", "true")
      .set("matchup_history", R"([{"champion_name":"Kha'Zix","wins":2,"games":5}])")
      .set(
          "synergy_history",
          R"([{"champion_name":"Nautilus","wins":4,"games":4},{"champion_name":"Lulu","wins":0,"games":1}])")
      .set(
          "current_champ_stats",
          R"({"champion_id":64,"champion_name":"LeeSin","games":41,"wins":23,"avg_kills":8.1,"avg_deaths":4.5,"avg_assists":7.0})");
  return reply;
}

// gtest evaluates the streamed r.error() only when the check fails. A failed read is recorded and
// a default record returned, so the calling test carries on and its own comparisons may fail as
// well; the failure reported from here is the one with the parser's text.
PlayerAnalysis parse_ok(std::string_view body) {
  auto r = parse_player_analysis_body(body);
  EXPECT_TRUE(r) << r.error();
  return r.value_or(PlayerAnalysis{});
}

// The four members left out must come back as false, two empty lists and no stats. Nested records
// are compared whole, so a swapped pair such as wins and losses would show.
TEST(PlayerAnalysisRead, RequiredMembersOnlyTakeTheDefaults) {
  const PlayerAnalysis a = parse_ok(required_reply().text());
  EXPECT_EQ(a.summoner_id, "2845179301");
  EXPECT_EQ(a.game_name, "Señor Ñandú");
  EXPECT_EQ(a.champion_id, 64);
  EXPECT_EQ(a.rank, (PlayerRank{"EMERALD", "II", 47, 112, 98, 53.33}));
  ASSERT_EQ(a.top_champions.size(), 2u);
  EXPECT_EQ(a.top_champions[1], (TopChampionBrief{234, "Viego", 17, 47.05, 2.8}));
  EXPECT_EQ(a.recent_stats.current_win_streak, 3);
  EXPECT_EQ(a.tags,
            (std::vector<SmartTag>{{"early_gank", "Gankea temprano", "playstyle", true, 0.82}}));
  EXPECT_FALSE(a.failed);
  EXPECT_FALSE(a.is_local_player);
  EXPECT_TRUE(a.matchup_history.empty());
  EXPECT_TRUE(a.synergy_history.empty());
  EXPECT_FALSE(a.current_champ_stats.has_value());
}

// The full text is compared, so member order, the lack of whitespace and the number format are all
// fixed here. Absent lists come out as [] and absent stats as null instead of being left out.
TEST(PlayerAnalysisWrite, RequiredOnlyReplyIsWrittenWithAllFifteenMembers) {
  std::string out;
  write_player_analysis_json(out, parse_ok(required_reply().text()));
  EXPECT_EQ(
      out,
      R"({"summoner_id":"2845179301","puuid":"8f3c1a52-6d0e-4b7a-9c21-5e7f04d9b6aa",)"
      R"("game_name":"Señor Ñandú","tag_line":"LAS","assigned_position":"jungle","champion_id":64,)"
      R"("rank":{"tier":"EMERALD","rank":"II","league_points":47,"wins":112,"losses":98,"win_rate":53.33},)"
      R"("top_champions":[{"champion_id":64,"champion_name":"LeeSin","games_played":41,"win_rate":56.1,"kda":3.42},)"
      R"({"champion_id":234,"champion_name":"Viego","games_played":17,"win_rate":47.05,"kda":2.8}],)"
      R"("recent_stats":{"games_analyzed":20,"avg_vision_per_game":31.5,"avg_damage_per_min":612.4,)"
      R"("avg_cs_per_min":5.9,"avg_kills":7.2,"avg_deaths":4.1,"avg_assists":9.8,)"
      R"("current_win_streak":3,"performance_score":71.25},)"
      R"("tags":[{"id":"early_gank","label":"Gankea temprano","category":"playstyle","positive":true,"value":0.82}],)"
      R"("failed":false,"is_local_player":false,"matchup_history":[],"synergy_history":[],)"
      R"("current_champ_stats":null})");
}

// The note value has an escaped quote and a closing brace inside a string, so skipping an
// undeclared member has to follow string rules and not just count braces. Rank differs from rank
// only by case and must neither replace it nor count as a duplicate. failed is false in
// full_reply, so reading true shows that the member moved towards the end was used.
TEST(PlayerAnalysisRead, FullReplyInAnyOrderWithUndeclaredMembers) {
  auto reply = full_reply();
  // Members the record does not declare, nested at any depth, and the declared ones moved about.
  reply.append("region_stats", R"({"LA2":{"games":[1,2,{"x":null}],"note":"\"}"}})")
      .append("Rank", R"("ignored: keys are case-sensitive")")
      .erase("failed")
      .append("failed", "true")
      .append("summary", R"([[],[[{}]],"🐉"])");
  const PlayerAnalysis a = parse_ok(reply.text());
  EXPECT_TRUE(a.failed);
  EXPECT_TRUE(a.is_local_player);
  EXPECT_EQ(a.rank.tier, "EMERALD");
  EXPECT_EQ(a.matchup_history, (std::vector<ChampMatchupEntry>{{"Kha'Zix", 2, 5}}));
  EXPECT_EQ(a.synergy_history,
            (std::vector<ChampMatchupEntry>{{"Nautilus", 4, 4}, {"Lulu", 0, 1}}));
  ASSERT_TRUE(a.current_champ_stats.has_value());
  EXPECT_EQ(*a.current_champ_stats, (LocalChampionStats{64, "LeeSin", 41, 23, 8.1, 4.5, 7.0}));
}

// An explicit null gives the same empty optional as a missing member. That is special to the
// optional: the error cases show matchup_history and is_local_player refusing null.
TEST(PlayerAnalysisRead, NullStatsReadAsNone) {
  const PlayerAnalysis a = parse_ok(full_reply().set("current_champ_stats", "null").text());
  EXPECT_FALSE(a.current_champ_stats.has_value());
}

TEST(PlayerAnalysisRead, ArrayFormOfElevenValuesReadsLikeTheObject) {
  const auto reply = required_reply();
  // With more members in the fixture, values_array(11) would cut the list while text() kept them
  // all, and the two sides would no longer describe the same reply.
  ASSERT_EQ(reply.size(), 11u);
  EXPECT_EQ(parse_ok(reply.values_array(11)), parse_ok(reply.text()));
  // The defaulted members may follow in their positions, the optional one as null.
  const auto full = full_reply();
  EXPECT_EQ(parse_ok(full.values_array(15)), parse_ok(full.text()));
}

TEST(PlayerAnalysisRead, SmallRecordsInArrayForm) {
  auto entry = json::parse_body(R"(["Ahri", 3, 5])", read_champ_matchup_entry_json);
  ASSERT_TRUE(entry) << entry.error();
  EXPECT_EQ(*entry, (ChampMatchupEntry{"Ahri", 3, 5}));
  // The stats member given as an array, like any record.
  const PlayerAnalysis a = parse_ok(
      full_reply().set("current_champ_stats", R"([99, "Lux", 3, 1, 2.5, 6, 11.0])").text());
  EXPECT_EQ(a.current_champ_stats, (LocalChampionStats{99, "Lux", 3, 1, 2.5, 6.0, 11.0}));
}

// The lowest i32 and the highest i64 must read exactly; the error cases hold the values just above
// each type's maximum. win_rate arrives as 50 and leaves as 50.0, so a floating-point field keeps
// its decimal point even when the value is whole.
TEST(PlayerAnalysisRead, RangeEdgesOfNumbers) {
  auto rank = json::parse_body(
      R"({"tier":"IRON","rank":"IV","league_points":-2147483648,"wins":0,"losses":0,"win_rate":50})",
      read_player_rank_json);
  ASSERT_TRUE(rank) << rank.error();
  EXPECT_EQ(rank->league_points, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(rank->win_rate, 50.0);
  std::string out;
  write_player_rank_json(out, *rank);
  EXPECT_EQ(
      out,
      R"({"tier":"IRON","rank":"IV","league_points":-2147483648,"wins":0,"losses":0,"win_rate":50.0})");

  // A double holds every integer exactly only up to 2 to the power 53, so this value would change
  // if the reader took it through one.
  const PlayerAnalysis a =
      parse_ok(required_reply().set("champion_id", "9223372036854775807").text());
  EXPECT_EQ(a.champion_id, std::numeric_limits<std::int64_t>::max());
}

// Whitespace is all that may follow: analysis_body_errors has a stray character and a second
// object in the same place, and both fail.
TEST(PlayerAnalysisRead, WhitespaceMayFollowTheReply) {
  EXPECT_TRUE(parse_player_analysis_body(required_reply().text() + " \t\r\n \n"));
}

TEST(PlayerAnalysisWrite, RoundTripKeepsEveryValue) {
  PlayerAnalysis a = parse_ok(full_reply().text());
  // The label holds quotes, a backslash and a newline, and the name below a control character, all
  // of which JSON requires to be escaped. The expected fragments are raw strings, so the escapes
  // in them are literal backslash sequences in the output, while the Japanese letters stay as they
  // are.
  a.tags.push_back({"tilt", "Dice \"gg\" en C:\\juegos\n", "mental", false, -0.25});
  a.game_name = "ゆき\u0007";
  std::string out;
  write_player_analysis_json(out, a);
  EXPECT_NE(out.find(R"("label":"Dice \"gg\" en C:\\juegos\n")"), std::string::npos) << out;
  EXPECT_NE(out.find(R"("game_name":"ゆき\u0007")"), std::string::npos) << out;
  EXPECT_EQ(parse_ok(out), a);
}

TEST(PlayerAnalysisWrite, NonFiniteFloatsAreWrittenAsNullAndNotReadBack) {
  // The empty braces zero the other fields, which the exact text below relies on. JSON has no form
  // for NaN or infinity, so all three come out as null.
  RecentStats s{};
  s.avg_kills = std::numeric_limits<double>::quiet_NaN();
  s.avg_deaths = std::numeric_limits<double>::infinity();
  s.performance_score = -std::numeric_limits<double>::infinity();
  std::string out;
  write_recent_stats_json(out, s);
  EXPECT_EQ(out, R"({"games_analyzed":0,"avg_vision_per_game":0.0,"avg_damage_per_min":0.0,)"
                 R"("avg_cs_per_min":0.0,"avg_kills":null,"avg_deaths":null,"avg_assists":0.0,)"
                 R"("current_win_streak":0,"performance_score":null})");
  auto back = json::parse_body(out, read_recent_stats_json);
  ASSERT_FALSE(back);
  // Column 108 is the last letter of the first null, the value of avg_kills, which starts at
  // column 105. Reading stops there, so the nulls for avg_deaths and performance_score are not
  // reached.
  EXPECT_EQ(back.error(), "invalid type: null, expected f64 at line 1 column 108");
}

// The writers append to out without clearing it, so four calls leave four objects run together
// with nothing between them. Whole values in floating-point fields, such as 6 and 11 here, gain a
// .0 while the counts stay bare.
TEST(PlayerAnalysisWrite, EachSmallRecordInTableOrder) {
  std::string out;
  write_top_champion_brief_json(out, {64, "LeeSin", 41, 56.1, 3.0});
  write_smart_tag_json(out, {"id", "label", "cat", true, 1.0});
  write_champ_matchup_entry_json(out, {"Ahri", 3, 5});
  write_local_champion_stats_json(out, {99, "Lux", 3, 1, 2.5, 6, 11});
  EXPECT_EQ(
      out,
      R"({"champion_id":64,"champion_name":"LeeSin","games_played":41,"win_rate":56.1,"kda":3.0})"
      R"({"id":"id","label":"label","category":"cat","positive":true,"value":1.0})"
      R"({"champion_name":"Ahri","wins":3,"games":5})"
      R"({"champion_id":99,"champion_name":"Lux","games":3,"wins":1,"avg_kills":2.5,"avg_deaths":6.0,"avg_assists":11.0})");
}

TEST(PlayerAnalysisRead, ListAndOptionalReadersOnTheirOwn) {
  // One reader holds four values in a row. Each call consumes one and leaves the reader ready for
  // the next, so the calls must keep the order of the text, and end() at the bottom confirms that
  // nothing is left over.
  json::Reader r(R"([{"champion_name":"Zed","wins":1,"games":2}] null [] [])");
  auto matchups = read_champ_matchup_list_json(r);
  ASSERT_TRUE(matchups) << matchups.error().text();
  EXPECT_EQ(matchups->size(), 1u);
  auto stats = read_optional_local_champion_stats_json(r);
  ASSERT_TRUE(stats) << stats.error().text();
  EXPECT_FALSE(stats->has_value());
  auto top = read_top_champion_brief_list_json(r);
  ASSERT_TRUE(top && top->empty());
  auto tags = read_smart_tag_list_json(r);
  ASSERT_TRUE(tags && tags->empty());
  EXPECT_TRUE(r.end());
}

// --- errors -----------------------------------------------------------------------------------

std::vector<ErrorCase> analysis_member_errors() {
  return {
      // required members, also where the value is null
      {"{}", "missing field `summoner_id` at line 1 column 2", analysis_error},
      {required_reply().erase("rank").text(), "missing field `rank` at line 12 column 1",
       analysis_error},
      {required_reply().set("rank", "null").text(),
       "invalid type: null, expected struct PlayerRank at line 8 column 12", analysis_error},
      {required_reply().erase("recent_stats").text(),
       "missing field `recent_stats` at line 12 column 1", analysis_error},
      {required_reply().set("recent_stats", "null").text(),
       "invalid type: null, expected struct RecentStats at line 10 column 20", analysis_error},
      {required_reply().set("tags", "null").text(),
       "invalid type: null, expected a sequence at line 11 column 12", analysis_error},
      // a default stands in for a missing member, never for null
      {required_reply().set("matchup_history", "null").text(),
       "invalid type: null, expected a sequence at line 13 column 23", analysis_error},
      {required_reply().set("is_local_player", "null").text(),
       "invalid type: null, expected a boolean at line 13 column 23", analysis_error},
      // nested records
      {required_reply().set("current_champ_stats", "{}").text(),
       "missing field `champion_id` at line 13 column 25", analysis_error},
      {required_reply().set("current_champ_stats", "5").text(),
       "invalid type: integer `5`, expected struct LocalChampionStats at line 13 column 24",
       analysis_error},
      {required_reply().set("top_champions", "[{}]").text(),
       "missing field `champion_id` at line 9 column 20", analysis_error},
      {required_reply().set("synergy_history", "[{}]").text(),
       "missing field `champion_name` at line 13 column 22", analysis_error},
      {required_reply().set("champion_id", "9223372036854775808").text(),
       "invalid value: integer `9223372036854775808`, expected i64 at line 7 column 34",
       analysis_error},
      // keys
      {required_reply().append("tags", "[]").text(), "duplicate field `tags` at line 13 column 6",
       analysis_error},
      {required_reply().set("is_local_player", "false").append("is_local_player", "false").text(),
       "duplicate field `is_local_player` at line 14 column 17", analysis_error},
      {required_reply().rename("rank", "Rank").text(), "missing field `rank` at line 13 column 1",
       analysis_error},
  };
}
// The check itself is the TEST_P in read_errors.cpp, which must be linked in for these cases to
// run. The prefix has to differ from those of the other ReadErrors instantiations.
INSTANTIATE_TEST_SUITE_P(PlayerAnalysis, ReadErrors, testing::ValuesIn(analysis_member_errors()));

std::vector<ErrorCase> analysis_body_errors() {
  const auto with_extra = full_reply().append("extra", R"("sixteenth")");
  return {
      {required_reply().values_array(10),
       "invalid length 10, expected struct PlayerAnalysis with 15 elements at line 12 column 1",
       analysis_error},
      {with_extra.values_array(16), "trailing characters at line 17 column 1", analysis_error},
      {required_reply().text() + " x", "trailing characters at line 13 column 3", analysis_error},
      {required_reply().text() + "\n{}", "trailing characters at line 14 column 1", analysis_error},
      {"", "EOF while parsing a value at line 1 column 0", analysis_error},
      {required_reply().text().substr(0, 60), "EOF while parsing a string at line 3 column 29",
       analysis_error},
  };
}
INSTANTIATE_TEST_SUITE_P(PlayerAnalysis_Body, ReadErrors,
                         testing::ValuesIn(analysis_body_errors()));

constexpr auto rank_error = read_error<read_player_rank_json>;
// The ten digits of 2147483648 fill columns 43 to 52, and the error points at the last. 10.0 is
// refused for an i32 although it has no fraction: the form of the literal decides, not its value.
INSTANTIATE_TEST_SUITE_P(
    PlayerRank, ReadErrors,
    testing::Values(
        ErrorCase{
            R"({"tier":"GOLD","rank":"I","league_points":2147483648,"wins":1,"losses":2,"win_rate":33.3})",
            "invalid value: integer `2147483648`, expected i32 at line 1 column 52", rank_error},
        ErrorCase{
            R"({"tier":"GOLD","rank":"I","league_points":0,"wins":10.0,"losses":2,"win_rate":33.3})",
            "invalid type: floating point `10.0`, expected i32 at line 1 column 55", rank_error},
        ErrorCase{R"({"tier":null})", "invalid type: null, expected a string at line 1 column 12",
                  rank_error},
        ErrorCase{R"({})", "missing field `tier` at line 1 column 2", rank_error}));

constexpr auto top_error = read_error<read_top_champion_brief_json>;
// A short array is reported at its closing bracket, here column 24, with the number of values that
// were read.
INSTANTIATE_TEST_SUITE_P(
    TopChampionBrief, ReadErrors,
    testing::Values(
        ErrorCase{R"({})", "missing field `champion_id` at line 1 column 2", top_error},
        ErrorCase{R"([64, "LeeSin", 41, 56.1])",
                  "invalid length 4, expected struct TopChampionBrief with 5 elements at line 1 "
                  "column 24",
                  top_error}));

constexpr auto recent_error = read_error<read_recent_stats_json>;
// A quoted number is not converted; column 22 is the closing quote of the string.
INSTANTIATE_TEST_SUITE_P(
    RecentStats, ReadErrors,
    testing::Values(
        ErrorCase{R"({"games_analyzed":"20"})",
                  "invalid type: string \"20\", expected i32 at line 1 column 22", recent_error},
        ErrorCase{
            R"([20, 1, 2, 3, 4, 5, 6, 7])",
            "invalid length 8, expected struct RecentStats with 9 elements at line 1 column 25",
            recent_error}));

constexpr auto tag_error = read_error<read_smart_tag_json>;
// The members before positive are valid so that reading gets as far as it. The string "true" does
// not pass for a boolean.
INSTANTIATE_TEST_SUITE_P(
    SmartTag, ReadErrors,
    testing::Values(ErrorCase{
        R"({"id":"a","label":"b","category":"c","positive":"true","value":1})",
        "invalid type: string \"true\", expected a boolean at line 1 column 54", tag_error}));

constexpr auto matchup_error = read_error<read_champ_matchup_entry_json>;
// Too few and too many values fail differently. Two give an invalid length at the bracket, column
// 11; a fourth gives trailing characters at its own first character, column 16, past the comma and
// the space.
INSTANTIATE_TEST_SUITE_P(
    ChampMatchupEntry, ReadErrors,
    testing::Values(
        ErrorCase{R"({})", "missing field `champion_name` at line 1 column 2", matchup_error},
        ErrorCase{R"(["Ahri", 3])",
                  "invalid length 2, expected struct ChampMatchupEntry with 3 elements at line 1 "
                  "column 11",
                  matchup_error},
        ErrorCase{R"(["Ahri", 3, 5, 1])", "trailing characters at line 1 column 16",
                  matchup_error}));

constexpr auto stats_error = read_error<read_local_champion_stats_json>;
// Only avg_assists is missing. It has no default, unlike the last four members of PlayerAnalysis,
// so the array may not end early.
INSTANTIATE_TEST_SUITE_P(
    LocalChampionStats, ReadErrors,
    testing::Values(ErrorCase{
        R"([99, "Lux", 3, 1, 2.5, 6])",
        "invalid length 6, expected struct LocalChampionStats with 7 elements at line 1 column 25",
        stats_error}));

}  // namespace
}  // namespace qm::models
