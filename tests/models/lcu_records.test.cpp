// The game client's champion-select session, summoner and gameflow-phase bodies.
#include "models/lcu_records.hpp"

#include "object_text.hpp"
#include "read_errors.hpp"

#include <gtest/gtest.h>

namespace qm::models {
namespace {

using fixtures::ErrorCase;
using fixtures::ObjectText;
using fixtures::parse_error;
using fixtures::read_error;
using fixtures::ReadErrors;

// Goes into each ErrorCase as the parser to run, so that the shared ReadErrors suite can serve
// several parsers.
constexpr auto session_error = parse_error<parse_lcu_champ_select_session_body>;

// A trimmed session as the client sends it during the ban phase: most of what the client sends is
// of no use here and must be stepped over.
ObjectText session() {
  return {
      {"actions",
       R"([[{"actorCellId":0,"championId":238,"completed":true,"id":1,"isAllyAction":true,"isInProgress":false,"pickTurn":1,"type":"ban"},)"
       R"({"actorCellId":5,"championId":157,"completed":true,"id":2,"isAllyAction":false,"isInProgress":false,"pickTurn":1,"type":"ban"}],)"
       R"([{"actorCellId":0,"championId":0,"completed":false,"id":7,"isAllyAction":true,"isInProgress":true,"pickTurn":2,"type":"pick"}]])"},
      {"allowBattleBoost", "false"},
      {"bans", R"({"myTeamBans":[],"numBans":10,"theirTeamBans":[]})"},
      {"chatDetails",
       R"({"mucJwtDto":{"channelClaim":"","domain":"","jwt":"","targetRegion":""},"multiUserChatId":"c1~2b4c"})"},
      {"localPlayerCellId", "0"},
      {"myTeam",
       R"([{"assignedPosition":"jungle","cellId":0,"championId":64,"championPickIntent":0,"gameName":"Señor Ñandú",)"
       R"("nameVisibilityType":"VISIBLE","puuid":"8f3c1a52-6d0e-4b7a-9c21-5e7f04d9b6aa","selectedSkinId":64000,)"
       R"("spell1Id":11,"spell2Id":4,"summonerId":2845179301,"tagLine":"LAS","team":1,"wardSkinId":-1},)"
       R"({"assignedPosition":"utility","cellId":1,"championId":0,"puuid":"c0ffee00-0000-4000-8000-000000000001","summonerId":77031}])"},
      {"theirTeam",
       R"([{"assignedPosition":"","cellId":5,"championId":0,"nameVisibilityType":"HIDDEN","puuid":"","summonerId":0}])"},
      {"timer",
       R"({"adjustedTimeLeftInPhase":27832,"internalNowInEpochMs":1700000000000,"isInfinite":false,"phase":"BAN_PICK","totalTimeInPhase":30000})"},
      {"trades", "[]"},
  };
}

// A body that fails to parse marks the test as failed and yields a default session, so the caller
// goes on with a usable value. An ASSERT macro would not compile here, because it returns without
// a value.
LcuChampSelectSession parse_ok(std::string_view body) {
  auto r = parse_lcu_champ_select_session_body(body);
  EXPECT_TRUE(r) << r.error();
  return r.value_or(LcuChampSelectSession{});
}

TEST(LcuSessionRead, RealLookingSession) {
  const auto s = parse_ok(session().text());
  // Stops the test before my_team[0] and my_team[1] could be read past the end of a shorter list.
  ASSERT_EQ(s.my_team.size(), 2u);
  // Fields in order: summoner id, position, cell id, champion id, puuid. The id 2845179301 is
  // above 2147483647, so it would not fit a signed 32-bit integer.
  EXPECT_EQ(s.my_team[0],
            (LcuMyTeamEntry{2845179301, "jungle", 0, 64, "8f3c1a52-6d0e-4b7a-9c21-5e7f04d9b6aa"}));
  EXPECT_EQ(s.my_team[1].summoner_id, 77031);
  // Both teams use the same entry type. The hidden opponent arrives with an empty puuid and
  // summoner id 0, and is kept as an entry.
  EXPECT_EQ(s.their_team, (std::vector<LcuMyTeamEntry>{{0, "", 5, 0, ""}}));
  EXPECT_EQ(s.local_player_cell_id, 0);
  // The client sends the time as the integer 27832, which is read into a floating-point member.
  EXPECT_EQ(s.timer, (LcuTimer{27832.0, "BAN_PICK"}));
  ASSERT_EQ(s.actions.size(), 2u);
  // The outer list holds groups and each group its actions: here two bans, then one pick. The two
  // flags are completed and then isAllyAction, so the second ban is a finished one by the other
  // team.
  EXPECT_EQ(s.actions[0],
            (std::vector<LcuAction>{{"ban", 238, true, true}, {"ban", 157, true, false}}));
  EXPECT_EQ(s.actions[1], (std::vector<LcuAction>{{"pick", 0, false, true}}));
}

// An empty "timer" object is enough for a whole session: the timer must be present, but its own
// members have defaults.
TEST(LcuSessionRead, TimerAloneGivesEveryDefault) {
  const auto s = parse_ok(R"({"timer": {}})");
  EXPECT_EQ(s, (LcuChampSelectSession{{}, {}, 0, LcuTimer{0.0, ""}, {}}));
}

TEST(LcuSessionRead, MembersThatReadWithTheirOwnValue) {
  // Negative cell ids are valid; -1 is kept as sent and not replaced by the default 0.
  EXPECT_EQ(parse_ok(session().set("localPlayerCellId", "-1").text()).local_player_cell_id, -1);
  EXPECT_EQ(parse_ok(session().set("timer", R"({"adjustedTimeLeftInPhase":30000})").text()).timer,
            (LcuTimer{30000.0, ""}));
  // An empty object in the list still counts as an entry, filled with defaults, so the list has
  // one element and not none.
  EXPECT_EQ(parse_ok(session().set("theirTeam", "[{}]").text()).their_team,
            (std::vector<LcuMyTeamEntry>{{0, "", 0, 0, ""}}));
  // A key in another letter case is someone else's member; the declared one takes its default.
  EXPECT_TRUE(parse_ok(session().rename("myTeam", "MyTeam").text()).my_team.empty());
}

// An empty group is kept as a group: [[]] gives one group with no actions, while [] gives no
// groups.
TEST(LcuSessionRead, ActionGroups) {
  EXPECT_EQ(parse_ok(session().set("actions", "[[]]").text()).actions,
            (std::vector<std::vector<LcuAction>>{{}}));
  EXPECT_TRUE(parse_ok(session().set("actions", "[]").text()).actions.empty());
}

// A record may also come as an array, read by position: my team, their team, local cell id, timer,
// actions. The trailing actions may be left out because they have a default; stopping one element
// earlier would lose the timer and fail.
TEST(LcuSessionRead, ArrayFormNeedsTheTimer) {
  const auto s = parse_ok(R"([[], [{"summonerId": 9}], 4, {"phase": "FINALIZATION"}])");
  EXPECT_EQ(s.their_team.size(), 1u);
  EXPECT_EQ(s.local_player_cell_id, 4);
  EXPECT_EQ(s.timer.phase, "FINALIZATION");
  EXPECT_TRUE(s.actions.empty());
}

TEST(LcuSummonerRead, SummonerBodies) {
  // Members the record does not declare, among them the nested "rerollPoints", are skipped. The
  // name is taken from "gameName", not from the empty "displayName" beside it.
  auto full = parse_lcu_summoner_info_body(
      R"({"accountId":2845179301,"displayName":"","gameName":"ゆき","internalName":"",)"
      R"("nameChangeFlag":false,"percentCompleteForNextLevel":41,"privacy":"PUBLIC","profileIconId":4568,)"
      R"("puuid":"8f3c1a52-6d0e-4b7a-9c21-5e7f04d9b6aa","rerollPoints":{"currentPoints":250,"maxRolls":2},)"
      R"("summonerId":2845179301,"summonerLevel":312,"tagLine":"JP1","unnamed":false,"xpSinceLastLevel":1290})");
  ASSERT_TRUE(full) << full.error();
  EXPECT_EQ(*full,
            (LcuSummonerInfo{"8f3c1a52-6d0e-4b7a-9c21-5e7f04d9b6aa", "ゆき", "JP1", 2845179301}));
  // All four members have defaults, so an empty object is a valid summoner with id 0. A caller
  // can't tell it from a real one by the parse succeeding.
  auto empty = parse_lcu_summoner_info_body("{}");
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_EQ(*empty, (LcuSummonerInfo{"", "", "", 0}));
}

// The phase body is a bare JSON string, not an object. The result loses its quotes, and whitespace
// around the value, such as the closing CR LF, is accepted.
TEST(LcuPhaseRead, QuotedTextOnly) {
  EXPECT_EQ(parse_string_from_json_body(R"("ChampSelect")"), "ChampSelect");
  EXPECT_EQ(parse_string_from_json_body(" \"InProgress\"\r\n"), "InProgress");
}

// Each list reader stops right after its own value, so two values can be read in turn from one
// reader. The team list is consumed first, the groups next, and end() then confirms that nothing
// is left.
TEST(LcuSessionRead, ListReadersOnTheirOwn) {
  json::Reader r(R"([{"cellId": 3}] [[{"type": "ban"}], []])");
  auto team = read_lcu_team_entry_list_json(r);
  ASSERT_TRUE(team) << team.error().text();
  EXPECT_EQ(team->at(0).cell_id, 3);
  auto groups = read_lcu_action_groups_json(r);
  ASSERT_TRUE(groups) << groups.error().text();
  EXPECT_EQ(groups->size(), 2u);
  EXPECT_TRUE(r.end());
}

INSTANTIATE_TEST_SUITE_P(
    LcuChampSelectSession, ReadErrors,
    testing::Values(
        // "timer" is the one member without a default
        ErrorCase{session().erase("timer").text(), "missing field `timer` at line 10 column 1",
                  session_error},
        ErrorCase{session().set("timer", "null").text(),
                  "invalid type: null, expected struct LcuTimer at line 9 column 13",
                  session_error},
        ErrorCase{
            R"([[], [], 0])",
            "invalid length 3, expected struct LcuChampSelectSession with 5 elements at line 1 "
            "column 11",
            session_error},
        // defaults stand in for missing members, never for null or another kind
        ErrorCase{session().set("localPlayerCellId", "3.0").text(),
                  "invalid type: floating point `3.0`, expected i64 at line 6 column 24",
                  session_error},
        ErrorCase{session().set("localPlayerCellId", R"("3")").text(),
                  "invalid type: string \"3\", expected i64 at line 6 column 24", session_error},
        ErrorCase{session().set("localPlayerCellId", "null").text(),
                  "invalid type: null, expected i64 at line 6 column 25", session_error},
        ErrorCase{session().set("theirTeam", R"([{}, {"summonerId": null}])").text(),
                  "invalid type: null, expected i64 at line 8 column 37", session_error},
        ErrorCase{session().set("myTeam", "null").text(),
                  "invalid type: null, expected a sequence at line 7 column 14", session_error},
        // "actions" holds groups of actions
        ErrorCase{session().set("actions", "[{}]").text(),
                  "invalid type: map, expected a sequence at line 2 column 12", session_error},
        ErrorCase{session().set("actions", R"([[{"completed": 1}]])").text(),
                  "invalid type: integer `1`, expected a boolean at line 2 column 28",
                  session_error},
        ErrorCase{session().set("actions", R"([[{"completed": "true"}]])").text(),
                  "invalid type: string \"true\", expected a boolean at line 2 column 33",
                  session_error},
        ErrorCase{session().append("timer", "{}").text(),
                  "duplicate field `timer` at line 11 column 7", session_error}));

constexpr auto summoner_error = parse_error<parse_lcu_summoner_info_body>;
// Defaults cover absent members, so null and a number in place of a text still fail. An empty body
// is reported at column 0, as no character has been read.
INSTANTIATE_TEST_SUITE_P(
    LcuSummonerInfo, ReadErrors,
    testing::Values(ErrorCase{R"({"summonerId": null})",
                              "invalid type: null, expected i64 at line 1 column 19",
                              summoner_error},
                    ErrorCase{R"({"gameName": 5})",
                              "invalid type: integer `5`, expected a string at line 1 column 14",
                              summoner_error},
                    ErrorCase{"", "EOF while parsing a value at line 1 column 0", summoner_error}));

constexpr auto phase_error = parse_error<parse_string_from_json_body>;
// The phase must be quoted, closed and alone in the body. The second text begins at column 15,
// after 13 characters of "ChampSelect" with its quotes and one space; the unclosed one fails at
// its last character, column 12.
INSTANTIATE_TEST_SUITE_P(
    String, ReadErrors,
    testing::Values(ErrorCase{"ChampSelect", "expected value at line 1 column 1", phase_error},
                    ErrorCase{R"("ChampSelect" "Lobby")", "trailing characters at line 1 column 15",
                              phase_error},
                    ErrorCase{R"("ChampSelect)", "EOF while parsing a string at line 1 column 12",
                              phase_error},
                    ErrorCase{"null", "invalid type: null, expected a string at line 1 column 4",
                              phase_error}));

}  // namespace
}  // namespace qm::models
