/*
 * Starts a LiveGameSim on an ephemeral port and checks the JSON it produces, both as fetched over
 * HTTPS and as worked out for a chosen game time. The fixture makes the certificate authority
 * first, then the simulator that depends on it, then starts serving. Tests of the served form set
 * the clock or the options before they fetch; tests of the game's own consistency call
 * document_at(), which needs neither the network nor the clock. Most checks compare parts of one
 * document with each other, such as scores with kill events, so they don't depend on the exact
 * game that the seed gives.
 */
#include "peers/live_game_sim.hpp"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "peers/roster.hpp"
#include "peers/test_client.hpp"
#include "peers/test_support.hpp"

namespace qm::peers {
namespace {

using nlohmann::json;
using testing::TempFolder;

// Gives each test its own authority, folder and running simulator, so faults, meters and options
// set in one test can't reach the next.
class LiveGameSimTest : public ::testing::Test {
 protected:
  // The ASSERT lines stop the set-up at the first failure, so made is not dereferenced without a
  // value and no test body runs without a server.
  void SetUp() override {
    auto made = TestCa::create(folder_.path());
    ASSERT_TRUE(made) << made.error();
    ca_ = std::make_unique<TestCa>(*made);
    sim_ = std::make_unique<LiveGameSim>(*ca_);
    ASSERT_TRUE(sim_->start());
  }

  // Fetches the document as a client would, trusting the test's own authority. A failed request or
  // a status other than 200 gives JSON null, which a caller can tell apart with is_object().
  json fetch_document() {
    auto fetched = testing::fetch({.port = sim_->port(),
                                   .target = std::string(LiveGameSim::kPath),
                                   .ca_pem = ca_->cert_pem()});
    EXPECT_TRUE(fetched) << fetched.error();
    if (!fetched || fetched->status != 200) return nullptr;
    return json::parse(fetched->body);
  }

  // Keeps the feed's order, so element 0 is the earliest listed event of that name. The document
  // is const, so operator[] can't add a missing key: "events" and "Events" must be there.
  static std::vector<json> events_named(const json& doc, std::string_view name) {
    std::vector<json> out;
    for (const auto& e : doc["events"]["Events"]) {
      if (e["EventName"] == name) out.push_back(e);
    }
    return out;
  }

