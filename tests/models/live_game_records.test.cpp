// The live-game interface's all-game-data document: what it must hold, what it may leave out,
// and how one bad part fails the whole document.
#include "models/live_game_records.hpp"

#include "object_text.hpp"
#include "read_errors.hpp"

#include <gtest/gtest.h>

namespace qm::models {
namespace {

using fixtures::ErrorCase;
using fixtures::ObjectText;
using fixtures::parse_error;
using fixtures::read_error;
using fixtures::ReadErrors;

// Trimmed from a real game ten minutes in: most members are of no use here and must be skipped.
constexpr std::string_view kAllGameData = R"({
  "activePlayer": {
    "abilities": {"Q": {"abilityLevel": 3, "displayName": "Onda sónica", "id": "BlindMonkQOne"}},
    "championStats": {"abilityHaste": 10.0, "armor": 71.4, "attackDamage": 143.2, "currentHealth": 0.0},
    "currentGold": 612.4,
    "fullRunes": {"generalRunes": [{"displayName": "Conquistador", "id": 8010}], "keystone": {"id": 8010}},
    "level": 11,
    "riotId": "Señor Ñandú#LAS",
    "riotIdGameName": "Señor Ñandú",
    "summonerName": "Señor Ñandú#LAS",
    "teamRelativeColors": true
  },
  "allPlayers": [
    {
      "championName": "Lee Sin",
      "isBot": false,
      "isDead": true,
      "items": [
        {"canUse": true, "consumable": false, "count": 1, "displayName": "Eclipse", "itemID": 6692, "price": 1100, "slot": 0},
        {"canUse": true, "consumable": true, "count": 2, "displayName": "Poción de vida", "itemID": 2003, "price": 50, "slot": 1}
      ],
      "level": 11,
      "position": "JUNGLE",
      "rawChampionName": "game_character_displayname_LeeSin",
      "respawnTimer": 21.73,
      "riotId": "Señor Ñandú#LAS",
      "runes": {"keystone": {"displayName": "Conquistador", "id": 8010}},
      "scores": {"assists": 7, "creepScore": 143, "deaths": 3, "kills": 9, "wardScore": 17.52},
      "summonerName": "Señor Ñandú#LAS",
      "summonerSpells": {"summonerSpellOne": {"displayName": "Aplastar"}},
      "team": "ORDER"
    },
    {
      "championName": "Ahri",
      "isDead": false,
      "items": [],
      "level": 10,
      "position": "MIDDLE",
      "respawnTimer": 0.0,
      "riotId": "ゆき#JP1",
      "scores": {"assists": 2, "creepScore": 171, "deaths": 4, "kills": 5, "wardScore": 9},
      "summonerName": "ゆき",
      "team": "CHAOS"
    }
  ],
  "events": {
    "Events": [
      {"EventID": 0, "EventName": "GameStart", "EventTime": 0.056},
      {"Assisters": ["Lulu#EUW"], "EventID": 2, "EventName": "ChampionKill", "EventTime": 312.7, "KillerName": "Señor Ñandú#LAS", "VictimName": "ゆき#JP1"},
      {"Assisters": [], "DragonType": "Fire", "EventID": 3, "EventName": "DragonKill", "EventTime": 420.1, "KillerName": "Señor Ñandú#LAS", "Stolen": "False"},
      {"Assisters": ["Lulu#EUW", "Nautilus#EUW"], "EventID": 4, "EventName": "BaronKill", "EventTime": 1250.5, "KillerName": "Señor Ñandú#LAS", "Stolen": "True"},
      {"Assisters": [], "EventID": 5, "EventName": "TurretKilled", "EventTime": 1302.9, "KillerName": "Minion_T100L0S4N0010", "TurretKilled": "Turret_T2_R_03_A"},
      {"Assisters": [], "EventID": 6, "EventName": "InhibKilled", "EventTime": 1402.0, "InhibKilled": "Barracks_T2_L1", "KillerName": "Señor Ñandú#LAS"},
      {"EventID": 7, "EventName": "GameEnd", "EventTime": 1532.8, "Result": "Win"}
    ]
  },
  "gameData": {"gameMode": "CLASSIC", "gameTime": 1532.884, "mapName": "Map11", "mapNumber": 11, "mapTerrain": "Default"}
}
)";

// All five scores are required by the reader, so this is the smallest valid "scores" object. The
// tests for players and for defaults share it.
constexpr std::string_view kScores =
    R"({"assists": 7, "creepScore": 143, "deaths": 3, "kills": 9, "wardScore": 17.52})";

