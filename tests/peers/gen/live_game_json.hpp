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
// members the real interface sends beside those the companion reads. Players are listed
// "ORDER" first, as the game lists them. Modes other than "CLASSIC" keep the same players and
// events; "ARAM" is played on map 12.
nlohmann::json live_game_document(const LiveGameScript& script, double t, LiveMode mode,
                                  bool stolen_as_text, std::string_view game_mode = "CLASSIC");

}  // namespace qm::peers::gen
