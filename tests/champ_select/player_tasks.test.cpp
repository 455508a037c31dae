// The lookup and analysis tasks against the simulated game client and backend: fallbacks, log
// lines, request bodies, and the permits measured on the peers' side.
#include "champ_select_world.hpp"

#include "champ_select/player_lookup.hpp"
#include "peers/held_requests.hpp"
#include "peers/roster.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace qm::champ_select::testing {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::ordered_json;
using peers::Fault;
using peers::GameClientSim;

// The route has a wildcard for the id, so a single fault or latency set on it covers lookups of
// different summoners.
const std::string kSummonerRoute(GameClientSim::kSummonerRoute);
const std::string kAnalysisPath(peers::BackendSim::kAnalysisPath);
// Has to match the local player of the roster, and the expected texts below spell it out as well.
// It is above 2147483647, so it also shows that ids are not squeezed into a signed 32-bit integer.
constexpr std::int64_t kVantrelId = 3570218846;

class PlayerTasks : public ChampSelectWorld {};

// One row gives the team entry, the fault the client answers with, the player that should result
// and the log line that should appear.
struct LookupCase {
  const char* name;
  std::int64_t summoner_id;
  std::string entry_puuid;
  // Left empty, the simulator answers in its normal way, which for an unknown id is a 404.
  std::optional<Fault> fault;
  // The player, or nothing when left out.
  std::optional<std::tuple<std::string, std::string, std::string, std::int64_t>> player;
  std::string log;  // "" for none
  // Set where the line ends in details the table does not fix, such as a port or a parser's
  // message.
  bool log_is_prefix = false;
};

