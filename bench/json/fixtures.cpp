/*
 * Builds JSON inputs for the benchmarks out of fixed tables and a seeded generator, and converts a
 * parsed live-game document into the in-game view. Small helpers each return one fragment, and the
 * two document makers assemble these and dump them to text. An index k from 0 to 9 ties a player's
 * name, champion and team together across the fragments. Each maker starts its own generator and
 * passes it down by reference, so adding, removing or moving a draw changes the values drawn after
 * it. The ordered JSON type keeps members in the order they are written here.
 */
#include "fixtures.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

namespace qm::bench {
namespace {

using Doc = nlohmann::ordered_json;

// Pairs a champion with the position it is played in, so one index gives both.
struct Champion {
  const char* name;
  const char* position;
};
// Player k plays entry k. Entries 0 to 4 form one team and 5 to 9 the other, and each half covers
// the five positions once. The names include spaces, apostrophes, a dot and a non-ASCII letter.
constexpr std::array<Champion, 10> kChampions = {{{"Ahri", "MIDDLE"},
                                                  {"Lee Sin", "JUNGLE"},
                                                  {"Garen", "TOP"},
                                                  {"Jinx", "BOTTOM"},
                                                  {"Thresh", "UTILITY"},
                                                  {"Zoë", "MIDDLE"},
                                                  {"Kha'Zix", "JUNGLE"},
                                                  {"Dr. Mundo", "TOP"},
                                                  {"Kai'Sa", "BOTTOM"},
                                                  {"Nautilus", "UTILITY"}}};
// Game name and tag line of player k. The quotes and the backslash have to be escaped in JSON, and
// several names are multi-byte UTF-8, up to a four-byte emoji, so readers and writers cannot get
// by on plain ASCII copying alone.
constexpr std::array<std::array<const char*, 2>, 10> kNames = {{{"Ñandú Veloz", "LAS"},
                                                                {"불꽃놀이", "KR1"},
                                                                {"Grümpf", "EUW"},
                                                                {"x\"quoted\"x", "NA1"},
                                                                {"Back\\slash", "EUW"},
                                                                {"Tiny Tim", "OCE"},
                                                                {"Ꮪkyward", "EUNE"},
                                                                {"ゆうき", "JP1"},
                                                                {"Zed Main 🗡", "TR1"},
                                                                {"Plain", "BR1"}}};
struct Item {
  int id;
  const char* name;
  int price;
};
// The length matters to player(), which walks this table in steps of five. As 5 and 12 share no
// factor, seven steps land on seven different items; a length divisible by five would bring
// repeats.
constexpr std::array<Item, 12> kItems = {{{6655, "Luden's Companion", 3200},
                                          {3020, "Sorcerer's Shoes", 1100},
                                          {3157, "Zhonya's Hourglass", 3250},
                                          {1056, "Doran's Ring", 400},
                                          {2003, "Health Potion", 50},
                                          {3340, "Stealth Ward", 0},
                                          {6672, "Kraken Slayer", 3100},
                                          {3006, "Berserker's Greaves", 1100},
                                          {3364, "Oracle Lens", 0},
                                          {3190, "Locket of the Iron Solari", 2200},
                                          {3089, "Rabadon's Deathcap", 3600},
                                          {3135, "Void Staff", 3000}}};
// The first entry also serves as the keystone, and all of them together make the active player's
// general runes.
constexpr std::array<std::pair<int, const char*>, 6> kRunes = {{{8112, "Electrocute"},
                                                                {8139, "Taste of Blood"},
                                                                {8138, "Eyeball Collection"},
                                                                {8135, "Treasure Hunter"},
                                                                {8226, "Manaflow Band"},
                                                                {8210, "Transcendence"}}};

// A fixed generator so the documents are the same on every machine; std::mt19937's output is
// fully specified, unlike the standard distributions.
class Dice {
 public:
  // Yields 0 to n - 1 from one draw. n must be positive, since zero would divide by zero and a
  // negative value would turn into a large unsigned one.
  int below(int n) { return static_cast<int>(gen_() % static_cast<std::uint32_t>(n)); }
  // One 32-bit draw divided by 2^32 gives a fraction from 0 up to but not including 1, so hi
  // itself is not reached. For between(5, 45) a draw of 2147483648 is one half and gives 25.
  double between(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(gen_()) / 4294967296.0;
  }

