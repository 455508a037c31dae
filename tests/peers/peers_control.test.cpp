/*
 * Drives the control layer of the simulated peers end to end: verbs go in through a Unix socket,
 * and their effects are read back from the replies, the simulators' own documents and a subscribed
 * event watcher. The fixture builds the simulators, the script that moves them and the control
 * object over both, then ticks once while held at 0. Each test starts from that lobby state and
 * moves the script itself with goto or hold when it needs a game. Two tests also call tick()
 * directly, standing in for the program's loop, while verbs arrive through the channel.
 */
#include "peers/peers_control.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "peers/backend_sim.hpp"
#include "peers/control_channel.hpp"
#include "peers/emblem_host_sim.hpp"
#include "peers/fault.hpp"
#include "peers/game_client_sim.hpp"
#include "peers/gen/champ_select_script.hpp"
#include "peers/live_game_sim.hpp"
#include "peers/roster.hpp"
#include "peers/scripted_match.hpp"
#include "peers/test_client.hpp"
#include "peers/test_support.hpp"
#include "support/time_scale.hpp"

namespace qm::peers {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Every simulator as the `peers` program runs them, held in the lobby, with the control channel
// on a socket and a watcher subscribed to the phase events as the companion's watcher is.
class PeersControlTest : public ::testing::Test {
 protected:
  // Brings the parts up in dependency order: the CA signs for the simulators, the script refers to
  // two of them, and the control refers to all of them and the script. On Windows the skip returns
  // before anything is created, so the members stay null and the test body does not run.
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "the control channel is a Unix-domain socket of the Linux `peers` program; "
                    "Wine has no such sockets";
#endif
    auto made = TestCa::create(folder_.path());
    ASSERT_TRUE(made) << made.error();
    ca_ = std::make_unique<TestCa>(*made);
    client_ = std::make_unique<GameClientSim>(*ca_, GameClientSim::Options{});
    live_ = std::make_unique<LiveGameSim>(*ca_, LiveGameSim::Options{});
    backend_ = std::make_unique<BackendSim>(*ca_, BackendSim::Options{});
    emblems_ = std::make_unique<EmblemHostSim>(*ca_);
    // The live game is not started here, only the client and the backend: it belongs to the
    // scripted match, which has it up by the time a test holds at 100.
    ASSERT_TRUE(client_->start());
    ASSERT_TRUE(backend_->start());
    script_ = std::make_unique<ScriptedMatch>(*client_, *live_, ScriptedMatch::Options{});
    // The 0.0 matters: a given position means held there, whereas an empty optional would let the
    // script run from 0 and make the phases depend on timing.
    control_ = std::make_unique<PeersControl>(
        PeersControl::Peers{*client_, *live_, *backend_, *emblems_, *script_}, 0.0);
    // Applies the steps due at 0 before the watcher connects, so the first phase a test reads is
    // the one after the lobby.
    ASSERT_TRUE(control_->tick());
    auto channel = ControlChannel::open(
        socket_path(), [this](std::string_view line) { return control_->handle(line).dump(); });
    ASSERT_TRUE(channel) << channel.error();
    channel_ = std::move(*channel);

    auto ws =
        testing::WsClient::connect(client_->port(), ca_->cert_pem(), client_->authorization());
    ASSERT_TRUE(ws) << ws.error();
    watcher_ = std::move(*ws);
    ASSERT_TRUE(watcher_->send_text(json::array({5, GameClientSim::kPhaseTopic}).dump()));
    // Sending the subscription does not mean the server has handled it. Without this wait a quick
    // goto could publish its phases before the watcher is registered, and phases_until would time
    // out waiting for them.
    ASSERT_TRUE(client_->wait_for_subscriptions(1, qm::testing_support::scaled(30s)));
  }

  std::filesystem::path socket_path() const {
    return folder_.path() / "ctl.sock";
  }

  // One verb through the socket, as `peers ctl` sends it.
  json ctl(std::string_view line) {
    // The helper returns a value, so it can use EXPECT but not ASSERT, which needs a void
    // function. A failed exchange is recorded and yields a null json.
    auto reply = control_request(socket_path(), line, 60s);
    EXPECT_TRUE(reply) << reply.error();
    return reply ? json::parse(*reply) : json();
  }

