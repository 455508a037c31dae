/*
 * Builds sample documents of the client's REST interface: a summoner, two lists of rune pages, an
 * API description and an error body. The functions don't call each other and keep no state between
 * calls. Both rune lists take their contents from the catalogue's pages by index, so the catalogue
 * must hold at least five. One list is well formed, while the other starts from a good page and
 * damages or renames one aspect at a time.
 */
#include "peers/gen/lcu_docs.hpp"

#include "peers/gen/catalog.hpp"
#include "peers/gen/rng.hpp"

namespace qm::peers::gen {

using nlohmann::json;

// The generator is seeded from the puuid, which ties a player's experience to the player rather
// than to the order of calls.
json lcu_summoner_json(const RosterPlayer& player) {
  Rng rng(hash_text(player.puuid, 5));
  const int xp_needed = 2880;
  // Staying below the needed amount keeps the integer percentage under 100: 2879 * 100 / 2880
  // gives 99.
  const int xp_now = rng.between(0, xp_needed - 1);
  return {{"accountId", player.summoner_id + 1'000'000},
          {"displayName", player.game_name},
          {"gameName", player.game_name},
          {"internalName", player.game_name},
          {"nameChangeFlag", false},
          {"percentCompleteForNextLevel", xp_now * 100 / xp_needed},
          {"privacy", "PUBLIC"},
          {"profileIconId", player.profile_icon_id},
          {"puuid", player.puuid},
          {"rerollPoints",
           {{"currentPoints", 250},
            {"maxRolls", 2},
            {"numberOfRolls", 0},
            {"pointsCostToRoll", 250},
            {"pointsToReroll", 0}}},
          {"summonerId", player.summoner_id},
          {"summonerLevel", player.summoner_level},
          {"tagLine", player.tag_line},
          {"unnamed", false},
          {"xpSinceLastLevel", xp_now},
          {"xpUntilNextLevel", xp_needed}};
}

json lcu_rune_pages_json() {
  json pages = json::array();
  const auto all = rune_pages();
  // One counter serves both kinds of page. Built-in pages get ids 50-54, and the player's own get
  // 1543928755-1543928757 because the large offset is added. The modification time also derives
  // from it, one second later per page.
  std::int64_t id = 50;
  int order = 0;
  // Captures the list and both counters by reference, so the order of the calls below fixes the
  // ids and the order values.
  auto add = [&](const RunePage& page, std::string name, bool editable, bool current) {
    pages.push_back({{"autoModifiedSelections", json::array()},
                     {"current", current},
                     {"id", editable ? 1'543'928'700 + id : id},
                     {"isActive", current},
                     {"isDeletable", editable},
                     {"isEditable", editable},
                     {"isRecommendationOverride", false},
                     {"isTemporary", false},
                     {"isValid", true},
                     {"lastModified", 1'717'000'000'000 + id * 1000},
                     {"name", std::move(name)},
                     {"order", order++},
                     {"primaryStyleId", page.primary_style},
                     {"quickPlayChampionIds", json::array()},
                     {"recommendationChampionId", 0},
                     {"recommendationIndex", 0},
                     {"runeRecommendationId", ""},
                     {"selectedPerkIds", page.perks},
                     {"subStyleId", page.sub_style},
                     {"uiPerks", json::array()}});
    ++id;
  };
  for (std::size_t i = 0; i < 5; ++i) add(all[i], std::string(all[i].name), false, false);
  // Exactly one call passes true for current, so a single page is marked active.
  add(all[2], "Mid — Electrocute", true, true);
  add(all[0], "Top — Conqueror", true, false);
  add(all[4], "Support — Aery", true, false);
  return pages;
}

// Returns twelve entries. Each odd page differs from a regular one in a single respect, so a
// reader's handling of that respect can be told from its position and name.
json lcu_rune_pages_shapes_json() {
  const auto all = rune_pages();
  json pages = json::array();
  pages.push_back("not a page");
  std::int64_t id = 1'543'929'000;
  // The order value is the list's length before the page is added. The text entry takes place 0,
  // so the first real page gets 1; this holds only while each page is pushed before the next is
  // made.
  auto page = [&](const RunePage& from, std::string name, bool editable) {
    json out = {{"current", false},
                {"id", id++},
                {"isActive", false},
                {"isDeletable", editable},
                {"isEditable", editable},
                {"isValid", true},
                {"name", std::move(name)},
                {"order", static_cast<int>(pages.size())},
                {"primaryStyleId", from.primary_style},
                {"selectedPerkIds", from.perks},
                {"subStyleId", from.sub_style}};
    return out;
  };
  json alternative = page(all[1], "Alternative keys", true);
  // The copies must come before the erase below, since reading an erased key would insert null.
  alternative["perks"] = alternative["selectedPerkIds"];
  alternative["primaryPerkStyleId"] = alternative["primaryStyleId"];
  alternative["secondaryPerkStyleId"] = alternative["subStyleId"];
  for (const char* key : {"selectedPerkIds", "primaryStyleId", "subStyleId"})
    alternative.erase(key);
  pages.push_back(alternative);
  json eight = page(all[2], "Eight perks", true);
  // Index 8 is the last of the nine perks, so the first eight keep their places.
  eight["selectedPerkIds"].erase(8);
  pages.push_back(eight);
  json style_zero = page(all[3], "Primary style 0", true);
  style_zero["primaryStyleId"] = 0;
  pages.push_back(style_zero);
  json style_text = page(all[4], "Style as text", true);
  // The same number as in the catalogue, but as a JSON string, so only its type is out of line.
  style_text["subStyleId"] = std::to_string(all[4].sub_style);
  pages.push_back(style_text);
  json unmarked = page(all[0], "No editable flag", true);
  // Removes the key instead of setting it to false; "isDeletable" still says true.
  unmarked.erase("isEditable");
  pages.push_back(unmarked);
  pages.push_back(page(all[2], "Built-in", false));
  json eleven = page(all[2], "Eleven perks", true);
  // Appends two entries to the regular nine, leaving those nine unchanged at the front.
  eleven["selectedPerkIds"].push_back(5008);
  eleven["selectedPerkIds"].push_back(5002);
  pages.push_back(eleven);
  for (std::size_t i = 0; i < 4; ++i) {
    pages.push_back(page(all[i], "Own page " + std::to_string(i + 1), true));
  }
  return pages;
}

json lcu_api_description_json() {
  // The size must match the list: too small does not compile, and too large leaves null pointers
  // that the loop would use as text. Two paths contain capitals, so a search for "pages" finds
  // fewer of them when case matters.
  const std::array<const char*, 14> paths{
      "/lol-champ-select/v1/session",
      "/lol-gameflow/v1/gameflow-phase",
      "/lol-perks/v1/currentpage",
      "/lol-perks/v1/pages",
      "/lol-perks/v1/pages/{id}",
      "/lol-perks/v1/perks",
      "/lol-perks/v1/recommended-pages/champion/{championId}/position/{position}/map/{mapId}",
      "/lol-perks/v1/styles",
      "/lol-perks/v1/RecommendedPagesPosition",
      "/lol-rune-book/v1/Rune-Pages",
      "/lol-summoner/v1/current-summoner",
      "/lol-summoner/v1/summoners/{id}",
      "/lol-lobby/v2/lobby",
      "/lol-platform-config/v1/namespaces",
  };
  // The default JSON object sorts its keys, so the output order does not follow the array.
  json described = json::object();
  for (const char* path : paths) {
    // The path is appended as it stands, giving ids such as "Get/lol-perks/v1/pages".
    described[path] = {{"get",
                        {{"operationId", std::string("Get") + path},
                         {"responses", {{"200", {{"description", "Successful response"}}}}}}}};
  }
  return {{"basePath", "/"},
          {"info", {{"title", "LCU SCHEMA"}, {"version", "1.0.0"}}},
          {"paths", described},
          {"swagger", "2.0"}};
}

// Writes the status into the body only; it sets no status on a response.
json lcu_error_json(unsigned status, std::string_view message) {
  return {{"errorCode", "RPC_ERROR"},
          {"httpStatus", status},
          {"implementationDetails", json::object()},
          {"message", message}};
}

}  // namespace qm::peers::gen
