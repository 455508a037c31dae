#pragma once

#include <nlohmann/json.hpp>

#include "peers/roster.hpp"

// Documents of the game client's local REST interface, with the members it really sends.
namespace qm::peers::gen {

nlohmann::json lcu_summoner_json(const RosterPlayer& player);
// Five built-in pages the player cannot edit, then three of the player's own.
nlohmann::json lcu_rune_pages_json();
nlohmann::json lcu_api_description_json();
nlohmann::json lcu_error_json(unsigned status, std::string_view message);

}  // namespace qm::peers::gen