 private:
  // The seed is part of the member's initializer, so every Dice starts the same sequence from its
  // beginning.
  std::mt19937 gen_{20240611};
};

// Drops spaces only; apostrophes and dots stay, so "Dr. Mundo" becomes "Dr.Mundo". Working byte by
// byte is fine for UTF-8, where the space byte does not occur inside a multi-byte character.
std::string squeeze(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != ' ') out += c;
  }
  return out;
}

// The raw keys are derived from the name, so "Taste of Blood" gives "perk_tooltip_TasteofBlood".
Doc rune(int id, const char* name) {
  return {{"displayName", name},
          {"id", id},
          {"rawDescription", "perk_tooltip_" + squeeze(name)},
          {"rawDisplayName", "perk_displayname_" + squeeze(name)}};
}

// Unlike rune(), the raw keys here are built from the id: tree 8100 gives
// "perkstyle_tooltip_8100".
Doc tree(int id, const char* name) {
  return {{"displayName", name},
          {"id", id},
          {"rawDescription", "perkstyle_tooltip_" + std::to_string(id)},
          {"rawDisplayName", "perkstyle_displayname_" + std::to_string(id)}};
}

// The raw texts come from key and not from the display name, as the two can differ: "Ignite" goes
// with "SummonerDot".
Doc spell(const char* name, const char* key) {
  const std::string base = std::string("GeneratedTip_SummonerSpell_") + key;
  return {{"displayName", name},
          {"rawDescription", base + "_Description"},
          {"rawDisplayName", base + "_DisplayName"}};
}

// Joins name and tag line with '#', so k = 9 gives "Plain#BR1". k must be 0 to 9, as the table is
// read without a bounds check. Quotes and backslashes stay unescaped here; escaping happens when
// the document is dumped.
std::string riot_id(int k) {
  return std::string(kNames[k][0]) + "#" + kNames[k][1];
}

// Builds one entry of allPlayers. Everything that identifies the player follows from k, while the
// level, the scores and a dead player's respawn time are drawn.
Doc player(Dice& dice, int k) {
  const Champion& c = kChampions[k];
  Doc items = Doc::array();
  for (int slot = 0; slot < 7; ++slot) {
    // Each slot moves five items on, wrapping at the end of the table. For k = 0 the slots take
    // items 0, 5, 10, 3, 8, 1 and 6; the next player starts one item later.
    const Item& it = kItems[(k + slot * 5) % kItems.size()];
    // Only the last slot is marked usable, and only item 2003 is a consumable with a count of 2,
    // so both values of each flag can turn up.
    items.push_back(
        {{"canUse", slot == 6},
         {"consumable", it.id == 2003},
         {"count", it.id == 2003 ? 2 : 1},
         {"displayName", it.name},
         {"itemID", it.id},
         {"price", it.price},
         {"rawDescription", "GeneratedTip_Item_" + std::to_string(it.id) + "_Description"},
         {"rawDisplayName", "Item_" + std::to_string(it.id) + "_Name"},
         {"slot", slot}});
  }
  // One player on each team is dead: 3 is in ORDER and 7 in CHAOS. Only these two draw a respawn
  // time; the others get 0.0 and use no draw for it.
  const bool dead = k == 3 || k == 7;
  // Elements of a braced list are evaluated left to right, so the draws below happen in the order
  // they are written. Reordering members would therefore change the values as well as the layout.
  return {{"championName", c.name},
          {"isBot", false},
          {"isDead", dead},
          {"items", items},
          {"level", 11 + dice.below(8)},
          {"position", c.position},
          {"rawChampionName", "game_character_displayname_" + squeeze(c.name)},
          {"rawSkinName",
           "game_character_skin_displayname_" + squeeze(c.name) + "_" + std::to_string(k)},
          {"respawnTimer", dead ? dice.between(5, 45) : 0.0},
          {"riotId", riot_id(k)},
          {"riotIdGameName", kNames[k][0]},
          {"riotIdTagLine", kNames[k][1]},
          {"runes",
           {{"keystone", rune(kRunes[0].first, kRunes[0].second)},
            {"primaryRuneTree", tree(8100, "Domination")},
            {"secondaryRuneTree", tree(8200, "Sorcery")}}},
          {"scores",
           {{"assists", dice.below(20)},
            {"creepScore", 80 + dice.below(220)},
            {"deaths", dice.below(10)},
            {"kills", dice.below(15)},
            {"wardScore", dice.between(0, 60)}}},
          {"skinID", k * 3},
          {"skinName", k % 3 ? "default" : "Spirit Blossom"},
          {"summonerName", riot_id(k)},
          {"summonerSpells",
           {{"summonerSpellOne", spell("Flash", "SummonerFlash")},
            {"summonerSpellTwo", spell("Ignite", "SummonerDot")}}},
          {"team", k < 5 ? "ORDER" : "CHAOS"}};
}