// The rows follow the fallback chain. An id below 1 is not looked up. When the lookup gives
// nothing, the entry's puuid stands in with empty names, and without one the player is dropped. A
// record lacking a puuid still supplies its names and id, and that player is kept with a warning
// even when the entry has no puuid either.
TEST_F(PlayerTasks, LookupFallsBackToTheEntryOrLeavesThePlayerOut) {
  const std::string vantrel_puuid = peers::local_player().puuid;
  // Decodes well but has an empty puuid. Its id 5 differs from the one asked for, so the expected
  // players show that the record's id wins over the entry's.
  const std::string empty_puuid_record =
      R"({"puuid":"","gameName":"Ana","tagLine":"LA1","summonerId":5,"accountId":9})";
  const LookupCase cases[] = {
      {"hidden seat", 0, "", {}, std::nullopt, ""},
      {"no id, a puuid",
       0,
       "p0",
       {},
       std::tuple{"p0", "", "", 0},
       "[champ_select] Summoner lookup falló (summoner_id = 0), usando puuid del entry "
       "directamente"},
      {"negative id",
       -4,
       "p-4",
       {},
       std::tuple{"p-4", "", "", -4},
       "[champ_select] Summoner lookup falló (summoner_id = 0), usando puuid del entry "
       "directamente"},
      {"found", kVantrelId, "", {}, std::tuple{vantrel_puuid, "Vantrel", "LAN", kVantrelId}, ""},
      {"unknown id",
       77,
       "p77",
       {},
       std::tuple{"p77", "", "", 77},
       "[champ_select] Summoner lookup falló (Error HTTP 404 Not Found al obtener summoner 77), "
       "usando puuid del entry directamente"},
      {"unknown id, no puuid",
       77,
       "",
       {},
       std::nullopt,
       "[champ_select] Descartando jugador: summoner lookup falló y no hay puuid en entry: Error "
       "HTTP 404 Not Found al obtener summoner 77"},
      {"server error", kVantrelId, "px", Fault::http_status(500),
       std::tuple{"px", "", "", kVantrelId},
       "[champ_select] Summoner lookup falló (Error HTTP 500 Internal Server Error al obtener "
       "summoner 3570218846), usando puuid del entry directamente"},
      {"garbage", kVantrelId, "px", Fault::non_json_body(), std::tuple{"px", "", "", kVantrelId},
       "[champ_select] Summoner lookup falló (Error parseando datos del summoner: error decoding "
       "response body: ",
       true},
      {"empty body", kVantrelId, "px", Fault::empty_ok(), std::tuple{"px", "", "", kVantrelId},
       "[champ_select] Summoner lookup falló (Error parseando datos del summoner: error decoding "
       "response body: EOF while parsing a value at line 1 column 0), usando puuid del entry "
       "directamente"},
      {"connection reset", kVantrelId, "", Fault::reset(), std::nullopt,
       "[champ_select] Descartando jugador: summoner lookup falló y no hay puuid en entry: Error "
       "obteniendo summoner 3570218846: error sending request for url (https://127.0.0.1:",
       true},
      {"record without puuid", kVantrelId, "pe", Fault::http_status(200, empty_puuid_record),
       std::tuple{"pe", "Ana", "LA1", 5},
       "[champ_select] puuid vacío en respuesta LCU para summoner 3570218846, usando puuid del "
       "entry"},
      {"record and entry without puuid", kVantrelId, "",
       Fault::http_status(200, empty_puuid_record), std::tuple{"", "Ana", "LA1", 5},
       "[champ_select] WARN: puuid vacío para summoner 3570218846 — no se podrá enriquecer"},
  };
  const auto creds = credentials();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Faults here are standing ones, so without this the previous row's fault and requests would
    // leak into the next.
    client_->faults().clear();
    client_->requests().clear();
    // Standing, so that the HTTP client's retry of a request whose pooled connection died meets
    // the same fault.
    if (c.fault) client_->faults().always(kSummonerRoute, *c.fault);
    // A new capture for each row, so that the line count below covers this lookup alone.
    testing_support::LogCapture logs;
    models::LcuMyTeamEntry entry{.summoner_id = c.summoner_id,
                                 .assigned_position = "top",
                                 .cell_id = 3,
                                 .champion_id = 266,
                                 .puuid = c.entry_puuid};

    // Calls the lookup directly, without the command, and blocks until the coroutine is done.
    const auto players = run(resolve_team_players(peers_.local_client, {entry}, creds));

    if (c.player) {
      ASSERT_EQ(players.size(), 1u);
      const auto& [puuid, game_name, tag_line, summoner_id] = *c.player;
      // The original entry travels with the resolved player, since the later analysis needs its
      // seat, position and champion.
      EXPECT_EQ(players[0], (ResolvedPlayer{puuid, game_name, tag_line, summoner_id, entry}));
    } else {
      EXPECT_TRUE(players.empty());
    }
    const auto lines = logs.lines();
    if (c.log.empty()) {
      // The message is evaluated only when the check fails, and then the list has a first line to
      // show.
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      ASSERT_EQ(lines.size(), 1u);
      if (c.log_is_prefix) {
        EXPECT_TRUE(lines[0].starts_with(c.log)) << lines[0];
      } else {
        EXPECT_EQ(lines[0], c.log);
      }
    }
    // Only a positive id is ever asked for, and under the entry's id.
    const auto sent = client_->requests().all();
    // At least one request is required, not exactly one, because a retry may repeat it. Repeats
    // must ask for the same id.
    if (c.summoner_id >= 1) {
      ASSERT_FALSE(sent.empty());
      for (const auto& request : sent) {
        EXPECT_EQ(request.path, "/lol-summoner/v1/summoners/" + std::to_string(c.summoner_id));
      }
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
}

TEST_F(PlayerTasks, AnalysisBodiesCarryThePlayerAndTheRoute) {
  // The enemy has no summoner id but a puuid, so it is analysed as well, and its body then carries
  // empty names and the id "0".
  client_->set_session(
      session_json({roster_seat(2)}, {{.cell_id = 6, .champion_id = 157, .puuid = "hp"}}, 2));
  ASSERT_TRUE(call_region("La1").has_value());

  std::vector<std::string> bodies;
  for (const auto& request : backend_->requests_to(kAnalysisPath)) bodies.push_back(request.body);
  // The two analyses may arrive in either order. After sorting, the hidden enemy comes first,
  // because the quote that closes its empty position sorts before the M of MIDDLE.
  std::ranges::sort(bodies);
  EXPECT_EQ(
      bodies,
      (std::vector<std::string>{
          R"({"assigned_position":"","champion_id":157,"game_name":"","is_local":false,)"
          R"("region":"LA1","summoner_id_str":"0","tag_line":""})",
          R"({"assigned_position":"MIDDLE","champion_id":103,"game_name":"Vantrel",)"
          R"("is_local":true,"region":"LA1","summoner_id_str":"3570218846","tag_line":"LAN"})"}));
  for (const auto& request : backend_->requests_to(kAnalysisPath)) {
    EXPECT_EQ(request.header("content-type"), "application/json");
  }
}

TEST_F(PlayerTasks, AFailedAnalysisBecomesTheFallbackRecordSilently) {
  client_->set_session(session_json({roster_seat(2)}, {}, 2));
  // The identity comes from the lookup, the position and champion from the seat, and the local
  // mark from the session. What only the backend could supply is zero, empty or null, and `failed`
  // is true.
  const std::string fallback =
      R"({"summoner_id":"3570218846","puuid":")" + peers::local_player().puuid +
      R"(","game_name":"Vantrel","tag_line":"LAN","assigned_position":"MIDDLE","champion_id":103,)"
      R"("rank":{"tier":"UNRANKED","rank":"","league_points":0,"wins":0,"losses":0,"win_rate":0.0},)"
      R"("top_champions":[],"recent_stats":{"games_analyzed":0,"avg_vision_per_game":0.0,)"
      R"("avg_damage_per_min":0.0,"avg_cs_per_min":0.0,"avg_kills":0.0,"avg_deaths":0.0,)"
      R"("avg_assists":0.0,"current_win_streak":0,"performance_score":0.0},"tags":[],)"
      R"("failed":true,"is_local_player":true,"matchup_history":[],"synergy_history":[],)"
      R"("current_champ_stats":null})";
  // Covers failing statuses, unreadable, missing and cut bodies, a dropped connection, and valid
  // JSON of the wrong shape. They all have to end in the same record.
  const Fault faults[] = {
      Fault::http_status(500), Fault::http_status(404),       Fault::non_json_body(),
      Fault::empty_ok(),       Fault::no_content(),           Fault::reset(),
      Fault::truncated_body(), Fault::http_status(200, "{}"), Fault::http_status(200, "[1]")};
  for (const auto& fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault.kind));
    testing_support::LogCapture logs;
    backend_->faults().push(kAnalysisPath, fault);
    const json state = answer();
    ASSERT_EQ(state["my_team"].size(), 1u);
    EXPECT_EQ(state["my_team"][0].dump(), fallback);
    // Unlike a failed lookup, a failed analysis writes no log line; the record's `failed` member
    // is the one sign of it.
    EXPECT_TRUE(logs.lines().empty());
  }
}