  // Members are destroyed in reverse order: the simulator goes first, then the authority, then the
  // folder it was made in.
  TempFolder folder_;
  std::unique_ptr<TestCa> ca_;
  std::unique_ptr<LiveGameSim> sim_;
};

TEST_F(LiveGameSimTest, ServesTenPlayersWithTheRealInterfacesExtraMembers) {
  // One second in, the clock is frozen before anything but GameStart has happened, which the
  // single event expected at the end relies on.
  sim_->set_game_time(1.0);
  const json doc = fetch_document();
  ASSERT_TRUE(doc.is_object());
  ASSERT_EQ(doc["allPlayers"].size(), 10u);
  EXPECT_EQ(doc["gameData"]["gameTime"], 1.0);
  EXPECT_EQ(doc["gameData"]["gameMode"], "CLASSIC");
  bool any_non_ascii = false;
  for (const auto& p : doc["allPlayers"]) {
    const std::string riot_id = p["riotId"];
    EXPECT_EQ(riot_id,
              p["riotIdGameName"].get<std::string>() + "#" + p["riotIdTagLine"].get<std::string>());
    // UTF-8 writes characters outside ASCII with bytes from 0x80 up. The lambda takes unsigned
    // char because a signed char would make those bytes negative and the comparison false.
    any_non_ascii =
        any_non_ascii || std::ranges::any_of(riot_id, [](unsigned char c) { return c >= 0x80; });
    for (const char* key :
         {"rawChampionName", "skinID", "runes", "summonerSpells", "scores", "items"}) {
      EXPECT_TRUE(p.contains(key)) << key;
    }
    // Must stop the test when it fails, since the next lines index the first item.
    ASSERT_FALSE(p["items"].empty());
    EXPECT_TRUE(p["items"][0].contains("price"));
    EXPECT_TRUE(p["items"][0].contains("rawDescription"));
  }
  EXPECT_TRUE(any_non_ascii);
  const auto& active = doc["activePlayer"];
  for (const char* key : {"abilities", "championStats", "fullRunes", "currentGold", "level"}) {
    EXPECT_TRUE(active.contains(key)) << key;
  }
  EXPECT_EQ(active["riotId"], local_player().game_name + "#" + local_player().tag_line);
  ASSERT_EQ(doc["events"]["Events"].size(), 1u);
  EXPECT_EQ(doc["events"]["Events"][0]["EventName"], "GameStart");
}

// Every kill in the feed must show up once as a kill and once as a death in the scoreboard, in
// total and for each killer by name.
TEST_F(LiveGameSimTest, ScoresFollowTheKillsOfTheEventFeed) {
  const json doc = sim_->document_at(1200.0);
  const auto kills = events_named(doc, "ChampionKill");
  // Asks for enough kills to make the sums meaningful, and makes kills[0] valid further down.
  ASSERT_GT(kills.size(), 5u);
  int total_kills = 0;
  int total_deaths = 0;
  std::map<std::string, int> kills_by_name;
  for (const auto& p : doc["allPlayers"]) {
    total_kills += p["scores"]["kills"].get<int>();
    total_deaths += p["scores"]["deaths"].get<int>();
    kills_by_name[p["riotIdGameName"]] = p["scores"]["kills"];
  }
  EXPECT_EQ(total_kills, static_cast<int>(kills.size()));
  EXPECT_EQ(total_deaths, static_cast<int>(kills.size()));
  std::map<std::string, int> counted;
  for (const auto& k : kills) ++counted[k["KillerName"]];
  // A killer who is not among the ten players fails here too: operator[] adds the name with 0
  // kills, while its count is at least 1.
  for (const auto& [name, count] : counted) EXPECT_EQ(kills_by_name[name], count) << name;

  const auto first_blood = events_named(doc, "FirstBlood");
  ASSERT_EQ(first_blood.size(), 1u);
  // First blood repeats the first kill of the feed: same player, same time.
  EXPECT_EQ(first_blood[0]["Recipient"], kills[0]["KillerName"]);
  EXPECT_EQ(first_blood[0]["EventTime"], kills[0]["EventTime"]);
  // EventIDs count up in feed order.
  int expected_id = 0;
  for (const auto& e : doc["events"]["Events"]) EXPECT_EQ(e["EventID"], expected_id++);
}

// Takes the kills from the finished game, then looks at the game again shortly after each one and
// once more after the respawn.
TEST_F(LiveGameSimTest, AVictimIsDeadUntilItRespawns) {
  const json end = sim_->document_at(sim_->duration());
  for (const auto& kill : events_named(end, "ChampionKill")) {
    const double at = kill["EventTime"];
    const json during = sim_->document_at(at + 0.5);
    for (const auto& p : during["allPlayers"]) {
      if (p["riotIdGameName"] != kill["VictimName"]) continue;
      EXPECT_TRUE(p["isDead"].get<bool>()) << kill.dump();
      EXPECT_GT(p["respawnTimer"].get<double>(), 0.0);
      // The timer counts from the moment of the document, not from the kill. For a kill at 300.0
      // with 20.0 left at 300.5, the next look is at 320.6; the extra 0.1 puts it past the respawn
      // itself.
      const double back = at + 0.5 + p["respawnTimer"].get<double>() + 0.1;
      const json after = sim_->document_at(back);
      for (const auto& later : after["allPlayers"]) {
        // Someone killed again in the meantime is dead once more with a new timer, so only a
        // living player must show 0.
        if (later["riotIdGameName"] == kill["VictimName"] && !later["isDead"].get<bool>()) {
          EXPECT_EQ(later["respawnTimer"], 0.0);
        }
      }
    }
  }
}

// At the full duration the feed holds the complete game, so a kind of event absent here is one the
// game never produces.
TEST_F(LiveGameSimTest, AWholeGameCarriesEveryEventKind) {
  const json doc = sim_->document_at(sim_->duration());
  std::set<std::string> names;
  for (const auto& e : doc["events"]["Events"]) names.insert(e["EventName"]);
  for (const char* name :
       {"GameStart", "MinionsSpawning", "FirstBlood", "ChampionKill", "Multikill", "Ace",
        "TurretKilled", "InhibKilled", "DragonKill", "HeraldKill", "BaronKill", "GameEnd"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
  for (const auto& dragon : events_named(doc, "DragonKill")) {
    EXPECT_TRUE(dragon["DragonType"].is_string());
    // A JSON boolean would fail here, as the default options ask for the text form.
    ASSERT_TRUE(dragon["Stolen"].is_string()) << "the interface sends the text";
    EXPECT_TRUE(dragon["Stolen"] == "True" || dragon["Stolen"] == "False");
  }
  const auto kills = events_named(doc, "ChampionKill");
  EXPECT_TRUE(std::ranges::any_of(kills, [](const json& k) { return !k["Assisters"].empty(); }));
  const json& last = doc["events"]["Events"].back();
  EXPECT_EQ(last["EventName"], "GameEnd");
  // The default options put the user on the "ORDER" side and let that side win.
  EXPECT_EQ(last["Result"], "Win");
}

// One mode with the check its document must pass. The name becomes the last part of the test's
// name, so it may hold only letters, digits and underscores.
struct ModeCase {
  const char* name;
  LiveGameSim::Mode mode;
  std::function<void(const json&)> check;
};

// Adds the parameter to the existing fixture, so these tests get the same running simulator.
class LiveGameModes : public LiveGameSimTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(LiveGameModes, ShapeTheDocument) {
  // The server is already running, so this also shows that a mode can change while serving.
  sim_->set_mode(GetParam().mode);
  sim_->set_game_time(600.0);
  GetParam().check(fetch_document());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LiveGameModes,
    ::testing::Values(ModeCase{"spectator", LiveGameSim::Mode::spectator,
                               [](const json& doc) {
                                 // A size of 1 proves that the error stands alone, with no player
                                 // data beside it.
                                 EXPECT_EQ(doc["activePlayer"].size(), 1u);
                                 EXPECT_TRUE(doc["activePlayer"]["error"].is_string());
                                 EXPECT_TRUE(doc["allPlayers"][0].contains("riotId"));
                               }},
                      ModeCase{"old_client", LiveGameSim::Mode::old_client,
                               [](const json& doc) {
                                 for (const auto& p : doc["allPlayers"]) {
                                   EXPECT_FALSE(p.contains("riotId"));
                                   // The old form is the bare name, so the "#TAG" part must be
                                   // gone as well as the "riotId" member.
                                   EXPECT_EQ(p["summonerName"].get<std::string>().find('#'),
                                             std::string::npos);
                                 }
                                 EXPECT_FALSE(doc["activePlayer"].contains("riotId"));
                                 EXPECT_EQ(doc["activePlayer"]["summonerName"],
                                           local_player().game_name);
                               }}),
    [](const auto& p) { return std::string(p.param.name); });

// The user's team on the red side: its players and structures change sides, its side still
// wins, and the game lists "ORDER" first as the real interface does.
TEST_F(LiveGameSimTest, TheUsersTeamCanPlayOnTheRedSide) {
  // Both options change in one call: moving the user alone would leave "ORDER" winning, and the
  // user's result would be a loss.
  sim_->reconfigure([](LiveGameSim::Options& o) {
    o.user_on_chaos = true;
    o.order_wins = false;
  });
  const json doc = sim_->document_at(sim_->duration());
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(doc["allPlayers"][i]["team"], i < 5 ? "ORDER" : "CHAOS") << i;
  }
  std::set<std::string> user_team;
  // The first five roster entries are the user's team, whichever side it plays on.
  for (std::size_t i = 0; i < 5; ++i) user_team.insert(roster()[i].game_name);
  for (const auto& p : doc["allPlayers"]) {
    // Comparing the two truths checks both directions: the user's five are on "CHAOS", and the
    // other five are not.
    EXPECT_EQ(user_team.contains(p["riotIdGameName"].get<std::string>()), p["team"] == "CHAOS");
  }
  // "Result" is told from the user's point of view, so it stays "Win" although "ORDER" lost. at(0)
  // throws if there is no such event, which fails the test.
  EXPECT_EQ(events_named(doc, "GameEnd").at(0)["Result"], "Win");
  // The winners destroy the losers' turrets: the blue side's ("T1") now.
  int blue_turrets = 0;
  for (const auto& e : events_named(doc, "TurretKilled")) {
    blue_turrets += e["TurretKilled"].get<std::string>().starts_with("Turret_T1_") ? 1 : 0;
  }
  EXPECT_GE(blue_turrets, 5);
  const auto aces = events_named(doc, "Ace");
  EXPECT_TRUE(std::ranges::any_of(aces, [](const json& e) { return e["AcingTeam"] == "CHAOS"; }));
}

// Changes options between fetches on the same server, with the clock frozen at 1300 seconds, a
// time by which the baron has been killed.
TEST_F(LiveGameSimTest, ReconfiguredGamesServeTheirVariant) {
  sim_->set_game_time(1300.0);
  const json before = fetch_document();
  EXPECT_EQ(events_named(before, "BaronKill").at(0)["Stolen"], "False");

  sim_->reconfigure([](LiveGameSim::Options& o) {
    o.baron_stolen = true;
    o.game_mode = "URF";
  });
  const json after = fetch_document();
  EXPECT_DOUBLE_EQ(after["gameData"]["gameTime"].get<double>(), 1300.0);  // the clock kept
  EXPECT_EQ(after["gameData"]["gameMode"], "URF");
  const json baron = events_named(after, "BaronKill").at(0);
  EXPECT_EQ(baron["Stolen"], "True");
  // A stolen baron goes to a different player, not just to a different flag.
  EXPECT_NE(baron["KillerName"], events_named(before, "BaronKill").at(0)["KillerName"]);

  sim_->reconfigure([](LiveGameSim::Options& o) { o.loading = true; });
  // Fetches directly because fetch_document() turns any status but 200 into null, and here the 404
  // and its body are what matter.
  auto loading = testing::fetch(
      {.port = sim_->port(), .target = std::string(LiveGameSim::kPath), .ca_pem = ca_->cert_pem()});
  ASSERT_TRUE(loading);
  EXPECT_EQ(loading->status, 404u);
  EXPECT_EQ(json::parse(loading->body)["errorCode"], "RESOURCE_NOT_FOUND");
}

// Faults are used up in the order they were pushed, one per request: the first gets 404, the
// second a reset, the third the normal document.
TEST_F(LiveGameSimTest, HonoursScriptedStatusesAndResets) {
  sim_->faults().push(std::string(LiveGameSim::kPath), Fault::http_status(404));
  sim_->faults().push(std::string(LiveGameSim::kPath), Fault::reset());
  const auto target = std::string(LiveGameSim::kPath);
  auto not_found =
      testing::fetch({.port = sim_->port(), .target = target, .ca_pem = ca_->cert_pem()});
  ASSERT_TRUE(not_found);
  EXPECT_EQ(not_found->status, 404u);
  // A reset connection gives no response at all, so fetch() returns an error, not a status.
  EXPECT_FALSE(testing::fetch({.port = sim_->port(), .target = target, .ca_pem = ca_->cert_pem()}));
  EXPECT_TRUE(fetch_document().is_object());
  // Requests answered by a fault are counted too: 404, reset and document make 3.
  EXPECT_EQ(sim_->meters().requests(LiveGameSim::kPath), 3u);
}

}  // namespace
}  // namespace qm::peers