  // The phases the watcher is sent, until `last` arrives.
  std::vector<std::string> phases_until(std::string_view last) {
    // Reads frames in arrival order and consumes them, so a following call goes on with the phase
    // after `last`. Comparing the whole returned list therefore also catches skipped, repeated or
    // reordered phases.
    std::vector<std::string> seen;
    for (;;) {
      auto frame = watcher_->read_text(60s);
      if (!frame) {
        // A timeout or a closed socket ends the loop with what was collected, so the failure
        // message shows how far the script got.
        ADD_FAILURE() << "no phase " << last << " after " << json(seen).dump();
        return seen;
      }
      const json parsed = json::parse(*frame);
      // An event frame is an array whose third element is an object, with the phase name under
      // "data".
      seen.push_back(parsed[2]["data"].get<std::string>());
      if (seen.back() == last) return seen;
    }
  }

  // Fetches over HTTPS rather than calling live_->document(), because the status code exists only
  // on the wire. A body that is not JSON becomes a discarded value instead of an exception, so an
  // error answer can still be checked by its status.
  json live_document() {
    auto fetched = testing::fetch({.port = live_->port(),
                                   .target = std::string(LiveGameSim::kPath),
                                   .ca_pem = ca_->cert_pem()});
    EXPECT_TRUE(fetched) << fetched.error();
    if (!fetched) return nullptr;
    return {{"status", fetched->status}, {"body", json::parse(fetched->body, nullptr, false)}};
  }

  // Members are destroyed in reverse order, and that order counts: the channel, whose handler uses
  // control_, goes before control_; control_ goes before the script and simulators it refers to;
  // the folder holding the socket and the CA's files goes last.
  testing::TempFolder folder_;
  std::unique_ptr<TestCa> ca_;
  std::unique_ptr<GameClientSim> client_;
  std::unique_ptr<LiveGameSim> live_;
  std::unique_ptr<BackendSim> backend_;
  std::unique_ptr<EmblemHostSim> emblems_;
  std::unique_ptr<ScriptedMatch> script_;
  std::unique_ptr<PeersControl> control_;
  std::unique_ptr<ControlChannel> channel_;
  std::unique_ptr<testing::WsClient> watcher_;
};

TEST_F(PeersControlTest, GotoMovesTheRunningScriptAndItsPhaseEventsReachTheWatcher) {
  const json moved = ctl("goto 10");
  ASSERT_TRUE(moved["ok"]) << moved.dump();
  EXPECT_EQ(moved["phase"], "ChampSelect");
  EXPECT_TRUE(moved["held"]);
  EXPECT_EQ(phases_until("ChampSelect"),
            (std::vector<std::string>{"Matchmaking", "ReadyCheck", "ChampSelect"}));

  // Backwards means the next cycle: the game, its end and the lobby pass on the way.
  ASSERT_TRUE(ctl("goto 100")["ok"]);
  // The list starts at GameStart, not ChampSelect: the goto from 10 to 100 publishes only the
  // phases entered after 10.
  EXPECT_EQ(phases_until("InProgress"), (std::vector<std::string>{"GameStart", "InProgress"}));
  const json again = ctl("goto 4");
  EXPECT_EQ(again["phase"], "Matchmaking");
  EXPECT_EQ(phases_until("Matchmaking"),
            (std::vector<std::string>{"WaitingForStats", "PreEndOfGame", "EndOfGame", "Lobby",
                                      "Matchmaking"}));
  // The jumps above must not cost the watcher its subscription, nor list it twice.
  EXPECT_EQ(ctl("status")["subscriptions"], json::array({GameClientSim::kPhaseTopic}));
}