// Describes player 0 from the point of view of the running client, so the names use index 0 and
// the abilities carry that player's champion. The level is fixed at 16 and does not depend on the
// one player() draws for the same index.
Doc active_player(Dice& dice) {
  Doc abilities = Doc::object();
  for (const char* key : {"E", "Passive", "Q", "R", "W"}) {
    const std::string id = std::string("Ahri") + key;
    Doc a = Doc::object();
    // The passive gets no abilityLevel member at all, so a reader has to cope with its absence.
    // The other four draw a level from 1 to 5.
    if (std::string_view(key) != "Passive") a["abilityLevel"] = 1 + dice.below(5);
    a["displayName"] = "Ahri " + std::string(key);
    a["id"] = id;
    a["rawDescription"] = "GeneratedTip_Spell_" + id + "_Description";
    a["rawDisplayName"] = "GeneratedTip_Spell_" + id + "_DisplayName";
    abilities[key] = a;
  }
  Doc stats = Doc::object();
  for (const char* key : {"abilityHaste",
                          "abilityPower",
                          "armor",
                          "armorPenetrationFlat",
                          "armorPenetrationPercent",
                          "attackDamage",
                          "attackRange",
                          "attackSpeed",
                          "bonusArmorPenetrationPercent",
                          "bonusMagicPenetrationPercent",
                          "critChance",
                          "critDamage",
                          "currentHealth",
                          "healShieldPower",
                          "healthRegenRate",
                          "lifeSteal",
                          "magicLethality",
                          "magicPenetrationFlat",
                          "magicPenetrationPercent",
                          "magicResist",
                          "maxHealth",
                          "moveSpeed",
                          "omnivamp",
                          "physicalLethality",
                          "physicalVamp",
                          "resourceMax",
                          "resourceRegenRate"}) {
    // Every stat in the list comes from the same range of 0 to 600, whatever its name. The values
    // exercise number parsing and are not consistent with each other: currentHealth may exceed
    // maxHealth.
    stats[key] = dice.between(0, 600);
  }
  // Added after the loop because they are text, constants or have another range. Their names sort
  // after the last one in the list, so the members stay in alphabetical order.
  stats["resourceType"] = "MANA";
  stats["resourceValue"] = dice.between(0, 1200);
  stats["spellVamp"] = 0.0;
  stats["tenacity"] = 5.0;
  Doc general = Doc::array();
  for (const auto& [id, name] : kRunes) general.push_back(rune(id, name));
  // A list made up only of name and value pairs becomes an object. The entries of statRunes are
  // objects themselves and not such pairs, so that list becomes an array of three.
  return {{"abilities", abilities},
          {"championStats", stats},
          {"currentGold", dice.between(0, 3000)},
          {"fullRunes",
           {{"generalRunes", general},
            {"keystone", rune(kRunes[0].first, kRunes[0].second)},
            {"primaryRuneTree", tree(8100, "Domination")},
            {"secondaryRuneTree", tree(8200, "Sorcery")},
            {"statRunes",
             {{{"id", 5008}, {"rawDescription", "perk_tooltip_StatModAdaptive"}},
              {{"id", 5008}, {"rawDescription", "perk_tooltip_StatModAdaptive"}},
              {{"id", 5002}, {"rawDescription", "perk_tooltip_StatModArmor"}}}}}},
          {"level", 16},
          {"riotId", riot_id(0)},
          {"riotIdGameName", kNames[0][0]},
          {"riotIdTagLine", kNames[0][1]},
          {"summonerName", riot_id(0)},
          {"teamRelativeColors", true}};
}

