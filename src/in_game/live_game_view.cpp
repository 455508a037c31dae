/*
 * Turns the parsed all-game-data document into the view for the pages. The name map has to be
 * built first, while the raw players still hold their strings, because the conversions after it
 * move text out of the document. Events then go through that map to gain champion names beside the
 * raw names they carry. The map owns its strings, so it stays valid after those moves.
 */
#include "in_game/live_game_view.hpp"

#include "in_game/name_keys.hpp"

namespace qm::in_game {

namespace {

// The display name: the game-wide id when there is one, else the summoner name.
std::string display_name(std::string& riot_id, std::string& summoner_name) {
  // Moves from the chosen string and leaves the other untouched.
  return std::move(riot_id.empty() ? summoner_name : riot_id);
}

}  // namespace

PlayerChampionMap build_player_champion_map(const std::vector<models::RawPlayer>& players) {
  PlayerChampionMap map;
  for (const auto& p : players) {
    // Without a champion name there is nothing to map to, so none of this player's names gets an
    // entry.
    if (p.champion_name.empty()) continue;
    // Each text is stored under both keys: "Ann Lee#EU1" gives "ann lee#eu1" and "annlee", so an
    // event may leave out the tag or the spaces. The champion's own name resolves as well.
    for (const std::string* text : {&p.summoner_name, &p.riot_id, &p.champion_name}) {
      if (text->empty()) continue;
      // Later players win a clash.
      map.insert_or_assign(name_key_a(*text), p.champion_name);
      map.insert_or_assign(name_key_b(*text), p.champion_name);
    }
  }
  return map;
}

std::optional<std::string> lookup_player_champion(const PlayerChampionMap& map,
                                                  const std::optional<std::string>& name) {
  if (!name || map.empty()) return std::nullopt;
  // The key with the tag goes first: "Ann#EU1" and "Ann#EU2" share the second key "ann" but differ
  // in this one.
  if (auto it = map.find(name_key_a(*name)); it != map.end()) return it->second;
  if (auto it = map.find(name_key_b(*name)); it != map.end()) return it->second;
  return std::nullopt;
}

std::vector<models::InGamePlayer> convert_raw_players(std::vector<models::RawPlayer>&& players) {
  std::vector<models::InGamePlayer> out;
  out.reserve(players.size());
  for (auto& p : players) {
    models::InGamePlayer v;
    v.summoner_name = display_name(p.riot_id, p.summoner_name);
    v.champion_name = std::move(p.champion_name);
    v.level = p.level;
    v.position = std::move(p.position);
    v.team = std::move(p.team);
    v.is_dead = p.is_dead;
    v.respawn_timer = p.respawn_timer;
    // Filled by position, so this order must match what the view's scores type expects.
    v.scores = {p.scores.assists, p.scores.creep_score, p.scores.deaths, p.scores.kills,
                p.scores.ward_score};
    v.items.reserve(p.items.size());
    for (auto& item : p.items) {
      v.items.push_back({item.item_id, std::move(item.display_name), item.count, item.slot});
    }
    out.push_back(std::move(v));
  }
  return out;
}

models::InGameEvent convert_raw_event(models::RawEvent&& e, const PlayerChampionMap& map) {
  models::InGameEvent v;
  // The lookups read the names and so must come before the moves below.
  v.killer_champion = lookup_player_champion(map, e.killer_name);
  v.victim_champion = lookup_player_champion(map, e.victim_name);
  v.assister_champions.reserve(e.assisters.size());
  // An unknown name still adds an empty entry, which keeps this list parallel to assisters, index
  // by index.
  for (const auto& name : e.assisters)
    v.assister_champions.push_back(lookup_player_champion(map, name));
  v.event_id = e.event_id;
  v.event_name = std::move(e.event_name);
  v.event_time = e.event_time;
  v.killer_name = std::move(e.killer_name);
  v.victim_name = std::move(e.victim_name);
  v.assisters = std::move(e.assisters);
  v.dragon_type = std::move(e.dragon_type);
  v.stolen = e.stolen;
  v.turret_killed = std::move(e.turret_killed);
  v.inhib_killed = std::move(e.inhib_killed);
  v.result = std::move(e.result);
  v.baron_killer = std::move(e.baron_killer);
  return v;
}

models::InGameData build_in_game_data(models::RawAllGameData&& raw) {
  const PlayerChampionMap map = build_player_champion_map(raw.all_players);
  models::InGameData view;
  view.players = convert_raw_players(std::move(raw.all_players));
  view.events.reserve(raw.events.events.size());
  for (auto& e : raw.events.events) view.events.push_back(convert_raw_event(std::move(e), map));
  view.game_time = raw.game_data.game_time;
  view.game_mode = std::move(raw.game_data.game_mode);
  view.active_player_name =
      display_name(raw.active_player.riot_id, raw.active_player.summoner_name);
  return view;
}

}  // namespace qm::in_game