TEST_F(PeersControlTest, TheLiveClockRunsWhileTheScriptIsHeldInGame) {
  EXPECT_FALSE(ctl("live-clock 1")["ok"]);  // no game yet
  const json held = ctl("hold 100");
  ASSERT_TRUE(held["live_running"]) << held.dump();
  // Game time follows from the script position: the game starts at 64 and runs ten game seconds
  // per script second, so 100 gives (100 - 64) * 10 = 360.
  EXPECT_DOUBLE_EQ(held["game_time"].get<double>(), 360.0);
  // Lets the live clock run on its own while the script stays held. Only more than one game second
  // past 360 is required, so the check does not depend on how quickly the machine polls.
  ASSERT_TRUE(ctl("live-clock 20")["ok"]);
  EXPECT_TRUE(testing::eventually(
      [&] {
        EXPECT_TRUE(control_->tick());  // the program's loop goes on meanwhile
        return live_->game_time() > 361.0;
      },
      60s));
  // The script's position has not moved although the game clock did: the two are separate until
  // the next move.
  EXPECT_DOUBLE_EQ(ctl("status")["position"].get<double>(), 100.0);

  // Moving the script takes the clock back to the script's time, frozen.
  const json moved = ctl("goto 192");
  // (192 - 64) * 10 = 1280, whatever the free-running clock had reached.
  EXPECT_DOUBLE_EQ(moved["game_time"].get<double>(), 1280.0);
  // A tick must not set the clock going again; only resume or live-clock does.
  ASSERT_TRUE(control_->tick());
  EXPECT_DOUBLE_EQ(live_->game_time(), 1280.0);

  // Resumed, the script runs on from where it was held.
  ASSERT_TRUE(ctl("resume")["ok"]);
  EXPECT_TRUE(testing::eventually(
      [&] {
        EXPECT_TRUE(control_->tick());
        return live_->game_time() > 1280.0;
      },
      60s));
  EXPECT_FALSE(ctl("status")["held"]);
}

TEST_F(PeersControlTest, RefusesWhatItCannotDo) {
  // Covers an empty line, an unknown verb, missing, surplus and non-numeric arguments, positions
  // outside the cycle, and option values that are out of range or unknown. Values are
  // case-sensitive: "aram" is refused here while "ARAM" is accepted in the options test. A failure
  // count of 0 is refused too; "off" is the way to say none.
  for (const std::string_view line : {"",
                                      "jump 3",
                                      "goto",
                                      "goto -1",
                                      "goto 100000",
                                      "goto abc",
                                      "goto 1 2",
                                      "hold x",
                                      "live-clock -1",
                                      "set farm extreme",
                                      "set nope on",
                                      "set loading",
                                      "set game-mode aram",
                                      "set game-mode <b>",
                                      "set analysis-fail 0",
                                      "set history-fail -1",
                                      "set dashboard-fail sometimes",
                                      "set analytics-fail -1",
                                      "set user-side blue",
                                      "set vision-tags yes",
                                      "set history-bands maybe",
                                      "log x",
                                      "status now"}) {
    const json reply = ctl(line);
    // The default of true makes a reply without "ok" fail the check instead of passing as a
    // refusal.
    EXPECT_FALSE(reply.value("ok", true)) << line;
    EXPECT_TRUE(reply.value("error", json()).is_string()) << line;
  }
  // Still at the lobby, still answering.
  EXPECT_EQ(ctl("status")["phase"], "Lobby");
}

// Every row of the option table: listed in the state with its value until set, refusing a value
// it does not take in the same words and without changing anything, and taking its first value
// back.
TEST_F(PeersControlTest, EveryOptionIsListedAndRefusesUnknownValues) {
  const json initial = ctl("status")["options"];
  std::vector<std::string> names;
  for (const auto& [name, value] : initial.items()) names.push_back(name);
  std::ranges::sort(names);
  // The full list is compared, so adding or renaming an option requires a change here as well.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "analysis-fail", "analytics-fail", "baron-stolen", "dashboard-fail", "farm",
                       "game-mode", "hide-enemies", "history-bands", "history-fail", "live-mode",
                       "loading", "malformed", "rune-pages", "user-side", "vision-tags"}));
  for (const auto& [name, value] : initial.items()) {
    const json refused = ctl("set " + name + " no-such-value");
    EXPECT_EQ(refused.value("error", ""), "option " + name + " does not take \"no-such-value\"");
    EXPECT_EQ(ctl("status")["options"], initial) << name;
    // Sends the listed value straight back, which works only if each option reports its state as a
    // string that "set" itself accepts.
    const json taken = ctl("set " + name + " " + value.get<std::string>());
    EXPECT_TRUE(taken.value("ok", false)) << name;
    EXPECT_EQ(taken["options"], initial) << name;
  }
  EXPECT_EQ(ctl("set nope on").value("error", ""), "no option named nope");
  // Queues a malformed answer that the refused "bogus" below must not clear; the take() at the end
  // shows it is still there.
  EXPECT_EQ(ctl("set malformed summoner").value("ok", false), true);
  EXPECT_FALSE(ctl("set malformed bogus").value("ok", true));
  // A refused value leaves the malformed answer in place.
  EXPECT_TRUE(backend_->faults().take(std::string(BackendSim::kSummonerPath)));
}