TEST_F(PlayerTasks, AnAnalysisIsPassedOnAsTheBackendSentIt) {
  // An enemy the backend marks failed and local: both kept, unknown members dropped.
  const std::string sent =
      R"({"extra":{"a":[1,2]},"failed":true,"is_local_player":true,"summoner_id":"9",)"
      R"("puuid":"pp","game_name":"Ëlla","tag_line":"T","assigned_position":"UTILITY",)"
      R"("champion_id":412,"rank":{"tier":"GOLD","rank":"II","league_points":12,"wins":3,)"
      R"("losses":4,"win_rate":42.5},"top_champions":[],"recent_stats":[1,2,3,4,5,6,7,8,9],)"
      R"("tags":[{"id":"a","label":"b","category":"c","positive":false,"value":1}]})";
  // The local team is left empty so that this enemy's analysis is the one request that can meet
  // the pushed reply.
  client_->set_session(session_json({}, {roster_seat(9)}, 2));
  backend_->faults().push(kAnalysisPath, Fault::http_status(200, sent));
  const json state = answer();
  ASSERT_EQ(state["their_team"].size(), 1u);
  // The stats were sent as a plain array and are read by position: 1 becomes games_analyzed, 2
  // becomes 2.0 for vision, and so on up to 9.0 for the score. The tag's value 1 comes out as 1.0,
  // the members that were not sent become empty lists or null, and the order is the answer's own,
  // so `failed` moves from near the front to near the end.
  EXPECT_EQ(
      state["their_team"][0].dump(),
      R"({"summoner_id":"9","puuid":"pp","game_name":"Ëlla","tag_line":"T","assigned_position":"UTILITY",)"
      R"("champion_id":412,"rank":{"tier":"GOLD","rank":"II","league_points":12,"wins":3,"losses":4,)"
      R"("win_rate":42.5},"top_champions":[],"recent_stats":{"games_analyzed":1,)"
      R"("avg_vision_per_game":2.0,"avg_damage_per_min":3.0,"avg_cs_per_min":4.0,"avg_kills":5.0,)"
      R"("avg_deaths":6.0,"avg_assists":7.0,"current_win_streak":8,"performance_score":9.0},)"
      R"("tags":[{"id":"a","label":"b","category":"c","positive":false,"value":1.0}],"failed":true,)"
      R"("is_local_player":true,"matchup_history":[],"synergy_history":[],"current_champ_stats":null})");
}

