/*
 * Checks how names in the game's document are matched to champions and how the raw document
 * becomes the view. Key A trims and lower-cases a name; key B also cuts it at '#' and removes the
 * whitespace inside. The player map is built from such keys, and a lookup falls back to key B when
 * key A misses. The last test expects the same matching for the killer, victim and assisters of an
 * event.
 */
#include "in_game/live_game_view.hpp"
#include "in_game/name_keys.hpp"

#include <gtest/gtest.h>

namespace qm::in_game {
namespace {

models::RawPlayer player(std::string summoner, std::string riot_id, std::string champion) {
  models::RawPlayer p;
  p.summoner_name = std::move(summoner);
  p.riot_id = std::move(riot_id);
  p.champion_name = std::move(champion);
  return p;
}

// For "Ana #LA1", key A keeps the inner space and the tag and gives "ana #la1", while key B drops
// "#LA1" and then the space and gives "ana". A name that starts with '#' has an empty key B.
TEST(NameKeys, LowerCasingTrimmingAndStripping) {
  const struct {
    const char* in;
    const char* a;
    const char* b;
  } cases[] = {
      {"Ana#LA1", "ana#la1", "ana"},
      {"  Ana  ", "ana", "ana"},
      {"Ana #LA1", "ana #la1", "ana"},
      {"Le Blanc", "le blanc", "leblanc"},
      {"ÑANDÚ", "ñandú", "ñandú"},
      {"ΟΔΥΣΣΕΥΣ", "οδυσσευς", "οδυσσευς"},  // final sigma
      {"İstanbul", "i̇stanbul", "i̇stanbul"},  // one capital becomes two characters
      {"\u3000Kai\u00a0Sa\u2003", "kai\u00a0sa", "kaisa"},
      {"#tag", "#tag", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(name_key_a(c.in), c.a) << c.in;
    EXPECT_EQ(name_key_b(c.in), c.b) << c.in;
  }
  // Whitespace is judged by Unicode's property: the tab, U+0085 and U+2028 all go.
  EXPECT_EQ(strip_whitespace("a\tb\u0085c\u2028d\u200be"),
            "abcd\u200be");  // ZWSP is not White_Space
}

TEST(PlayerChampionMap, ResolvesNamesAsEventsGiveThem) {
  // Bo has no Riot ID and Ghost has no champion, so the map must cope with either field being
  // empty.
  std::vector<models::RawPlayer> players = {
      player("Ana", "Ana#LA1", "Ahri"), player("Bo", "", "Garen"), player("Ghost", "Ghost#1", "")};
  const auto map = build_player_champion_map(players);
  const struct {
    std::optional<std::string> name;
    std::optional<std::string> champion;
  } cases[] = {
      {"ANA", "Ahri"},       // key A of the summoner name
      {"Ana #LA1", "Ahri"},  // misses key A, resolves through key B
      {"ana#la1", "Ahri"},
      {"Garen", "Garen"},  // champions are keys too
      {" bo ", "Garen"},
      {"Turret_T1_L_03_A", std::nullopt},
      {"Ghost", std::nullopt},  // no champion, no keys
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(lookup_player_champion(map, c.name), c.champion);
  EXPECT_EQ(lookup_player_champion({}, std::string("Ana")), std::nullopt);
}

TEST(PlayerChampionMap, LaterPlayerWinsAClash) {
  // Both names lower-case to "twin", so the second player's entry replaces the first.
  std::vector<models::RawPlayer> players = {player("Twin", "", "Ashe"), player("TWIN", "", "Jinx")};
  EXPECT_EQ(lookup_player_champion(build_player_champion_map(players), std::string("twin")),
            "Jinx");
}

TEST(InGameView, BuildsPlayersEventsAndDisplayNames) {
  models::RawAllGameData raw;
  raw.active_player.summoner_name = "Ana";
  raw.active_player.riot_id = "Ana#LA1";
  raw.game_data = {"CLASSIC", 754.25};
  auto ana = player("Ana", "Ana#LA1", "Ahri");
  ana.level = 11;
  ana.scores = {4, 120, 1, 7, 18.5};
  ana.items = {{1056, "Doran's Ring", 1, 0}, {3020, "Sorcerer's Shoes", 1, 1}};
  // The third player has no names at all; it still gets a place in the view, with an empty display
  // name.
  raw.all_players = {std::move(ana), player("Bo", "", "Garen"), player("", "", "")};
  models::RawEvent kill;
  kill.event_id = 7;
  kill.event_name = "ChampionKill";
  kill.event_time = 700.5;
  // The space before '#' makes key A miss, so this killer is found only through key B.
  kill.killer_name = "Ana #LA1";
  kill.victim_name = "Bo";
  kill.assisters = {"Nobody", "ana"};
  models::RawEvent start;
  start.event_name = "GameStart";
  raw.events.events = {start, kill};

  const auto view = build_in_game_data(std::move(raw));
  // The Riot ID is preferred as the display name; Bo, who has none, falls back to the summoner
  // name.
  EXPECT_EQ(view.active_player_name, "Ana#LA1");
  ASSERT_EQ(view.players.size(), 3u);
  EXPECT_EQ(view.players[0].summoner_name, "Ana#LA1");
  EXPECT_EQ(view.players[1].summoner_name, "Bo");
  EXPECT_EQ(view.players[2].summoner_name, "");
  EXPECT_EQ(view.players[0].scores.creep_score, 120);
  EXPECT_EQ(view.players[0].items[1].display_name, "Sorcerer's Shoes");
  ASSERT_EQ(view.events.size(), 2u);
  // GameStart names no killer, so the champion stays unset instead of becoming an empty string.
  EXPECT_EQ(view.events[0].killer_champion, std::nullopt);
  EXPECT_TRUE(view.events[0].assister_champions.empty());
  EXPECT_EQ(view.events[1].killer_champion, "Ahri");
  EXPECT_EQ(view.events[1].victim_champion, "Garen");
  // "Nobody" keeps its place as an empty entry, so each position still matches the one in
  // assisters.
  EXPECT_EQ(view.events[1].assister_champions,
            (std::vector<std::optional<std::string>>{std::nullopt, "Ahri"}));
  EXPECT_EQ(view.events[1].assisters, (std::vector<std::string>{"Nobody", "ana"}));
}

}  // namespace
}  // namespace qm::in_game
