#pragma once

#include "models/in_game_view.hpp"
#include "models/live_game_records.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm::in_game {

// Name key -> champion name, for resolving the players that events name.
using PlayerChampionMap = std::unordered_map<std::string, std::string>;

PlayerChampionMap build_player_champion_map(const std::vector<models::RawPlayer>& players);
std::optional<std::string> lookup_player_champion(const PlayerChampionMap& map,
                                                  const std::optional<std::string>& name);

std::vector<models::InGamePlayer> convert_raw_players(std::vector<models::RawPlayer>&& players);
models::InGameEvent convert_raw_event(models::RawEvent&& event, const PlayerChampionMap& map);

// The whole view the pages get from one all-game-data document.
models::InGameData build_in_game_data(models::RawAllGameData&& raw);

}  // namespace qm::in_game