// Seven seats a team: five the client knows and two it answers 404 for (resolved through their
// puuid), so each team's lookups need two rounds of permits.
std::vector<Seat> crowded_team(bool mine) {
  std::vector<Seat> seats;
  for (std::size_t i = 0; i < 5; ++i) seats.push_back(roster_seat(mine ? i : i + 5));
  // Keeps the extra seats of the two teams apart: ids 900 and 901 with cells 5 and 6 for one, 910
  // and 911 with cells 15 and 16 for the other.
  const std::int64_t base = mine ? 0 : 10;
  for (std::int64_t extra = 0; extra < 2; ++extra) {
    seats.push_back({.summoner_id = 900 + base + extra,
                     .cell_id = base + 5 + extra,
                     .champion_id = 50 + extra,
                     .puuid = "extra-" + std::to_string(base + extra)});
  }
  return seats;
}

using Arrivals = std::vector<std::chrono::steady_clock::time_point>;

using peers::peak_held;

TEST_F(PlayerTasks, PermitsBoundLookupsPerTeamAndAnalysesPerRequest) {
  // Long compared with the time needed to send a batch, so requests that are allowed together
  // overlap while they are held.
  constexpr auto kHold = 500ms;
  const auto mine = crowded_team(true);
  const auto theirs = crowded_team(false);
  client_->set_session(session_json(mine, theirs, 2));
  client_->set_latency(kSummonerRoute, kHold);
  backend_->set_latency(kAnalysisPath, kHold);

  const json state = answer();
  // Nobody is lost: the two seats per team that get a 404 come through on their puuid.
  EXPECT_EQ(state["my_team"].size(), 7u);
  EXPECT_EQ(state["their_team"].size(), 7u);

  Arrivals my_lookups, their_lookups, analyses;
  for (const auto& request : client_->requests().all()) {
    if (request.route != kSummonerRoute) continue;
    // The request holds the id as text. The teams share no ids, so a lookup that is not for one
    // team belongs to the other.
    const bool my_seat = std::ranges::any_of(mine, [&](const Seat& seat) {
      return std::to_string(seat.summoner_id) == request.wildcard;
    });
    (my_seat ? my_lookups : their_lookups).push_back(request.received_at);
  }
  for (const auto& request : backend_->requests_to(kAnalysisPath)) {
    analyses.push_back(request.received_at);
  }
  ASSERT_EQ(my_lookups.size(), 7u);
  ASSERT_EQ(their_lookups.size(), 7u);
  ASSERT_EQ(analyses.size(), 14u);
  // Each team has five permits for seven lookups, so five are held together and two wait. Equality
  // catches a missing limit as well as one that lets too few through.
  EXPECT_EQ(peak_held(my_lookups, kHold), 5);
  EXPECT_EQ(peak_held(their_lookups, kHold), 5);
  // Both teams share four permits here, so the fourteen analyses need at least four rounds: 4, 4,
  // 4 and 2.
  EXPECT_EQ(peak_held(analyses, kHold), 4);

  // Every lookup is held for kHold after it arrives, so no analysis may arrive sooner than that
  // after the last lookup did.
  const auto last_lookup = std::max(std::ranges::max(my_lookups), std::ranges::max(their_lookups));
  // With lookups arriving at about 0 and 500 ms, the first analysis may come at 1000 ms at the
  // earliest. It fails if one team's analyses start while the other team's lookups are still open.
  EXPECT_GE(std::ranges::min(analyses) - last_lookup, kHold);
}

}  // namespace
}  // namespace qm::champ_select::testing
