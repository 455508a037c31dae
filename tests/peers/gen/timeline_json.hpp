#pragma once

#include <nlohmann/json.hpp>

#include "peers/gen/match_gen.hpp"

namespace qm::peers::gen {

// The match's timeline: participants, one frame a minute, and every event.
nlohmann::json timeline_json(const Match& match);
// The replay data: each participant's movement and every death's respawn.
nlohmann::json timeline_animation_json(const Match& match);

}  // namespace qm::peers::gen
