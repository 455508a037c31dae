#pragma once

// Turning one session and its players' analyses into the answer for the pages.

#include "champ_select/player_analysis_task.hpp"
#include "models/champ_select_state.hpp"
#include "models/lcu_records.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace qm::champ_select {

struct Bans {
  std::vector<std::int64_t> mine;
  std::vector<std::int64_t> theirs;
};

// Every "ban" action with a champion, in action order, by side. Whether the action is completed
// does not matter: a ban being chosen shows once its champion is set.
Bans collect_bans(const std::vector<std::vector<models::LcuAction>>& actions);

// The answer while a game runs: no teams, no bans, no timer.
models::ChampSelectState in_game_state(std::string phase);

// The running champion select: the session's timer and bans, both teams' analyses in the order
// they were started, the local player marked by seat, and a placeholder for every enemy seat
// that shows a champion but was neither revealed nor analysed.
models::ChampSelectState merge_champ_select(const models::LcuChampSelectSession& session,
                                            std::vector<SeatAnalysis> my_team,
                                            std::vector<SeatAnalysis> their_team);

}  // namespace qm::champ_select
