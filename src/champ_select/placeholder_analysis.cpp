#include "champ_select/placeholder_analysis.hpp"

namespace qm::champ_select {

models::PlayerAnalysis unranked_failed_analysis() {
  models::PlayerAnalysis analysis;
  analysis.rank.tier = "UNRANKED";
  analysis.failed = true;
  return analysis;
}

models::PlayerAnalysis hidden_enemy_placeholder(const models::LcuMyTeamEntry& entry) {
  models::PlayerAnalysis analysis = unranked_failed_analysis();
  analysis.assigned_position = entry.assigned_position;
  analysis.champion_id = entry.champion_id;
  return analysis;
}

}  // namespace qm::champ_select
