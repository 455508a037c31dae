// The live-game view as the main window and the overlay receive it.
#include "models/in_game_view.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace qm::models {
namespace {

InGamePlayer lee_sin() {
  InGamePlayer p;
  p.summoner_name = "Señor Ñandú#LAS";
  p.champion_name = "Lee Sin";
  p.level = 11;
  p.position = "JUNGLE";
  p.team = "ORDER";
  p.is_dead = true;
  p.respawn_timer = 21.73;
  p.scores = {7, 143, 3, 9, 17.52};
  p.items = {{6692, "Eclipse", 1, 0}, {2003, "Poción de vida", 2, 1}};
  return p;
}

// Members left unset are still written: position as "", items and events as [], and the scores as
// zeros. A whole-valued double keeps its fraction, so respawn_timer comes out as 0.0 while the
// integer kills comes out as 0.
TEST(InGameViewWrite, GameWithoutEventsOrItems) {
  InGameData d;
  d.game_time = 0.056;
  d.game_mode = "CLASSIC";
  InGamePlayer p;
  p.summoner_name = "ゆき";
  p.champion_name = "Ahri";
  p.level = 1;
  p.team = "CHAOS";
  d.players = {p};
  EXPECT_EQ(
      write_in_game_data_json(d),
      R"({"game_time":0.056,"game_mode":"CLASSIC","active_player_name":"","players":[)"
      R"({"summoner_name":"ゆき","champion_name":"Ahri","level":1,"position":"","team":"CHAOS",)"
      R"("is_dead":false,"respawn_timer":0.0,)"
      R"("scores":{"assists":0,"creep_score":0,"deaths":0,"kills":0,"ward_score":0.0},"items":[]}],)"
      R"("events":[]})");
}

// The comparison is on the exact text, so moving, renaming or respacing a member fails here even
// if the JSON would mean the same.
TEST(InGameViewWrite, PlayerMembersInTheirFixedOrder) {
  std::string out;
  write_in_game_player_json(out, lee_sin());
  EXPECT_EQ(out,
            R"({"summoner_name":"Señor Ñandú#LAS","champion_name":"Lee Sin","level":11,)"
            R"("position":"JUNGLE","team":"ORDER","is_dead":true,"respawn_timer":21.73,)"
            R"("scores":{"assists":7,"creep_score":143,"deaths":3,"kills":9,"ward_score":17.52},)"
            R"("items":[{"item_id":6692,"display_name":"Eclipse","count":1,"slot":0},)"
            R"({"item_id":2003,"display_name":"Poción de vida","count":2,"slot":1}]})");
}

// Unset optional texts are written as null instead of being left out, so an event has the same
// fifteen keys whatever its kind. Unset lists become [] and the unset flag false.
TEST(InGameViewWrite, EventWithoutPeople) {
  InGameEvent e;
  e.event_id = 0;
  e.event_name = "GameStart";
  e.event_time = 0.056;
  std::string out;
  write_in_game_event_json(out, e);
  EXPECT_EQ(out, R"({"event_id":0,"event_name":"GameStart","event_time":0.056,"killer_name":null,)"
                 R"("victim_name":null,"assisters":[],"dragon_type":null,"stolen":false,)"
                 R"("turret_killed":null,"inhib_killed":null,"result":null,"baron_killer":null,)"
                 R"("killer_champion":null,"victim_champion":null,"assister_champions":[]})");
}

// assister_champions runs parallel to assisters: entry i is the champion of assister i. The minion
// has no champion, so its place holds null; dropping it would pair "Lulu" with the minion.
TEST(InGameViewWrite, AssisterChampionsKeepTheirPlaces) {
  InGameEvent e;
  e.event_id = 4;
  e.event_name = "BaronKill";
  e.event_time = 1250;
  e.killer_name = "Señor Ñandú#LAS";
  e.assisters = {"Minion_T100L0S4N0010", "Lulu#EUW"};
  e.stolen = true;
  e.baron_killer = "Señor Ñandú#LAS";
  e.killer_champion = "Lee Sin";
  e.assister_champions = {std::nullopt, "Lulu"};
  std::string out;
  write_in_game_event_json(out, e);
  EXPECT_EQ(
      out, R"({"event_id":4,"event_name":"BaronKill","event_time":1250.0,)"
           R"("killer_name":"Señor Ñandú#LAS","victim_name":null,)"
           R"("assisters":["Minion_T100L0S4N0010","Lulu#EUW"],"dragon_type":null,"stolen":true,)"
           R"("turret_killed":null,"inhib_killed":null,"result":null,)"
           R"("baron_killer":"Señor Ñandú#LAS","killer_champion":"Lee Sin","victim_champion":null,)"
           R"("assister_champions":[null,"Lulu"]})");
}

// JSON has no number for NaN or infinity, so both are written as null. Quotes, backslashes and the
// tab are escaped; the expected text is a raw literal, so its \t is a backslash and a t.
TEST(InGameViewWrite, FloatsAndTexts) {
  InGameData d;
  d.game_time = std::numeric_limits<double>::quiet_NaN();
  d.game_mode = "PRACTICETOOL";
  d.active_player_name = "A \"quoted\" \\ name\t";
  EXPECT_EQ(
      write_in_game_data_json(d),
      R"({"game_time":null,"game_mode":"PRACTICETOOL","active_player_name":"A \"quoted\" \\ name\t",)"
      R"("players":[],"events":[]})");
  std::string out;
  // The single-record writers append to the string they are given, without clearing it or adding a
  // separator: the item's opening brace follows directly on the brace that closes the scores.
  write_in_game_scores_json(out, {0, 0, 0, 0, std::numeric_limits<double>::infinity()});
  write_in_game_item_json(out, {3340, "", 1, 6});
  EXPECT_EQ(out, R"({"assists":0,"creep_score":0,"deaths":0,"kills":0,"ward_score":null})"
                 R"({"item_id":3340,"display_name":"","count":1,"slot":6})");
}

}  // namespace
}  // namespace qm::models
