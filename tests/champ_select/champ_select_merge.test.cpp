// The merge on its own: what no simulator can make happen (a task that died, a seat id that is
// both revealed and hidden).
#include "champ_select/champ_select_merge.hpp"

#include <gtest/gtest.h>

namespace qm::champ_select {
namespace {

SeatAnalysis seat(std::int64_t cell, std::string name, bool backend_says_local = false) {
  SeatAnalysis out{.cell_id = cell};
  out.analysis.game_name = std::move(name);
  out.analysis.is_local_player = backend_says_local;
  return out;
}

models::LcuMyTeamEntry entry(std::int64_t summoner, std::int64_t cell, std::int64_t champion) {
  return {.summoner_id = summoner,
          .assigned_position = "bottom",
          .cell_id = cell,
          .champion_id = champion};
}

std::vector<std::string> names(const std::vector<models::PlayerAnalysis>& team) {
  std::vector<std::string> out;
  for (const auto& a : team) out.push_back(a.game_name + (a.is_local_player ? "*" : ""));
  return out;
}

TEST(MergeChampSelect, MarksTheLocalSeatEvenWhenAnEarlierPlayerIsMissing) {
  models::LcuChampSelectSession session;
  session.local_player_cell_id = 2;
  session.my_team = {entry(11, 0, 1), entry(12, 1, 2), entry(13, 2, 3)};
  session.their_team = {entry(21, 5, 4)};
  // Seat 1's task died; the backend wrongly calls seat 0 and the enemy local.
  const auto state =
      merge_champ_select(session, {seat(0, "a", true), seat(2, "c")}, {seat(5, "e", true)});
  EXPECT_EQ(names(state.my_team), (std::vector<std::string>{"a", "c*"}));
  EXPECT_EQ(names(state.their_team), (std::vector<std::string>{"e*"}));
}

TEST(MergeChampSelect, PlaceholdersOnlyForUnshownSeatsWithAChampion) {
  models::LcuChampSelectSession session;
  session.timer = {.adjusted_time_left_in_phase = 28500.5, .phase = "BAN_PICK"};
  session.their_team = {
      entry(21, 5, 10),  // revealed and analysed
      entry(0, 6, 157),  // hidden: placeholder
      entry(0, 7, 0),    // hidden, no champion: nothing to show
      entry(0, 8, 12),   // hidden but analysed through its puuid: already shown
      entry(0, 9, 20),   // hidden, but a revealed entry holds the same seat
      entry(29, 9, 0),   // revealed, its lookup gave no player
      entry(0, 4, 33),   // hidden: placeholder, after the other one
  };
  const auto state =
      merge_champ_select(session, {}, {seat(5, "revealed"), seat(8, "through puuid")});
  ASSERT_EQ(state.their_team.size(), 4u);
  EXPECT_EQ(state.their_team[0].game_name, "revealed");
  EXPECT_EQ(state.their_team[1].game_name, "through puuid");
  EXPECT_EQ(state.their_team[2].champion_id, 157);
  EXPECT_EQ(state.their_team[3].champion_id, 33);
  EXPECT_EQ(state.their_team[3].assigned_position, "bottom");
  EXPECT_TRUE(state.their_team[3].failed);
  EXPECT_EQ(state.time_left, 28500.5);
  EXPECT_EQ(state.phase, "BAN_PICK");
  EXPECT_TRUE(state.is_active);
  EXPECT_FALSE(state.is_in_game);
}

}  // namespace
}  // namespace qm::champ_select
