/*
 * Renders a scripted game at one moment as the all-game-data document. Whatever depends on time is
 * asked of the script by player index and time, and nothing is kept here, so moments can be
 * rendered in any order. The entry point limits the time first, then builds the active player, the
 * player list and the events from that same time. The player index also picks the rune variant,
 * both in the list and for the active player, which keeps the two views of that player's runes
 * consistent.
 */
#include "peers/gen/live_game_json.hpp"

#include <algorithm>
#include <cmath>

namespace qm::peers::gen {
namespace {

using nlohmann::json;

// Makes the text members shared by runes, spells and abilities. Kind "SummonerSpell" with key
// "SummonerFlash" gives the raw description
// "GeneratedTip_SummonerSpell_SummonerFlash_Description".
json tip(std::string_view kind, std::string_view key, std::string_view display_name) {
  const std::string base = "GeneratedTip_" + std::string(kind) + "_" + std::string(key);
  return {{"displayName", display_name},
          {"rawDescription", base + "_Description"},
          {"rawDisplayName", base + "_DisplayName"}};
}

json rune_json(int id, std::string_view name) {
  json out = tip("Perk", std::to_string(id), name);
  out["id"] = id;
  return out;
}

// A tree carries the same members as a rune, so its raw texts use the "Perk" kind too.
json tree_json(int id, std::string_view name) {
  return rune_json(id, name);
}

// Order and slot numbers come from the script. The price is for one piece, even when the count is
// higher.
json items_json(const LiveGameScript& script, int player, double t) {
  json out = json::array();
  for (const auto& held : script.items(player, t)) {
    const Item& it = item(held.item_id);
    // Besides consumables, the three trinket ids that the script hands out count as usable.
    out.push_back(
        {{"canUse", it.consumable || it.id == 3340 || it.id == 3364 || it.id == 3363},
         {"consumable", it.consumable},
         {"count", held.count},
         {"displayName", it.name},
         {"itemID", it.id},
         {"price", it.price},
         {"rawDescription", "GeneratedTip_Item_" + std::to_string(it.id) + "_Description"},
         {"rawDisplayName", "Item_" + std::to_string(it.id) + "_Name"},
         {"slot", held.slot}});
  }
  return out;
}

// The variant must be the one given to full_runes_json, or the active player would show different
// runes in two places. The first perk of a page is its keystone.
json player_runes(const LiveParticipant& who, int variant) {
  const RunePage& page = rune_page_for_role(who.position, variant);
  return {{"keystone", rune_json(page.perks[0], page.keystone_name)},
          {"primaryRuneTree", tree_json(page.primary_style, page.primary_tree)},
          {"secondaryRuneTree", tree_json(page.sub_style, page.sub_tree)}};
}

// The raw texts are built from the image name, not from the shown name, so a reader can find the
// spell in the static data.
json spells_json(const LiveParticipant& who) {
  const auto spells = spells_for_role(who.position);
  return {{"summonerSpellOne", tip("SummonerSpell", spells[0].image, spells[0].name)},
          {"summonerSpellTwo", tip("SummonerSpell", spells[1].image, spells[1].name)}};
}

// Spectator mode takes the same path as normal. With a riot id, "summonerName" holds the full
// "Name#TAG", whereas the script's events carry the bare game name; matching an event to a player
// therefore needs "riotIdGameName".
void put_names(json& out, const LiveParticipant& who, LiveMode mode) {
  if (mode == LiveMode::old_client) {
    out["summonerName"] = who.game_name;
    return;
  }
  const std::string riot_id = who.game_name + "#" + who.tag_line;
  out["riotId"] = riot_id;
  out["riotIdGameName"] = who.game_name;
  out["riotIdTagLine"] = who.tag_line;
  out["summonerName"] = riot_id;
}

// The index refers to the script's own player order, not to the place in the finished list, and
// must be valid.
json player_json(const LiveGameScript& script, int p, double t, LiveMode mode) {
  const auto& who = script.players()[static_cast<std::size_t>(p)];
  // Asked once and used for both "isDead" and "respawnTimer", so the two cannot disagree.
  const auto respawn = script.respawn_remaining(p, t);
  json out = {
      {"championName", who.champion->name},
      {"isBot", false},
      {"isDead", respawn.has_value()},
      {"items", items_json(script, p, t)},
      {"level", script.level(p, t)},
      {"position", who.position},
      {"rawChampionName", "game_character_displayname_" + std::string(who.champion->asset_id)},
      {"respawnTimer", respawn.value_or(0.0)},
      {"runes", player_runes(who, p)},
      {"scores",
       {{"assists", script.assists(p, t)},
        {"creepScore", script.creep_score(p, t)},
        {"deaths", script.deaths(p, t)},
        {"kills", script.kills(p, t)},
        {"wardScore", script.ward_score(p, t)}}},
      {"screenPositionBottom", "9223372036854775807"},
      {"screenPositionCenter", "9223372036854775807"},
      {"skinID", who.skin_id},
      {"summonerSpells", spells_json(who)},
      {"team", who.team},
  };
  // Skin 0 leaves out both skin name members instead of sending empty ones.
  if (who.skin_id > 0) {
    out["rawSkinName"] = "game_character_skin_displayname_" + std::string(who.champion->asset_id) +
                         "_" + std::to_string(who.skin_id);
    out["skinName"] = std::string(who.champion->name) + " " + std::to_string(who.skin_id);
  }
  put_names(out, who, mode);
  return out;
}

// Spreads one point per level. The ultimate takes its points at levels 6, 11 and 16, and the rest
// go to Q, W and E in turn.
json abilities_json(const LiveParticipant& who, int level) {
  const std::string asset(who.champion->asset_id);
  const int r_level = level >= 16 ? 3 : (level >= 11 ? 2 : (level >= 6 ? 1 : 0));
  const int basic_points = level - r_level;
  // The offsets 2, 1 and 0 hand leftover points to Q first, then W. At level 9 one point is in R
  // and eight remain: (8+2)/3 = 3, (8+1)/3 = 3 and 8/3 = 2. At level 18 the remaining 15 give 5
  // each.
  const int q = std::min(5, (basic_points + 2) / 3);
  const int w = std::min(5, (basic_points + 1) / 3);
  const int e = std::min(5, basic_points / 3);
  json out = json::object();
  auto ability = [&](std::string_view slot, int ability_level) {
    json entry = tip("Spell", asset + std::string(slot),
                     std::string(who.champion->name) + " " + std::string(slot));
    entry["id"] = asset + std::string(slot);
    // The passive has no level, so its entry lacks the member altogether.
    if (slot != "Passive") entry["abilityLevel"] = ability_level;
    return entry;
  };
  out["Passive"] = ability("Passive", 0);
  out["Q"] = ability("Q", q);
  out["W"] = ability("W", w);
  out["E"] = ability("E", e);
  out["R"] = ability("R", r_level);
  return out;
}

// Stats grow in a straight line with level and ignore items and runes. Ability power goes by the
// champion's catalogue role, but attack range by the position played, so the two can differ for a
// champion out of its usual role.
json champion_stats_json(const LiveParticipant& who, int level) {
  const double l = level;
  // Level 1 gives 590 and level 11 gives 1630. Current health is a fixed 83 percent of this.
  const double max_health = 590.0 + 104.0 * (l - 1);
  return {{"abilityHaste", 0.0},
          {"abilityPower", who.champion->role == "MIDDLE" ? 20.0 * l : 0.0},
          {"armor", 21.0 + 4.7 * (l - 1)},
          {"armorPenetrationFlat", 0.0},
          {"armorPenetrationPercent", 1.0},
          {"attackDamage", 53.0 + 3.0 * (l - 1)},
          {"attackRange", who.position == "BOTTOM" ? 550.0 : 125.0},
          {"attackSpeed", 0.668 + 0.02 * (l - 1)},
          {"bonusArmorPenetrationPercent", 1.0},
          {"bonusMagicPenetrationPercent", 1.0},
          {"critChance", 0.0},
          {"critDamage", 175.0},
          {"currentHealth", max_health * 0.83},
          {"healShieldPower", 0.0},
          {"healthRegenRate", 1.5 + 0.1 * l},
          {"lifeSteal", 0.0},
          {"magicLethality", 0.0},
          {"magicPenetrationFlat", 0.0},
          {"magicPenetrationPercent", 1.0},
          {"magicResist", 30.0 + 1.3 * (l - 1)},
          {"maxHealth", max_health},
          {"moveSpeed", 330.0},
          {"omnivamp", 0.0},
          {"physicalLethality", 0.0},
          {"physicalVamp", 0.0},
          {"resourceMax", 418.0 + 25.0 * (l - 1)},
          {"resourceRegenRate", 1.6},
          {"resourceType", who.champion->resource},
          {"resourceValue", 300.0 + 20.0 * (l - 1)},
          {"spellVamp", 0.0},
          {"tenacity", 5.0}};
}

json full_runes_json(const LiveParticipant& who, int variant) {
  const RunePage& page = rune_page_for_role(who.position, variant);
  json general = json::array();
  // The first six of the nine perks are the general runes, the last three the stat runes. A page
  // stores a name for its keystone alone, so the other five are simply called "Rune".
  for (std::size_t i = 0; i < 6; ++i) {
    general.push_back(rune_json(page.perks[i], i == 0 ? page.keystone_name : "Rune"));
  }
  json stats = json::array();
  for (std::size_t i = 6; i < 9; ++i) {
    stats.push_back({{"id", page.perks[i]},
                     {"rawDescription", "perk_tooltip_StatMod" + std::to_string(page.perks[i])}});
  }
  return {{"generalRunes", general},
          {"keystone", rune_json(page.perks[0], page.keystone_name)},
          {"primaryRuneTree", tree_json(page.primary_style, page.primary_tree)},
          {"secondaryRuneTree", tree_json(page.sub_style, page.sub_tree)},
          {"statRunes", stats}};
}

json active_player_json(const LiveGameScript& script, double t, LiveMode mode) {
  // Returns before any player data is read, so the error text is the only member.
  if (mode == LiveMode::spectator) {
    return {{"error", "Spectator mode doesn't currently support this feature"}};
  }
  const int p = script.active_index();
  const auto& who = script.players()[static_cast<std::size_t>(p)];
  const int level = script.level(p, t);
  // Gold is rounded to two decimals: 1234.567 becomes 1234.57.
  json out = {{"abilities", abilities_json(who, level)},
              {"championStats", champion_stats_json(who, level)},
              {"currentGold", std::round(script.current_gold(p, t) * 100.0) / 100.0},
              {"fullRunes", full_runes_json(who, p)},
              {"level", level},
              {"teamRelativeColors", true}};
  put_names(out, who, mode);
  return out;
}

// Adds the common members to a copy of the event's own fields, leaving the script's event as it
// was.
json event_json(const LiveEvent& event, int id, bool stolen_as_text) {
  json out = event.fields;
  out["EventID"] = id;
  out["EventName"] = event.name;
  out["EventTime"] = event.time;
  // The script stores the flag as the text "True" or "False"; this turns it into a boolean unless
  // text is wanted. Without the check for the key, events that cannot be stolen would gain a false
  // flag.
  if (!stolen_as_text && out.contains("Stolen")) out["Stolen"] = out["Stolen"] == "True";
  return out;
}

}  // namespace

json live_game_document(const LiveGameScript& script, double t, LiveMode mode, bool stolen_as_text,
                        std::string_view game_mode) {
  // A time past the end gives the final state, including "GameEnd". At 0 the event list is empty,
  // because "GameStart" comes at 0.0563 seconds.
  t = std::clamp(t, 0.0, script.duration());
  json players = json::array();
  // Two passes put the sides in order without sorting, so players keep the script's order within a
  // side. A player whose team is neither text would be left out.
  for (const std::string_view side : {"ORDER", "CHAOS"}) {
    for (int p = 0; p < static_cast<int>(script.players().size()); ++p) {
      if (script.players()[static_cast<std::size_t>(p)].team == side) {
        players.push_back(player_json(script, p, t, mode));
      }
    }
  }
  json events = json::array();
  int id = 0;
  for (const auto& event : script.events()) {
    // Stopping at the first later event relies on the script's events being sorted by time. It
    // also makes ids stable: an event has the same id in each later document.
    if (event.time > t) break;
    events.push_back(event_json(event, id++, stolen_as_text));
  }
  return {{"activePlayer", active_player_json(script, t, mode)},
          {"allPlayers", players},
          {"events", {{"Events", events}}},
          {"gameData",
           {{"gameMode", game_mode},
            {"gameTime", t},
            {"mapName", game_mode == "ARAM" ? "Map12" : "Map11"},
            {"mapNumber", game_mode == "ARAM" ? 12 : 11},
            {"mapTerrain", "Default"}}}};
}

}  // namespace qm::peers::gen