// Draws count names independently, so the same player can appear twice. A count of zero gives an
// empty array and uses no draws.
Doc names_sample(Dice& dice, int count) {
  Doc out = Doc::array();
  for (int i = 0; i < count; ++i) out.push_back(riot_id(dice.below(10)));
  return out;
}

// Makes exactly count events with ids 0 to count - 1: two fixed openers, count - 3 generated ones
// and a closing GameEnd. For 150 the loop runs from 2 to 148 and adds 147. count must be at least
// 3, or the closing id would repeat one of the openers.
Doc events(Dice& dice, int count) {
  Doc out = Doc::array();
  out.push_back({{"EventID", 0}, {"EventName", "GameStart"}, {"EventTime", 0.0563}});
  out.push_back({{"EventID", 1}, {"EventName", "MinionsSpawning"}, {"EventTime", 65.0121}});
  // Event i takes entry i % 12, so the mix is the same on each run. Because the loop starts at 2,
  // the first generated event is the FirstBlood entry and the two before it are first reached at
  // 12 and 13. Repeating a kind makes it more frequent.
  static constexpr std::array<const char*, 12> kKinds = {
      "ChampionKill", "ChampionKill", "FirstBlood",  "Multikill",    "TurretKilled", "DragonKill",
      "ChampionKill", "BaronKill",    "InhibKilled", "ChampionKill", "HeraldKill",   "Ace"};
  static constexpr std::array<const char*, 6> kDragons = {"Fire", "Earth",   "Water",
                                                          "Air",  "Hextech", "Chemtech"};
  // Each event adds at least 2 seconds to this clock, so times rise steadily and the first
  // generated one falls after MinionsSpawning at 65.0121.
  double t = 65.0;
  for (int i = 2; i < count - 1; ++i) {
    t += dice.between(2, 15);
    const std::string_view kind = kKinds[i % kKinds.size()];
    // Drawn before the kind is examined, so even a turret kill, whose killer is a minion, uses up
    // this draw. Moving it into the branches would shift the later values.
    const std::string killer = riot_id(dice.below(10));
    Doc e = {{"EventID", i}, {"EventName", kind}, {"EventTime", t}};
    if (kind == "ChampionKill") {
      // Zero to four assisters. The count is drawn first and the names after it. Neither they nor
      // the victim are kept distinct from the killer.
      e["Assisters"] = names_sample(dice, dice.below(5));
      e["KillerName"] = killer;
      e["VictimName"] = riot_id(dice.below(10));
    } else if (kind == "FirstBlood") {
      e["Recipient"] = killer;
    } else if (kind == "Multikill") {
      e["KillStreak"] = 2 + dice.below(3);
      e["KillerName"] = killer;
    } else if (kind == "TurretKilled") {
      // An empty assister list and a killer that is no player: make_in_game_view() finds no
      // champion for such a name.
      e["Assisters"] = Doc::array();
      e["KillerName"] = "Minion_T100L1S11N0021";
      e["TurretKilled"] = "Turret_T2_C_05_A";
    } else if (kind == "DragonKill") {
      e["Assisters"] = names_sample(dice, 2);
      e["DragonType"] = kDragons[dice.below(6)];
      e["KillerName"] = killer;
      // True for one of the four possible values, so about a quarter of the dragon kills are
      // stolen.
      e["Stolen"] = dice.below(4) == 0;
    } else if (kind == "BaronKill" || kind == "HeraldKill") {
      e["Assisters"] = names_sample(dice, 3);
      // Only a baron kill has this extra member, holding the same name as KillerName; the rest of
      // the branch is shared with the herald.
      if (kind == "BaronKill") e["BaronKiller"] = killer;
      e["KillerName"] = killer;
      e["Stolen"] = false;
    } else if (kind == "InhibKilled") {
      e["Assisters"] = names_sample(dice, 1);
      e["InhibKilled"] = "Barracks_T2_L1";
      e["KillerName"] = killer;
    } else {
      // Reached by Ace alone, the one kind in the table without a branch of its own. A new kind
      // would land here too unless it gets its own.
      e["Acer"] = killer;
      e["AcingTeam"] = "ORDER";
    }
    out.push_back(std::move(e));
  }
  out.push_back({{"EventID", count - 1},
                 {"EventName", "GameEnd"},
                 {"EventTime", t + 20.5},
                 {"Result", "Win"}});
  return out;
}

}  // namespace

