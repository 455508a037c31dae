#pragma once

#include <nlohmann/json.hpp>

#include "peers/gen/match_gen.hpp"

namespace qm::peers::gen {

// A match as the pages read it: the owner's line with both teams' players and objectives.
nlohmann::json match_summary_json(const Match& match);
nlohmann::json match_participant_json(const Match& match, const MatchPlayer& player);

}  // namespace qm::peers::gen
