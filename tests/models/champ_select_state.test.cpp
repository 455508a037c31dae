// The champion-select command's answer as the main page receives it.
#include "models/champ_select_state.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace qm::models {
namespace {

// What the command puts in place of an opponent the game client does not reveal.
PlayerAnalysis hidden_opponent() {
  // Sets only what differs from a default PlayerAnalysis; the zeros, empty strings and empty lists
  // in the text below come from the defaults.
  PlayerAnalysis p;
  p.summoner_id = "0";
  p.rank.tier = "UNRANKED";
  p.failed = true;
  return p;
}

// Pins the member order and the number forms: a zero in a floating-point field is written `0.0`,
// in an integer field `0`, and absent champion statistics become null rather than being left out.
constexpr std::string_view kHiddenOpponentText =
    R"({"summoner_id":"0","puuid":"","game_name":"","tag_line":"","assigned_position":"",)"
    R"("champion_id":0,"rank":{"tier":"UNRANKED","rank":"","league_points":0,"wins":0,"losses":0,)"
    R"("win_rate":0.0},"top_champions":[],"recent_stats":{"games_analyzed":0,)"
    R"("avg_vision_per_game":0.0,"avg_damage_per_min":0.0,"avg_cs_per_min":0.0,"avg_kills":0.0,)"
    R"("avg_deaths":0.0,"avg_assists":0.0,"current_win_streak":0,"performance_score":0.0},)"
    R"("tags":[],"failed":true,"is_local_player":false,"matchup_history":[],)"
    R"("synergy_history":[],"current_champ_stats":null})";

// Fields left at their defaults are written too, with each empty list as `[]`.
TEST(ChampSelectStateWrite, InGameState) {
  ChampSelectState s;
  s.is_in_game = true;
  s.phase = "InProgress";
  EXPECT_EQ(write_champ_select_state_to_text(s),
            R"({"is_active":false,"is_in_game":true,"phase":"InProgress","time_left":0.0,)"
            R"("my_team":[],"their_team":[],"my_bans":[],"their_bans":[]})");
}

// An empty optional is still a complete JSON value.
TEST(ChampSelectStateWrite, NoChampionSelectIsNull) {
  EXPECT_EQ(write_champ_select_state_to_text(std::nullopt), "null");
}

TEST(ChampSelectStateWrite, RunningChampionSelect) {
  ChampSelectState s;
  s.is_active = true;
  s.phase = "";
  // Stored as floating point, so this whole number comes out as `28500.0`.
  s.time_left = 28500;
  // Starts from the hidden opponent and overrides a few fields, so the rank and the recent
  // statistics keep their placeholder values.
  PlayerAnalysis me = hidden_opponent();
  me.summoner_id = "2845179301";
  me.game_name = "Señor Ñandú";
  me.failed = false;
  me.is_local_player = true;
  me.current_champ_stats = LocalChampionStats{64, "LeeSin", 41, 23, 8.1, 4.5, 7.0};
  s.my_team = {me};
  s.their_team = {hidden_opponent(), hidden_opponent()};
  // Bans keep their order and their repeats: 238 appears twice in the output, and -1 below is
  // written like any other id.
  s.my_bans = {238, 157, 238};
  s.their_bans = {-1};

  // The local player's text comes from the writer itself, so the full comparison below proves only
  // where it is placed. The two searches check the members that set this player apart from the
  // hidden ones.
  std::string me_text;
  write_player_analysis_json(me_text, me);
  EXPECT_NE(me_text.find(R"("is_local_player":true)"), std::string::npos);
  EXPECT_NE(me_text.find(R"("current_champ_stats":{"champion_id":64,)"), std::string::npos);

  const std::string expected =
      R"({"is_active":true,"is_in_game":false,"phase":"","time_left":28500.0,)"
      R"("my_team":[)" +
      me_text + R"(],"their_team":[)" + std::string(kHiddenOpponentText) + "," +
      std::string(kHiddenOpponentText) + R"(],"my_bans":[238,157,238],"their_bans":[-1]})";
  // The JSON writer appends to what the string already holds, so the prefix must survive; the text
  // version returns the same JSON alone.
  std::string out = "prefix:";
  write_champ_select_state_json(out, s);
  EXPECT_EQ(out, "prefix:" + expected);
  EXPECT_EQ(write_champ_select_state_to_text(s), expected);
}

TEST(ChampSelectStateWrite, FractionalAndNonFiniteTimeLeft) {
  ChampSelectState s;
  s.is_active = true;
  s.phase = "BAN_PICK";
  s.time_left = 1234.5;
  EXPECT_NE(write_champ_select_state_to_text(s).find(R"("time_left":1234.5,)"), std::string::npos);
  // JSON has no form for NaN, so null is written and the answer stays parseable.
  s.time_left = std::numeric_limits<double>::quiet_NaN();
  EXPECT_NE(write_champ_select_state_to_text(s).find(R"("time_left":null,)"), std::string::npos);
}

}  // namespace
}  // namespace qm::models
