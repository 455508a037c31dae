#pragma once

#include <nlohmann/json.hpp>

#include "peers/roster.hpp"

// Documents of the game client's local REST interface, with the members it really sends.
namespace qm::peers::gen {

nlohmann::json lcu_summoner_json(const RosterPlayer& player);
// Five built-in pages the player cannot edit, then three of the player's own.
nlohmann::json lcu_rune_pages_json();
// Pages in every shape a reader of the list must sort out, in this order: a page that is not
// an object, the perks and styles under their alternative keys ("perks",
// "primaryPerkStyleId", "secondaryPerkStyleId"), eight perks, a primary style 0, a style that
// is text, no "isEditable", a built-in page that is not editable, eleven perks, then four more
// editable pages: seven usable pages in all, six of them editable.
nlohmann::json lcu_rune_pages_shapes_json();
nlohmann::json lcu_api_description_json();
nlohmann::json lcu_error_json(unsigned status, std::string_view message);

}  // namespace qm::peers::gen