std::string make_all_game_data_document() {
  Dice dice;
  Doc players = Doc::array();
  // The ten players are drawn first and the active player and the events afterwards, all from one
  // generator, so a change in player() also alters what follows.
  for (int k = 0; k < 10; ++k) players.push_back(player(dice, k));
  // The doubled braces around Events make an object with that single member, which holds the
  // array.
  const Doc doc = {{"activePlayer", active_player(dice)},
                   {"allPlayers", players},
                   {"events", {{"Events", events(dice, 150)}}},
                   {"gameData",
                    {{"gameMode", "CLASSIC"},
                     {"gameTime", 1843.7719726},
                     {"mapName", "Map11"},
                     {"mapNumber", 11},
                     {"mapTerrain", "Infernal"}}}};
  // By default dump() escapes quotes and backslashes and writes non-ASCII characters as plain
  // UTF-8, so the size in bytes exceeds the number of characters.
  return doc.dump(4);
}

std::vector<std::string> make_player_analysis_bodies() {
  // A fresh generator makes these bodies independent of whether, or when, the live-game document
  // was built.
  Dice dice;
  std::vector<std::string> bodies;
  static constexpr std::array<const char*, 5> kTiers = {"GOLD", "PLATINUM", "EMERALD", "DIAMOND",
                                                        "UNRANKED"};
  for (int k = 0; k < 10; ++k) {
    Doc top = Doc::array();
    for (int j = 0; j < 5; ++j) {
      // Champions are taken from k onwards, so the player's own comes first. For k = 8 the five
      // are entries 8, 9, 0, 1 and 2. The drawn champion_id is not tied to the name beside it.
      top.push_back({{"champion_id", 100 + dice.below(800)},
                     {"champion_name", kChampions[(k + j) % 10].name},
                     {"games_played", 5 + dice.below(60)},
                     {"win_rate", dice.between(35, 70)},
                     {"kda", dice.between(1, 6)}});
    }
    Doc tags = Doc::array();
    for (const char* id : {"vision_king", "tilted", "one_trick", "early_aggro"}) {
      tags.push_back({{"id", id},
                      {"label", std::string("Etiqueta ") + id},
                      {"category", "play_style"},
                      {"positive", dice.below(2) == 0},
                      {"value", dice.between(-3, 3)}});
    }
    Doc matchups = Doc::array();
    Doc synergies = Doc::array();
    for (int j = 0; j < 8; ++j) {
      // wins is drawn below games + 1, so it lies between 0 and games and cannot exceed it: with 5
      // games it is 0 to 5. The matchup and the synergy of one round share the same number of
      // games.
      const int games = 1 + dice.below(12);
      // The offsets 3 and 5 start the two lists at different champions: player 9 begins with entry
      // 2 here and entry 4 below. Eight consecutive entries out of ten do not repeat.
      matchups.push_back({{"champion_name", kChampions[(k + j + 3) % 10].name},
                          {"wins", dice.below(games + 1)},
                          {"games", games}});
      synergies.push_back({{"champion_name", kChampions[(k + j + 5) % 10].name},
                           {"wins", dice.below(games + 1)},
                           {"games", games}});
    }
    // Fields that identify the player follow from k, such as summoner_id, which is text and reads
    // "1007919" for k = 1. Only player 0 is local. The tier cycles through five values, so players
    // 4 and 9 are UNRANKED. The win streak runs from -3 to 3, which brings in negative integers.
    const Doc body = {{"summoner_id", std::to_string(1000000 + k * 7919)},
                      {"puuid", "8c1b2c3d-4e5f-4a6b-9c8d-" + std::to_string(100000000000 + k)},
                      {"game_name", kNames[k][0]},
                      {"tag_line", kNames[k][1]},
                      {"assigned_position", kChampions[k].position},
                      {"champion_id", 100 + k},
                      {"rank",
                       {{"tier", kTiers[k % kTiers.size()]},
                        {"rank", "II"},
                        {"league_points", dice.below(100)},
                        {"wins", 50 + dice.below(200)},
                        {"losses", 50 + dice.below(200)},
                        {"win_rate", dice.between(40, 60)}}},
                      {"top_champions", top},
                      {"recent_stats",
                       {{"games_analyzed", 20},
                        {"avg_vision_per_game", dice.between(5, 60)},
                        {"avg_damage_per_min", dice.between(300, 1000)},
                        {"avg_cs_per_min", dice.between(1, 10)},
                        {"avg_kills", dice.between(0, 12)},
                        {"avg_deaths", dice.between(0, 10)},
                        {"avg_assists", dice.between(0, 15)},
                        {"current_win_streak", dice.below(7) - 3},
                        {"performance_score", dice.between(0, 100)}}},
                      {"tags", tags},
                      {"failed", false},
                      {"is_local_player", k == 0},
                      {"matchup_history", matchups},
                      {"synergy_history", synergies},
                      {"current_champ_stats",
                       {{"champion_id", 100 + k},
                        {"champion_name", kChampions[k].name},
                        {"games", 30},
                        {"wins", 16},
                        {"avg_kills", dice.between(0, 12)},
                        {"avg_deaths", dice.between(0, 10)},
                        {"avg_assists", dice.between(0, 15)}}}};
    bodies.push_back(body.dump());
  }
  return bodies;
}

