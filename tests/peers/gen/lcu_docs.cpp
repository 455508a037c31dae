#include "peers/gen/lcu_docs.hpp"

#include "peers/gen/catalog.hpp"
#include "peers/gen/rng.hpp"

namespace qm::peers::gen {

using nlohmann::json;

json lcu_summoner_json(const RosterPlayer& player) {
  Rng rng(hash_text(player.puuid, 5));
  const int xp_needed = 2880;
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
  std::int64_t id = 50;
  int order = 0;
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
  add(all[2], "Mid — Electrocute", true, true);
  add(all[0], "Top — Conqueror", true, false);
  add(all[4], "Support — Aery", true, false);
  return pages;
}

json lcu_api_description_json() {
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
  json described = json::object();
  for (const char* path : paths) {
    described[path] = {{"get",
                        {{"operationId", std::string("Get") + path},
                         {"responses", {{"200", {{"description", "Successful response"}}}}}}}};
  }
  return {{"basePath", "/"},
          {"info", {{"title", "LCU SCHEMA"}, {"version", "1.0.0"}}},
          {"paths", described},
          {"swagger", "2.0"}};
}

json lcu_error_json(unsigned status, std::string_view message) {
  return {{"errorCode", "RPC_ERROR"},
          {"httpStatus", status},
          {"implementationDetails", json::object()},
          {"message", message}};
}

}  // namespace qm::peers::gen
