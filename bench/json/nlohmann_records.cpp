/*
 * Turns JSON text into live-game and player-analysis records, and an in-game view back into JSON
 * text. Both readers parse the whole body first, then small converters copy object after object
 * out of the tree, so the returned records own their strings and outlive it. Required keys go
 * through at(), which throws when one is missing; optional ones go through find() and leave the
 * record's default standing. The writer builds its player and event arrays first, moves them into
 * one ordered document and dumps that. Nothing here catches, so a failed read leaves by exception
 * and hands back no partial record.
 */
#include "nlohmann_records.hpp"

#include <nlohmann/json.hpp>

namespace qm::bench {
namespace {

using nlohmann::json;

// A member that takes a default when its key is missing.
template <class T>
void optional_member(const json& j, const char* key, T& out) {
  // Missing is not the same as null here: a key that is present with null reaches get<T>() and
  // throws a type error for the strings, numbers, flags and lists read this way. find() also gives
  // end() when j is not an object, so the default stands then too.
  if (const auto it = j.find(key); it != j.end()) out = it->get<T>();
}

// A member that reads as absent when missing or null.
void nullable_text(const json& j, const char* key, std::optional<std::string>& out) {
  // The null test has to come before get<std::string>(), which throws on null. A number or an
  // object under the key still throws.
  if (const auto it = j.find(key); it != j.end() && !it->is_null()) out = it->get<std::string>();
}

// The scores object and its five numbers are required; the player's other keys may be missing. A
// player holding nothing but complete scores therefore reads as a record of defaults with no
// items.
models::RawPlayer to_player(const json& j) {
  models::RawPlayer p;
  optional_member(j, "summonerName", p.summoner_name);
  optional_member(j, "riotId", p.riot_id);
  optional_member(j, "championName", p.champion_name);
  optional_member(j, "level", p.level);
  optional_member(j, "position", p.position);
  optional_member(j, "team", p.team);
  optional_member(j, "isDead", p.is_dead);
  optional_member(j, "respawnTimer", p.respawn_timer);
  const json& s = j.at("scores");
  p.scores.assists = s.at("assists").get<std::int32_t>();
  p.scores.creep_score = s.at("creepScore").get<std::int32_t>();
  p.scores.deaths = s.at("deaths").get<std::int32_t>();
  p.scores.kills = s.at("kills").get<std::int32_t>();
  // get<double>() takes integers as well, so a score written as 12 reads as 12.0.
  p.scores.ward_score = s.at("wardScore").get<double>();
  if (const auto it = j.find("items"); it != j.end()) {
    // get_ref insists on a real array and throws otherwise. Looping over the json value itself
    // would also accept an object, or treat null as an empty list.
    for (const json& i : it->get_ref<const json::array_t&>()) {
      // The item is filled in place. The reference stays good because nothing else is added to
      // p.items before the next turn of the loop.
      models::RawItem& item = p.items.emplace_back();
      item.item_id = i.at("itemID").get<std::int32_t>();
      optional_member(i, "displayName", item.display_name);
      optional_member(i, "count", item.count);
      optional_member(i, "slot", item.slot);
    }
  }
  return p;
}

// Id, name and time are required; the other keys depend on the kind of event, so their absence is
// normal and leaves the optional texts empty.
models::RawEvent to_event(const json& j) {
  models::RawEvent e;
  e.event_id = j.at("EventID").get<std::int32_t>();
  e.event_name = j.at("EventName").get<std::string>();
  e.event_time = j.at("EventTime").get<double>();
  nullable_text(j, "KillerName", e.killer_name);
  nullable_text(j, "VictimName", e.victim_name);
  // Unlike the texts around it, this list has no absent state: a missing key leaves the default,
  // and null throws. The same holds for the Stolen flag below.
  optional_member(j, "Assisters", e.assisters);
  nullable_text(j, "DragonType", e.dragon_type);
  optional_member(j, "Stolen", e.stolen);
  nullable_text(j, "TurretKilled", e.turret_killed);
  nullable_text(j, "InhibKilled", e.inhib_killed);
  nullable_text(j, "Result", e.result);
  nullable_text(j, "BaronKiller", e.baron_killer);
  return e;
}

// The values are matched to the members by position, so this order must follow the struct's
// declaration. Swapping two neighbours of one type, such as wins and losses, would still compile.
models::PlayerRank to_rank(const json& j) {
  return {j.at("tier").get<std::string>(),           j.at("rank").get<std::string>(),
          j.at("league_points").get<std::int32_t>(), j.at("wins").get<std::int32_t>(),
          j.at("losses").get<std::int32_t>(),        j.at("win_rate").get<double>()};
}

models::ChampMatchupEntry to_matchup(const json& j) {
  return {j.at("champion_name").get<std::string>(), j.at("wins").get<std::int32_t>(),
          j.at("games").get<std::int32_t>()};
}

// A missing key and an empty array both give an empty list, so the caller can't tell them apart.
// Null or another type throws.
std::vector<models::ChampMatchupEntry> to_matchups(const json& j, const char* key) {
  std::vector<models::ChampMatchupEntry> out;
  if (const auto it = j.find(key); it != j.end()) {
    for (const json& e : it->get_ref<const json::array_t&>()) out.push_back(to_matchup(e));
  }
  return out;
}

}  // namespace

models::RawAllGameData nlohmann_read_all_game_data(std::string_view body) {
  // The tree needs a name of its own because the references taken below point into it. parse()
  // throws on malformed text, including anything but white space after the document.
  const json j = json::parse(body);
  models::RawAllGameData d;
  const json& ap = j.at("activePlayer");
  optional_member(ap, "summonerName", d.active_player.summoner_name);
  optional_member(ap, "riotId", d.active_player.riot_id);
  for (const json& p : j.at("allPlayers").get_ref<const json::array_t&>()) {
    d.all_players.push_back(to_player(p));
  }
  // The list sits one level down, an array "Events" inside an object "events". Both must be
  // present, though the array may be empty.
  for (const json& e : j.at("events").at("Events").get_ref<const json::array_t&>()) {
    d.events.events.push_back(to_event(e));
  }
  const json& g = j.at("gameData");
  optional_member(g, "gameMode", d.game_data.game_mode);
  optional_member(g, "gameTime", d.game_data.game_time);
  return d;
}

models::PlayerAnalysis nlohmann_read_player_analysis(std::string_view body) {
  const json j = json::parse(body);
  models::PlayerAnalysis a;
  a.summoner_id = j.at("summoner_id").get<std::string>();
  a.puuid = j.at("puuid").get<std::string>();
  a.game_name = j.at("game_name").get<std::string>();
  a.tag_line = j.at("tag_line").get<std::string>();
  a.assigned_position = j.at("assigned_position").get<std::string>();
  a.champion_id = j.at("champion_id").get<std::int64_t>();
  a.rank = to_rank(j.at("rank"));
  for (const json& t : j.at("top_champions").get_ref<const json::array_t&>()) {
    a.top_champions.push_back({t.at("champion_id").get<std::int64_t>(),
                               t.at("champion_name").get<std::string>(),
                               t.at("games_played").get<std::int32_t>(),
                               t.at("win_rate").get<double>(), t.at("kda").get<double>()});
  }
  const json& r = j.at("recent_stats");
  // Nine values matched by position again, most of them doubles, so a wrong order would go
  // unnoticed by the compiler.
  a.recent_stats = {r.at("games_analyzed").get<std::int32_t>(),
                    r.at("avg_vision_per_game").get<double>(),
                    r.at("avg_damage_per_min").get<double>(),
                    r.at("avg_cs_per_min").get<double>(),
                    r.at("avg_kills").get<double>(),
                    r.at("avg_deaths").get<double>(),
                    r.at("avg_assists").get<double>(),
                    r.at("current_win_streak").get<std::int32_t>(),
                    r.at("performance_score").get<double>()};
  for (const json& t : j.at("tags").get_ref<const json::array_t&>()) {
    a.tags.push_back({t.at("id").get<std::string>(), t.at("label").get<std::string>(),
                      t.at("category").get<std::string>(), t.at("positive").get<bool>(),
                      t.at("value").get<double>()});
  }
  a.failed = j.at("failed").get<bool>();
  optional_member(j, "is_local_player", a.is_local_player);
  a.matchup_history = to_matchups(j, "matchup_history");
  a.synergy_history = to_matchups(j, "synergy_history");
  // Missing and null both mean no current champion and leave the field as it was. An object that
  // is present must be complete: one missing key among its seven fails the whole read.
  if (const auto it = j.find("current_champ_stats"); it != j.end() && !it->is_null()) {
    const json& c = *it;
    a.current_champ_stats = models::LocalChampionStats{
        c.at("champion_id").get<std::int64_t>(), c.at("champion_name").get<std::string>(),
        c.at("games").get<std::int32_t>(),       c.at("wins").get<std::int32_t>(),
        c.at("avg_kills").get<double>(),         c.at("avg_deaths").get<double>(),
        c.at("avg_assists").get<double>()};
  }
  return a;
}

// ordered_json keeps members in the order they are listed here, where plain json would sort them
// by key. Reordering the lists below therefore changes the output text.
std::string nlohmann_write_in_game_view(const models::InGameData& view) {
  using Out = nlohmann::ordered_json;
  // Absent texts are written as null instead of being left out, so events have the same 15 members
  // whatever their kind. Both branches are spelled as Out to give the conditional one type.
  const auto text_or_null = [](const std::optional<std::string>& s) {
    return s ? Out(*s) : Out(nullptr);
  };
  // A default-made value is null, so without array() an empty player list would be written as null
  // and not as [].
  Out players = Out::array();
  for (const auto& p : view.players) {
    Out items = Out::array();
    for (const auto& i : p.items) {
      // The inner braces are pairs that start with a string, which is how nlohmann tells an object
      // from an array.
      items.push_back({{"item_id", i.item_id},
                       {"display_name", i.display_name},
                       {"count", i.count},
                       {"slot", i.slot}});
    }
    players.push_back({{"summoner_name", p.summoner_name},
                       {"champion_name", p.champion_name},
                       {"level", p.level},
                       {"position", p.position},
                       {"team", p.team},
                       {"is_dead", p.is_dead},
                       {"respawn_timer", p.respawn_timer},
                       {"scores",
                        {{"assists", p.scores.assists},
                         {"creep_score", p.scores.creep_score},
                         {"deaths", p.scores.deaths},
                         {"kills", p.scores.kills},
                         {"ward_score", p.scores.ward_score}}},
                       {"items", std::move(items)}});
  }
  Out events = Out::array();
  for (const auto& e : view.events) {
    Out champions = Out::array();
    // An assister with no champion still takes a place, as null, so this list keeps the order and
    // length of the view's own.
    for (const auto& c : e.assister_champions) champions.push_back(text_or_null(c));
    events.push_back({{"event_id", e.event_id},
                      {"event_name", e.event_name},
                      {"event_time", e.event_time},
                      {"killer_name", text_or_null(e.killer_name)},
                      {"victim_name", text_or_null(e.victim_name)},
                      {"assisters", e.assisters},
                      {"dragon_type", text_or_null(e.dragon_type)},
                      {"stolen", e.stolen},
                      {"turret_killed", text_or_null(e.turret_killed)},
                      {"inhib_killed", text_or_null(e.inhib_killed)},
                      {"result", text_or_null(e.result)},
                      {"baron_killer", text_or_null(e.baron_killer)},
                      {"killer_champion", text_or_null(e.killer_champion)},
                      {"victim_champion", text_or_null(e.victim_champion)},
                      {"assister_champions", std::move(champions)}});
  }
  const Out doc = {{"game_time", view.game_time},
                   {"game_mode", view.game_mode},
                   {"active_player_name", view.active_player_name},
                   {"players", std::move(players)},
                   {"events", std::move(events)}};
  // dump() without an indent writes compact text, and throws if a string is not valid UTF-8.
  return doc.dump();
}

}  // namespace qm::bench
