#pragma once

#include <nlohmann/json.hpp>

#include "peers/gen/live_game_script.hpp"

namespace qm::peers::gen {

enum class LiveMode {
  normal,      // players carry "riotId" as "Name#TAG"
  spectator,   // "activePlayer" holds only an error text
  old_client,  // before game-wide ids: no "riotId", "summonerName" is the bare name
};

// The all-game-data document as the live interface serves it at game time `t`, with the
// members the real interface sends beside those the companion reads.
nlohmann::json live_game_document(const LiveGameScript& script, double t, LiveMode mode,
                                  bool stolen_as_text);

}  // namespace qm::peers::gen
