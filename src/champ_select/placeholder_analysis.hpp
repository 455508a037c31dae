#pragma once

#include "models/lcu_records.hpp"
#include "models/player_analysis.hpp"

namespace qm::champ_select {

// An analysis that says nothing about the player: tier "UNRANKED", every count, average and
// list empty, "failed" true. The base of the fallback and placeholder records.
models::PlayerAnalysis unranked_failed_analysis();

// Stands for an enemy the game client does not reveal: only the seat's position and champion.
models::PlayerAnalysis hidden_enemy_placeholder(const models::LcuMyTeamEntry& entry);

}  // namespace qm::champ_select