// Copies the parsed records into the view and adds the champion behind each name in an event.
// Players and events keep the order they have in the document.
models::InGameData make_in_game_view(const models::RawAllGameData& raw) {
  // Searches the players in order and accepts either form of the name, as an event may carry
  // either. A name that belongs to no player, such as a minion's, gives nullopt. The lambda reads
  // raw by reference and lives only for this call.
  const auto champion_of = [&](const std::string& name) -> std::optional<std::string> {
    for (const auto& p : raw.all_players) {
      if (p.summoner_name == name || p.riot_id == name) return p.champion_name;
    }
    return std::nullopt;
  };
  models::InGameData view;
  view.game_time = raw.game_data.game_time;
  view.game_mode = raw.game_data.game_mode;
  view.active_player_name = raw.active_player.riot_id;
  for (const auto& p : raw.all_players) {
    models::InGamePlayer& out = view.players.emplace_back();
    // The riot id is preferred and the summoner name stands in only when that is empty.
    out.summoner_name = p.riot_id.empty() ? p.summoner_name : p.riot_id;
    out.champion_name = p.champion_name;
    out.level = p.level;
    out.position = p.position;
    out.team = p.team;
    out.is_dead = p.is_dead;
    out.respawn_timer = p.respawn_timer;
    // Filled by position and not by name, so the order must match the members of the view's
    // scores; swapping two would go unnoticed if their types agree. The items below are filled the
    // same way.
    out.scores = {p.scores.assists, p.scores.creep_score, p.scores.deaths, p.scores.kills,
                  p.scores.ward_score};
    for (const auto& i : p.items) out.items.push_back({i.item_id, i.display_name, i.count, i.slot});
  }
  for (const auto& e : raw.events.events) {
    models::InGameEvent& out = view.events.emplace_back();
    out.event_id = e.event_id;
    out.event_name = e.event_name;
    out.event_time = e.event_time;
    out.killer_name = e.killer_name;
    out.victim_name = e.victim_name;
    out.assisters = e.assisters;
    out.dragon_type = e.dragon_type;
    out.stolen = e.stolen;
    out.turret_killed = e.turret_killed;
    out.inhib_killed = e.inhib_killed;
    out.result = e.result;
    out.baron_killer = e.baron_killer;
    // A champion is looked up only if the event names a killer or victim; otherwise the field
    // keeps its initial value.
    if (e.killer_name) out.killer_champion = champion_of(*e.killer_name);
    if (e.victim_name) out.victim_champion = champion_of(*e.victim_name);
    // One entry is added per assister even when no champion is found, so assister_champions[i]
    // belongs to assisters[i].
    for (const auto& a : e.assisters) out.assister_champions.push_back(champion_of(a));
  }
  return view;
}

}  // namespace qm::bench