TEST_F(PeersControlTest, OptionsSwitchWhatTheSimulatorsServe) {
  // Holds the script inside the game, so the live game is up for the HTTP fetches further down.
  ASSERT_TRUE(ctl("hold 100")["ok"]);
  const std::string user = local_player().game_name;
  // Finds the user by name instead of by index, since switching sides can move the entry. A null
  // result makes the comparisons on it fail.
  auto user_entry = [&](const json& doc) {
    for (const auto& p : doc["allPlayers"]) {
      if (p["riotIdGameName"] == user) return p;
    }
    return json();
  };

  ASSERT_TRUE(ctl("set user-side chaos")["ok"]);
  // document_at() builds the document for a chosen game time, so the checks can look at 1800, 1300
  // and 600 seconds while the script stays at 100.
  json doc = live_->document_at(1800);
  EXPECT_EQ(user_entry(doc)["team"], "CHAOS");
  // The list still begins with the ORDER side; it is the user who changes team, and the closing
  // result is still a win.
  EXPECT_EQ(doc["allPlayers"][0]["team"], "ORDER");
  EXPECT_EQ(doc["events"]["Events"].back()["Result"], "Win");
  // Swapping sides moves each cell by five, wrapping at ten, and exchanges teams 1 and 2. Here 2
  // becomes 7, 7 becomes 2, and the actor in cell 9 becomes 4. Actions need the same mapping, or
  // they would point at the wrong player.
  const json redSession = gen::on_red_side(json::parse(R"({"localPlayerCellId":2,
      "myTeam":[{"cellId":2,"team":1}],"theirTeam":[{"cellId":7,"team":2}],
      "actions":[[{"actorCellId":2},{"actorCellId":9}]]})"));
  EXPECT_EQ(redSession["localPlayerCellId"], 7);
  EXPECT_EQ(redSession["myTeam"][0], json({{"cellId", 7}, {"team", 2}}));
  EXPECT_EQ(redSession["theirTeam"][0], json({{"cellId", 2}, {"team", 1}}));
  EXPECT_EQ(redSession["actions"][0][1]["actorCellId"], 4);

  ASSERT_TRUE(ctl("set baron-stolen on")["ok"]);
  bool stolen_baron = false;
  doc = live_->document_at(1300);
  for (const auto& e : doc["events"]["Events"]) {
    // "Stolen" holds the text "True", not a boolean. The name is tested first because the const
    // operator[] must not be used with a key that is absent, and other events need not have this
    // one.
    stolen_baron = stolen_baron || (e["EventName"] == "BaronKill" && e["Stolen"] == "True");
  }
  EXPECT_TRUE(stolen_baron);

  ASSERT_TRUE(ctl("set farm high")["ok"]);
  doc = live_->document_at(600);
  int good_farmers = 0;
  for (const auto& p : doc["allPlayers"]) {
    // 600 seconds are ten minutes, so dividing by 10.0 gives creeps per minute: a score of 80 is
    // exactly 8.0 and counts, 79 does not.
    good_farmers += p["scores"]["creepScore"].get<int>() / 10.0 >= 8.0 ? 1 : 0;
  }
  EXPECT_GE(good_farmers, 2);

  ASSERT_TRUE(ctl("set game-mode ARAM")["ok"]);
  doc = live_->document();
  EXPECT_EQ(doc["gameData"]["gameMode"], "ARAM");
  // The mode brings its map along: both fields have to agree in the served document.
  EXPECT_EQ(doc["gameData"]["mapNumber"], 12);

  ASSERT_TRUE(ctl("set live-mode spectator")["ok"]);
  EXPECT_TRUE(live_->document()["activePlayer"].contains("error"));
  ASSERT_TRUE(ctl("set live-mode old_client")["ok"]);
  EXPECT_FALSE(live_->document()["allPlayers"][0].contains("riotId"));

  ASSERT_TRUE(ctl("set loading on")["ok"]);
  // While loading, the port still answers, but with 404. This differs from no game at all, where
  // nothing listens.
  EXPECT_EQ(live_document()["status"], 404);
  const json status = ctl("set loading off");
  EXPECT_EQ(live_document()["status"], 200);
  EXPECT_EQ(status["options"]["loading"], "off");
  // Options add up: the side set at the start of the test is still in force after all the sets
  // since.
  EXPECT_EQ(status["options"]["user-side"], "chaos");

  ASSERT_TRUE(ctl("set rune-pages shapes")["ok"]);
  EXPECT_EQ(client_->rune_pages().size(), 12U);
  ASSERT_TRUE(ctl("set rune-pages standard")["ok"]);
  EXPECT_EQ(client_->rune_pages().size(), 8U);

  // take() hands out the next fault queued for a route and uses it up. Setting "2" therefore gives
  // two faults and then none, "always" keeps giving them, and "off" removes them.
  const std::string analysis(BackendSim::kAnalysisPath);
  for (const auto& [option, path] : {std::pair{"analysis-fail", BackendSim::kAnalysisPath},
                                     std::pair{"dashboard-fail", BackendSim::kDashboardPath},
                                     std::pair{"analytics-fail", BackendSim::kAnalyticsPath}}) {
    const std::string route(path);
    const std::string set = std::string("set ") + option + " ";
    EXPECT_EQ(ctl("status")["options"][option], "off") << option;
    ASSERT_TRUE(ctl(set + "2")["ok"]) << option;
    EXPECT_TRUE(backend_->faults().take(route)) << option;
    EXPECT_TRUE(backend_->faults().take(route)) << option;
    EXPECT_FALSE(backend_->faults().take(route)) << option;
    ASSERT_TRUE(ctl(set + "always")["ok"]) << option;
    EXPECT_EQ(backend_->faults().take(route)->code, 500U) << option;
    EXPECT_TRUE(backend_->faults().take(route)) << option;
    ASSERT_TRUE(ctl(set + "off")["ok"]) << option;
    EXPECT_FALSE(backend_->faults().take(route)) << option;
  }

  // The history's faults are its own: the analyses keep answering.
  const std::string history(BackendSim::kHistoryPath);
  ASSERT_TRUE(ctl("set history-fail 1")["ok"]);
  EXPECT_FALSE(backend_->faults().take(analysis));
  EXPECT_TRUE(backend_->faults().take(history));
  EXPECT_FALSE(backend_->faults().take(history));
  ASSERT_TRUE(ctl("set history-fail always")["ok"]);
  EXPECT_EQ(ctl("status")["options"]["history-fail"], "always");
  ASSERT_TRUE(ctl("set history-fail off")["ok"]);
  EXPECT_FALSE(backend_->faults().take(history));

  // Asks for the user's own analysis over HTTPS. The fault options were all left at "off" above,
  // so the backend answers normally here.
  auto local_analysis = [&] {
    const RosterPlayer& me = local_player();
    const json request = {{"assigned_position", me.position},
                          {"champion_id", me.champion_id},
                          {"game_name", me.game_name},
                          {"is_local", true},
                          {"region", "LA1"},
                          {"summoner_id_str", std::to_string(me.summoner_id)},
                          {"tag_line", me.tag_line}};
    auto fetched = testing::fetch({.port = backend_->port(),
                                   .method = "POST",
                                   .target = analysis,
                                   .body = request.dump(),
                                   .ca_pem = ca_->cert_pem()});
    EXPECT_TRUE(fetched) << fetched.error();
    return fetched ? json::parse(fetched->body, nullptr, false) : json();
  };
  auto has_vision_medal = [](const json& a) {
    return std::ranges::any_of(a["tags"], [](const json& t) {
      return t["id"] == "high_vision" || t["id"] == "avg_vision" || t["id"] == "low_vision";
    });
  };
  // A matchup record with zero games is the mark of history-bands in the served analysis.
  auto has_empty_record = [](const json& a) {
    return std::ranges::any_of(a["matchup_history"], [](const json& r) { return r["games"] == 0; });
  };
  EXPECT_FALSE(has_vision_medal(local_analysis()));
  ASSERT_TRUE(ctl("set vision-tags on")["ok"]);
  json served = local_analysis();
  EXPECT_TRUE(has_vision_medal(served));
  // The two options must not leak into each other: vision tags alone add no empty record, and
  // switching them off later leaves the empty record in place.
  EXPECT_FALSE(has_empty_record(served));
  const json banded = ctl("set history-bands on");
  EXPECT_EQ(banded["options"]["history-bands"], "on");
  EXPECT_TRUE(has_empty_record(local_analysis()));
  ASSERT_TRUE(ctl("set vision-tags off")["ok"]);
  served = local_analysis();
  EXPECT_FALSE(has_vision_medal(served));
  EXPECT_TRUE(has_empty_record(served));
}