ObjectText player() {
  return {
      {"championName", R"("Lee Sin")"},
      {"isDead", "true"},
      {"items", R"([{"count": 1, "displayName": "Eclipse", "itemID": 6692, "slot": 0}])"},
      {"level", "11"},
      {"position", R"("JUNGLE")"},
      {"respawnTimer", "21.73"},
      {"riotId", R"("Señor Ñandú#LAS")"},
      {"scores", std::string(kScores)},
      {"summonerName", R"("Señor Ñandú#LAS")"},
      {"team", R"("ORDER")"},
  };
}

ObjectText kill_event() {
  return {
      {"Assisters", R"(["Lulu#EUW"])"},       {"EventID", "2"},
      {"EventName", R"("ChampionKill")"},     {"EventTime", "312.7"},
      {"KillerName", R"("Señor Ñandú#LAS")"}, {"VictimName", R"("ゆき#JP1")"},
  };
}

ObjectText document() {
  return {
      {"activePlayer", R"({"riotId": "Señor Ñandú#LAS", "summonerName": "Señor Ñandú#LAS"})"},
      {"allPlayers", "[" + player().text() + "]"},
      {"events", R"({"Events": [{"EventID": 0, "EventName": "GameStart", "EventTime": 0.056}]})"},
      {"gameData", R"({"gameMode": "CLASSIC", "gameTime": 61.2})"},
  };
}

// Runs one record reader over a whole body, with T deduced from the reader passed in. If the read
// fails, the test is marked as failed and a default T comes back, so callers can go on to look at
// a member without checking first.
template <class T>
T read_ok(std::string_view body, json::Result<T> (*read)(json::Reader&)) {
  auto r = json::parse_body(body, read);
  EXPECT_TRUE(r) << r.error();
  return r.value_or(T{});
}

// The same for the full document, but through its public entry point, so that the tests also cover
// what this does around the reader.
RawAllGameData parse_ok(std::string_view body) {
  auto r = parse_raw_all_game_data_body(body);
  EXPECT_TRUE(r) << r.error();
  return r.value_or(RawAllGameData{});
}

// The document ends in a newline, which must be accepted. Runes, spells, champion stats, prices
// and map data are present on purpose: the reader has to step over nested values it does not
// declare without losing its place.
TEST(RawAllGameDataRead, RealDocument) {
  const RawAllGameData d = parse_ok(kAllGameData);
  EXPECT_EQ(d.active_player, (RawActivePlayer{"Señor Ñandú#LAS", "Señor Ñandú#LAS"}));
  EXPECT_EQ(d.game_data, (RawGameData{"CLASSIC", 1532.884}));
  // Fatal on a mismatch, because the lines below index into the list.
  ASSERT_EQ(d.all_players.size(), 2u);
  const RawPlayer& lee = d.all_players[0];
  EXPECT_EQ(lee.champion_name, "Lee Sin");
  EXPECT_EQ(lee.level, 11);
  EXPECT_EQ(lee.position, "JUNGLE");
  EXPECT_EQ(lee.team, "ORDER");
  EXPECT_TRUE(lee.is_dead);
  EXPECT_EQ(lee.respawn_timer, 21.73);
  // By position: assists, creep score, deaths, kills, ward score. They follow the alphabetical
  // order of the client's keys, so kills come fourth and not first.
  EXPECT_EQ(lee.scores, (RawScores{7, 143, 3, 9, 17.52}));
  EXPECT_EQ(lee.items,
            (std::vector<RawItem>{{6692, "Eclipse", 1, 0}, {2003, "Poción de vida", 2, 1}}));
  EXPECT_EQ(d.all_players[1].riot_id, "ゆき#JP1");
  // This player's ward score is sent as the integer 9; a floating-point member accepts it.
  EXPECT_EQ(d.all_players[1].scores.ward_score, 9.0);
  EXPECT_TRUE(d.all_players[1].items.empty());

  const auto& events = d.events.events;
  ASSERT_EQ(events.size(), 7u);
  // Compares the whole record, so this also checks that each member not named here kept its
  // default: no killer, no victim, no assisters, not stolen.
  EXPECT_EQ(events[0], (RawEvent{.event_id = 0, .event_name = "GameStart", .event_time = 0.056}));
  EXPECT_EQ(events[1].killer_name, "Señor Ñandú#LAS");
  EXPECT_EQ(events[1].victim_name, "ゆき#JP1");
  EXPECT_EQ(events[1].assisters, (std::vector<std::string>{"Lulu#EUW"}));
  EXPECT_EQ(events[2].dragon_type, "Fire");
  // The client sends "Stolen" here as the text "False" or "True", not as a boolean. The reader
  // turns it into a bool; taking any non-empty text as true would get this dragon wrong.
  EXPECT_FALSE(events[2].stolen);
  EXPECT_TRUE(events[3].stolen);
  EXPECT_EQ(events[3].assisters.size(), 2u);
  EXPECT_EQ(events[4].turret_killed, "Turret_T2_R_03_A");
  EXPECT_EQ(events[5].inhib_killed, "Barracks_T2_L1");
  EXPECT_EQ(events[6].result, "Win");
  // A member the event does not carry is an empty optional, which is not the same as an empty
  // text.
  EXPECT_FALSE(events[6].killer_name.has_value());
  EXPECT_FALSE(events[6].baron_killer.has_value());
}

// Shows which absences are tolerated. The "error" member is undeclared and so is skipped, leaving
// an active player made of defaults; a missing "riotId" becomes an empty text while the summoner
// name is still filled.
TEST(RawAllGameDataRead, SpectatorAndOlderClients) {
  // A spectator has no active player of its own; older clients send no "riotId".
  auto doc = document()
                 .set("activePlayer",
                      R"({"error": "Spectator mode doesn't currently support this feature"})")
                 .set("allPlayers", "[" + player().erase("riotId").text() + "]");
  const RawAllGameData d = parse_ok(doc.text());
  EXPECT_EQ(d.active_player, (RawActivePlayer{"", ""}));
  ASSERT_EQ(d.all_players.size(), 1u);
  // Code that looks players up by riot id has to expect an empty one and can turn to
  // summoner_name, which is still set.
  EXPECT_EQ(d.all_players[0].riot_id, "");
  EXPECT_EQ(d.all_players[0].summoner_name, "Señor Ñandú#LAS");
}

TEST(RawAllGameDataRead, MembersInAnyOrderAndDocumentWhitespace) {
  // Erasing a member and appending it again moves it to the end, so "activePlayer" now comes after
  // "gameData". The whitespace put before and after the object must not count as trailing
  // characters.
  const std::string reordered =
      "\r\n\t " + document().erase("activePlayer").append("activePlayer", "{}").text() + " \n\t";
  EXPECT_EQ(parse_ok(reordered).events.events.size(), 1u);
  // The "Events" key is required, but its list may be empty.
  EXPECT_TRUE(parse_ok(document().set("events", R"({"Events": []})").text()).events.events.empty());
}

// "scores" is the one member a player can't do without; the rest fall back to empty texts, zeros,
// false and an empty item list.
TEST(RawPlayerRead, DefaultsForMissingMembers) {
  const RawPlayer p = read_ok(R"({"scores": )" + std::string(kScores) + "}", read_raw_player_json);
  EXPECT_EQ(p, (RawPlayer{.scores = {7, 143, 3, 9, 17.52}}));
  // A whole number without a fraction is accepted for a floating-point member. The reverse does
  // not hold: 1.0 for "level" is an error.
  EXPECT_EQ(read_ok(player().set("respawnTimer", "12").text(), read_raw_player_json).respawn_timer,
            12.0);
  // The same undeclared key twice is skipped both times.
  EXPECT_EQ(
      read_ok(player().append("skinID", "3").append("skinID", "3").text(), read_raw_player_json)
          .level,
      11);
}

// In an object the other three members may be missing, and in an array they may be cut off the
// end. Both forms then give the same item, with an empty name, count 0 and slot 0.
TEST(RawItemRead, OnlyTheItemIdIsRequired) {
  EXPECT_EQ(read_ok(R"({"itemID": 3340})", read_raw_item_json), (RawItem{3340, "", 0, 0}));
  EXPECT_EQ(read_ok("[3340]", read_raw_item_json), (RawItem{3340, "", 0, 0}));
}

// The two records are compared whole, so null and absence must leave no difference at all. This
// holds for the optional texts; "Stolen" and "Assisters" may be missing too, but null is an error
// for them.
TEST(RawEventRead, MissingAndNullOptionalTextsAreTheSame) {
  const RawEvent without = read_ok(kill_event().erase("KillerName").text(), read_raw_event_json);
  const RawEvent with_null =
      read_ok(kill_event().set("KillerName", "null").text(), read_raw_event_json);
  EXPECT_FALSE(without.killer_name.has_value());
  EXPECT_EQ(without, with_null);
  // kill_event() has no "Stolen" member, so this is the default and not a value that was read.
  EXPECT_FALSE(without.stolen);
  EXPECT_TRUE(
      read_ok(kill_event().erase("Assisters").text(), read_raw_event_json).assisters.empty());
}

TEST(RawEventRead, StolenAsBooleanOrAsItsText) {
  struct Case {
    std::string_view raw;
    bool stolen;
  };
  for (const Case c : {Case{"true", true}, Case{"false", false}, Case{R"("True")", true},
                       Case{R"("False")", false}, Case{R"("TRUE")", true},
                       Case{R"("fAlSe")", false}, Case{R"("tru\u0065")", true}}) {
    // Names the raw value in a failure message, since all the cases share one EXPECT_EQ.
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(
        read_ok(kill_event().set("Stolen", std::string(c.raw)).text(), read_raw_event_json).stolen,
        c.stolen);
  }
}

// Records sent as arrays are read by position, and nested records may be arrays as well. A null
// stands in for an optional text that has no value, which keeps the later elements in their
// places.
TEST(RawRecordsRead, ArrayForms) {
  const RawEvent e = read_ok(
      R"([9, "BaronKill", 1250.5, "A#1", null, ["B#2"], null, "True", null, null, null, "A#1"])",
      read_raw_event_json);
  // The order is id, name, time, killer, victim, assisters, dragon type, stolen, turret,
  // inhibitor, result, baron killer. The eighth element is "True", so the text form of the flag
  // works in arrays too, and the twelfth sets baron_killer.
  EXPECT_EQ(e, (RawEvent{.event_id = 9,
                         .event_name = "BaronKill",
                         .event_time = 1250.5,
                         .killer_name = "A#1",
                         .assisters = {"B#2"},
                         .stolen = true,
                         .baron_killer = "A#1"}));
  // Nine elements are enough for the ten members: "items" comes last and has a default. The ninth,
  // the scores, is an array itself; with 1 to 5.5 in rising order, a swapped pair of fields would
  // show.
  const RawPlayer p =
      read_ok(R"(["s", "r", "Ahri", 10, "MIDDLE", "CHAOS", false, 0, [1, 2, 3, 4, 5.5]])",
              read_raw_player_json);
  EXPECT_EQ(p.scores, (RawScores{1, 2, 3, 4, 5.5}));
  EXPECT_TRUE(p.items.empty());
  // All members of these two records have defaults, so an empty array is valid for them, as {} is.
  EXPECT_EQ(read_ok("[]", read_raw_active_player_json), RawActivePlayer{});
  EXPECT_EQ(read_ok("[]", read_raw_game_data_json), RawGameData{});
  // The outer array is the record and the inner one its event list. The list is required, so "[]"
  // alone would fail.
  EXPECT_TRUE(read_ok("[[]]", read_raw_event_data_json).events.empty());
  // Four elements in order: active player, players, events, game data. Arrays and objects may be
  // mixed from one element to the next.
  EXPECT_EQ(read_ok(R"([[], [], [[]], {}])", read_raw_all_game_data_json).all_players.size(), 0u);
}

// --- errors -----------------------------------------------------------------------------------

constexpr auto document_error = parse_error<parse_raw_all_game_data_body>;
INSTANTIATE_TEST_SUITE_P(
    RawAllGameData, ReadErrors,
    testing::Values(
        ErrorCase{document().erase("events").text(), "missing field `events` at line 16 column 1",
                  document_error},
        ErrorCase{document().set("events", "{}").text(),
                  "missing field `Events` at line 15 column 12", document_error},
        ErrorCase{document().set("events", R"({"events": []})").text(),
                  "missing field `Events` at line 15 column 24", document_error},
        ErrorCase{document().set("activePlayer", "null").text(),
                  "invalid type: null, expected struct RawActivePlayer at line 2 column 20",
                  document_error},
        ErrorCase{document().set("events", "null").text(),
                  "invalid type: null, expected struct RawEventData at line 15 column 14",
                  document_error},
        ErrorCase{document().set("events", R"({"Events": null})").text(),
                  "invalid type: null, expected a sequence at line 15 column 25", document_error},
        ErrorCase{document().set("gameData", "null").text(),
                  "invalid type: null, expected struct RawGameData at line 16 column 16",
                  document_error},
        ErrorCase{document().set("allPlayers", "null").text(),
                  "invalid type: null, expected a sequence at line 3 column 18", document_error},
        ErrorCase{document().set("allPlayers", "[null]").text(),
                  "invalid type: null, expected struct RawPlayer at line 3 column 19",
                  document_error},
        ErrorCase{document().set("gameData", R"({"gameMode": null})").text(),
                  "invalid type: null, expected a string at line 16 column 29", document_error},
        ErrorCase{
            R"([{}, [], {"Events": []}])",
            "invalid length 3, expected struct RawAllGameData with 4 elements at line 1 column 24",
            document_error},
        // one bad part anywhere fails the whole document
        ErrorCase{
            document()
                .set("allPlayers",
                     "[" + player().text() + ", " +
                         player().set("items", R"([{"itemID": 1001}, {"count": 1}])").text() + "]")
                .text(),
            "missing field `itemID` at line 17 column 40", document_error},
        ErrorCase{
            document()
                .set(
                    "events",
                    R"({"Events": [{"EventID": 0, "EventName": "GameStart", "EventTime": 0.05}, {"EventID": 1}]})")
                .text(),
            "missing field `EventName` at line 15 column 97", document_error},
        ErrorCase{document().set("allPlayers", "[" + player().erase("scores").text() + "]").text(),
                  "missing field `scores` at line 13 column 1", document_error},
        // nothing but whitespace after the document
        ErrorCase{document().text() + " {}", "trailing characters at line 17 column 3",
                  document_error},
        ErrorCase{document().text() + "\n\"x\"", "trailing characters at line 18 column 1",
                  document_error},
        ErrorCase{"", "EOF while parsing a value at line 1 column 0", document_error}));

// Uses read_error and not parse_error, because this reader takes a json::Reader and not a body.
// The other record readers below are wrapped in the same way.
constexpr auto event_data_error = read_error<read_raw_event_data_json>;
// Too few and too many elements fail differently. With none, the length is reported at the closing
// bracket. With two, the record has its one member already and the second array, which starts at
// column 6, counts as trailing characters.
INSTANTIATE_TEST_SUITE_P(
    RawEventData, ReadErrors,
    testing::Values(
        ErrorCase{
            "[]",
            "invalid length 0, expected struct RawEventData with 1 element at line 1 column 2",
            event_data_error},
        ErrorCase{"[[], []]", "trailing characters at line 1 column 6", event_data_error},
        ErrorCase{R"({"Events": [null]})",
                  "invalid type: null, expected struct RawEvent at line 1 column 16",
                  event_data_error}));

constexpr auto player_error = read_error<read_raw_player_json>;
INSTANTIATE_TEST_SUITE_P(
    RawPlayer, ReadErrors,
    testing::Values(
        ErrorCase{player().erase("scores").text(), "missing field `scores` at line 11 column 1",
                  player_error},
        ErrorCase{player().rename("scores", "Scores").text(),
                  "missing field `scores` at line 12 column 1", player_error},
        ErrorCase{player().set("scores", "null").text(),
                  "invalid type: null, expected struct RawScores at line 9 column 14",
                  player_error},
        ErrorCase{player().set("items", "null").text(),
                  "invalid type: null, expected a sequence at line 4 column 13", player_error},
        ErrorCase{player().set("items", "[null]").text(),
                  "invalid type: null, expected struct RawItem at line 4 column 14", player_error},
        ErrorCase{player().set("level", "1.0").text(),
                  "invalid type: floating point `1.0`, expected i32 at line 5 column 12",
                  player_error},
        ErrorCase{player().set("isDead", "null").text(),
                  "invalid type: null, expected a boolean at line 3 column 14", player_error},
        ErrorCase{player().set("riotId", "null").text(),
                  "invalid type: null, expected a string at line 8 column 14", player_error},
        ErrorCase{
            R"(["s", "r", "Ahri", 10, "MIDDLE", "CHAOS", false, 0])",
            "invalid length 8, expected struct RawPlayer with 10 elements at line 1 column 51",
            player_error}));

constexpr auto scores_error = read_error<read_raw_scores_json>;
// No score has a default, so leaving one out is an error and does not count as 0. The repeated
// "kills" fails at column 66, the end of the second key, even though both values are the same.
// "Kills" is another key, which is skipped and leaves "kills" missing.
INSTANTIATE_TEST_SUITE_P(
    RawScores, ReadErrors,
    testing::Values(
        ErrorCase{R"({"assists": 7, "creepScore": 143, "deaths": 3, "wardScore": 17.52})",
                  "missing field `kills` at line 1 column 66", scores_error},
        ErrorCase{R"({"creepScore": 143, "deaths": 3, "wardScore": 17.52})",
                  "missing field `assists` at line 1 column 52", scores_error},
        ErrorCase{R"({"assists": 7, "creepScore": 143, "deaths": 3, "kills": 9})",
                  "missing field `wardScore` at line 1 column 58", scores_error},
        ErrorCase{
            R"({"assists": 7, "creepScore": 143, "deaths": 3, "kills": 9, "kills": 9, "wardScore": 1})",
            "duplicate field `kills` at line 1 column 66", scores_error},
        ErrorCase{R"({"assists": 7, "creepScore": 143, "deaths": 3, "Kills": 9, "wardScore": 1})",
                  "missing field `kills` at line 1 column 74", scores_error},
        ErrorCase{"[1, 2, 3, 4]",
                  "invalid length 4, expected struct RawScores with 5 elements at line 1 column 12",
                  scores_error}));

constexpr auto item_error = read_error<read_raw_item_json>;
// An integer outside the range gives "invalid value", not "invalid type": -2147483649 is one below
// the lowest 32-bit signed integer. The empty array fails because its first element, the item id,
// has no default.
INSTANTIATE_TEST_SUITE_P(
    RawItem, ReadErrors,
    testing::Values(
        ErrorCase{R"({"count": 1, "displayName": "Eclipse", "slot": 0})",
                  "missing field `itemID` at line 1 column 49", item_error},
        ErrorCase{R"({"itemID": -2147483649})",
                  "invalid value: integer `-2147483649`, expected i32 at line 1 column 22",
                  item_error},
        ErrorCase{"[]",
                  "invalid length 0, expected struct RawItem with 4 elements at line 1 column 2",
                  item_error}));

constexpr auto event_error = read_error<read_raw_event_json>;
// A text for "Stolen" must be exactly true or false apart from letter case: it is not trimmed, so
// " true" fails, and the number 1 is not taken as a boolean. EventID 2147483648 is one above the
// 32-bit limit. The last case has eleven elements, one short: in an array even an optional text
// needs its place, filled with null, though in an object its key may be left out.
INSTANTIATE_TEST_SUITE_P(
    RawEvent, ReadErrors,
    testing::Values(
        // "Stolen": a boolean or its text, nothing else
        ErrorCase{kill_event().set("Stolen", "null").text(),
                  "invalid type: null, expected a boolean at line 8 column 14", event_error},
        ErrorCase{kill_event().set("Stolen", "1").text(),
                  "invalid type: integer `1`, expected a boolean at line 8 column 11", event_error},
        ErrorCase{kill_event().set("Stolen", R"("yes")").text(),
                  "invalid type: string \"yes\", expected a boolean at line 8 column 15",
                  event_error},
        ErrorCase{kill_event().set("Stolen", R"("")").text(),
                  "invalid type: string \"\", expected a boolean at line 8 column 12", event_error},
        ErrorCase{kill_event().set("Stolen", R"(" true")").text(),
                  "invalid type: string \" true\", expected a boolean at line 8 column 17",
                  event_error},
        ErrorCase{kill_event().set("Stolen", R"(["True"])").text(),
                  "invalid type: sequence, expected a boolean at line 8 column 10", event_error},
        // lists and required members
        ErrorCase{kill_event().set("Assisters", "null").text(),
                  "invalid type: null, expected a sequence at line 2 column 17", event_error},
        ErrorCase{kill_event().set("Assisters", R"(["Lulu#EUW", null])").text(),
                  "invalid type: null, expected a string at line 2 column 30", event_error},
        ErrorCase{kill_event().set("EventID", "2147483648").text(),
                  "invalid value: integer `2147483648`, expected i32 at line 3 column 21",
                  event_error},
        ErrorCase{kill_event().erase("EventTime").text(),
                  "missing field `EventTime` at line 7 column 1", event_error},
        ErrorCase{kill_event().set("KillerName", "5").text(),
                  "invalid type: integer `5`, expected a string at line 6 column 15", event_error},
        ErrorCase{
            R"([9, "BaronKill", 1250.5, "A#1", null, ["B#2"], null, true, null, null, null])",
            "invalid length 11, expected struct RawEvent with 12 elements at line 1 column 76",
            event_error}));

}  // namespace
}  // namespace qm::models
