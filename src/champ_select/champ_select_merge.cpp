#include "champ_select/champ_select_merge.hpp"

#include "champ_select/placeholder_analysis.hpp"

#include <set>

namespace qm::champ_select {

Bans collect_bans(const std::vector<std::vector<models::LcuAction>>& actions) {
  Bans bans;
  for (const auto& group : actions) {
    for (const auto& action : group) {
      if (action.type != "ban" || action.champion_id <= 0) continue;
      (action.is_ally_action ? bans.mine : bans.theirs).push_back(action.champion_id);
    }
  }
  return bans;
}

models::ChampSelectState in_game_state(std::string phase) {
  models::ChampSelectState state;
  state.is_active = false;
  state.is_in_game = true;
  state.phase = std::move(phase);
  state.time_left = 0.0;
  return state;
}

models::ChampSelectState merge_champ_select(const models::LcuChampSelectSession& session,
                                            std::vector<SeatAnalysis> my_team,
                                            std::vector<SeatAnalysis> their_team) {
  models::ChampSelectState state;
  state.is_active = true;
  state.is_in_game = false;
  state.phase = session.timer.phase;
  state.time_left = session.timer.adjusted_time_left_in_phase;

  // Marked by the seat each analysis carries, whatever the backend said: a player left out
  // before this one must not move the mark onto a neighbour.
  for (auto& seat : my_team) {
    seat.analysis.is_local_player = seat.cell_id == session.local_player_cell_id;
    state.my_team.push_back(std::move(seat.analysis));
  }

  // Seats already shown: revealed players, and hidden ones that were analysed through the
  // puuid their entry carried (a placeholder beside the analysis would show them twice).
  std::set<std::int64_t> shown;
  for (const auto& entry : session.their_team) {
    if (entry.summoner_id > 0) shown.insert(entry.cell_id);
  }
  for (auto& seat : their_team) {
    shown.insert(seat.cell_id);
    state.their_team.push_back(std::move(seat.analysis));
  }
  for (const auto& entry : session.their_team) {
    if (entry.summoner_id == 0 && entry.champion_id > 0 && !shown.contains(entry.cell_id)) {
      state.their_team.push_back(hidden_enemy_placeholder(entry));
    }
  }

  Bans bans = collect_bans(session.actions);
  state.my_bans = std::move(bans.mine);
  state.their_bans = std::move(bans.theirs);
  return state;
}

}  // namespace qm::champ_select