TEST_F(PeersControlTest, TheRequestLogSaysWhoAskedWhatAndWhenWithoutSecrets) {
  const auto file = folder_.path() / "requests.jsonl";
  // SetUp ticked only before the watcher connected, so its upgrade request has not been collected
  // yet and can still reach the file opened here.
  ASSERT_TRUE(control_->log_to(file));
  ASSERT_TRUE(ctl("hold 100")["ok"]);
  // Returns void so that ASSERT can be used; a failed fetch leaves this lambda only, and the log
  // comparison below then fails too.
  auto get = [&](std::uint16_t port, std::string_view target, std::optional<std::string> auth) {
    auto fetched = testing::fetch({.port = port,
                                   .target = std::string(target),
                                   .ca_pem = ca_->cert_pem(),
                                   .authorization = std::move(auth)});
    ASSERT_TRUE(fetched) << fetched.error();
  };
  get(client_->port(), GameClientSim::kPhasePath, client_->authorization());
  get(live_->port(), LiveGameSim::kPath, std::nullopt);
  get(backend_->port(), "/api/summoner?region=la1&gameName=Vantrel&tagLine=LAN", std::nullopt);

  const json log = ctl("log");
  ASSERT_TRUE(log["ok"]);
  // The watcher's upgrade request first: the event socket is a request too.
  std::vector<std::string> seen;
  for (const auto& r : log["requests"]) {
    seen.push_back(r["sim"].get<std::string>() + " " + r["method"].get<std::string>() + " " +
                   r["path"].get<std::string>());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "game_client GET /", "game_client GET /lol-gameflow/v1/gameflow-phase",
                      "live_game GET /liveclientdata/allgamedata", "backend GET /api/summoner"}));
  EXPECT_EQ(log["requests"][3]["query"], "region=la1&gameName=Vantrel&tagLine=LAN");
  // Times are in whole milliseconds, so two quick requests may share one; hence not strictly less.
  EXPECT_LE(log["requests"][1]["t_ms"], log["requests"][2]["t_ms"]);
  // "next" is the index to pass to the following "log" call. With four entries numbered from 0,
  // "log 3" returns the last one and "log 4" an empty list, not an error.
  EXPECT_EQ(log["next"], 4);
  EXPECT_EQ(log.dump().find(client_->password()), std::string::npos);
  EXPECT_EQ(ctl("log 3")["requests"].size(), 1U);
  EXPECT_EQ(ctl("log 4")["requests"].size(), 0U);

  // The control still has the file open, so the lines are found here only if they were flushed.
  // Their "seq" counts from 0 and matches the line's place in the file.
  std::ifstream in(file);
  std::string line;
  std::size_t lines = 0;
  while (std::getline(in, line)) {
    EXPECT_EQ(json::parse(line)["seq"], lines);
    ++lines;
  }
  EXPECT_EQ(lines, 4U);
}

}  // namespace
}  // namespace qm::peers
