/*
 * Builds the surroundings of the champion select tests: session documents in the client's JSON
 * form, a simulated game client and backend, and helpers that call the real command. SetUp has a
 * fixed order, because both simulators need the certificate authority and the command needs the
 * addresses of the started simulators. A call then goes from call_region through call into the
 * command table, and answer parses what comes back. Afterwards lookup_count and analysis_bodies
 * read what the simulators recorded.
 */
#include "champ_select_world.hpp"

#include "peers/roster.hpp"

namespace qm::champ_select::testing {

// Visibility and team are derived, not stored in the seat: cell 6 with summoner id 0 becomes
// HIDDEN on team 2, and cell 2 with a positive id becomes VISIBLE on team 1.
nlohmann::json seat_json(const Seat& seat) {
  return {{"assignedPosition", seat.position},
          {"cellId", seat.cell_id},
          {"championId", seat.champion_id},
          {"nameVisibilityType", seat.summoner_id > 0 ? "VISIBLE" : "HIDDEN"},
          {"puuid", seat.puuid},
          {"summonerId", seat.summoner_id},
          {"team", seat.cell_id < 5 ? 1 : 2}};
}

nlohmann::json session_json(const std::vector<Seat>& my_team, const std::vector<Seat>& their_team,
                            std::int64_t local_cell_id, nlohmann::json actions) {
  // Both start as arrays, since a default JSON value would send an empty team as null instead of
  // [].
  nlohmann::json mine = nlohmann::json::array();
  nlohmann::json theirs = nlohmann::json::array();
  for (const auto& seat : my_team) mine.push_back(seat_json(seat));
  for (const auto& seat : their_team) theirs.push_back(seat_json(seat));
  return {{"actions", std::move(actions)},
          {"localPlayerCellId", local_cell_id},
          {"myTeam", std::move(mine)},
          {"theirTeam", std::move(theirs)},
          {"timer",
           {{"adjustedTimeLeftInPhase", 30000}, {"isInfinite", false}, {"phase", "BAN_PICK"}}}};
}

Seat roster_seat(std::size_t index) {
  // The index is not checked and has to be a valid roster position.
  const auto& player = peers::roster()[index];
  return {.summoner_id = player.summoner_id,
          .cell_id = player.cell_id,
          .champion_id = player.champion_id,
          .puuid = player.puuid,
          .position = player.position};
}

void ChampSelectWorld::SetUp() {
  auto ca = peers::TestCa::create(dir_.path() / "ca");
  // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so no test runs with
  // half of its peers.
  ASSERT_TRUE(ca) << ca.error();
  ca_.emplace(std::move(*ca));

  // ca_ is declared before both simulators in the class, so it is destroyed after them.
  client_ = std::make_unique<peers::GameClientSim>(
      *ca_, peers::GameClientSim::Options{.lockfile_folder = dir_.path() / "League of Legends"});
  auto client_started = client_->start();
  ASSERT_TRUE(client_started) << client_started.error();
  // The default phase lets calls reach the session; tests of other phases change it.
  client_->set_phase("ChampSelect");

  backend_ = std::make_unique<peers::BackendSim>(*ca_);
  auto backend_started = backend_->start();
  ASSERT_TRUE(backend_started) << backend_started.error();

  app::Endpoints endpoints;
  // Both simulators were built on the same test authority, so its certificate has to be accepted
  // on the backend's connections and on the game client's.
  endpoints.backend_base_url = backend_->base_url();
  endpoints.backend_extra_ca_pem = ca_->cert_pem();
  endpoints.game_client_root_pem = ca_->cert_pem();
  peers_ = {.finder = std::make_shared<lcu::GameClientFinder>(
                std::make_shared<LockfileLocator>(client_->lockfile_path())),
            .local_client = std::make_shared<lcu::LocalClient>(harness_.runtime().executor(),
                                                               endpoints.game_client_root_pem),
            .endpoints = std::make_shared<const app::Endpoints>(endpoints)};
  add_champ_select_commands(harness_.table(), peers_);
}

app::Reply ChampSelectWorld::call(std::string_view payload) {
  auto reply = harness_.call("get_champ_select", payload);
  // A command that is not registered becomes an error with a text of its own, which keeps it apart
  // from the command's real rejections.
  if (!reply) return std::unexpected(std::string("<not in the table>"));
  return std::move(*reply);
}

app::Reply ChampSelectWorld::call_region(std::string_view region) {
  // Building the payload as JSON escapes the region, so quotes or spaces in it reach the command
  // unchanged.
  return call(nlohmann::json{{"region", region}}.dump());
}

nlohmann::ordered_json ChampSelectWorld::answer(std::string_view region) {
  auto reply = call_region(region);
  EXPECT_TRUE(reply.has_value()) << reply.error();
  // EXPECT does not stop the function, so this return keeps a rejected reply from being parsed.
  if (!reply) return nullptr;
  return nlohmann::ordered_json::parse(*reply);
}

lcu::LcuCredentials ChampSelectWorld::credentials() {
  auto found = peers_.finder->find_game_client();
  EXPECT_TRUE(found.has_value()) << found.error();
  return found.value_or(lcu::LcuCredentials{});
}

std::size_t ChampSelectWorld::lookup_count() const {
  std::size_t count = 0;
  for (const auto& request : client_->requests().all()) {
    // Adds 1 for each request under the summoner path, whichever team it was for.
    count += request.path.starts_with("/lol-summoner/v1/summoners/");
  }
  return count;
}

std::vector<nlohmann::json> ChampSelectWorld::analysis_bodies() {
  std::vector<nlohmann::json> out;
  // The bodies come as the backend recorded them. Analyses overlap, so callers should count or
  // sort them and not rely on a position.
  for (const auto& request : backend_->requests_to(peers::BackendSim::kAnalysisPath)) {
    out.push_back(nlohmann::json::parse(request.body));
  }
  return out;
}

}  // namespace qm::champ_select::testing
