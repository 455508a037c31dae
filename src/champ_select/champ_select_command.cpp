/*
 * Answers the champion-select command by asking the local game client what is going on and
 * analysing the players it reports. The steps run in a fixed order: region, credentials, game
 * phase, session, player lookups, analyses, merge. Each early step can end the request, with an
 * error, with nothing, or with the in-game state. Within the lookup and analysis steps both teams
 * run side by side, while the steps themselves wait for each other.
 */
#include "champ_select/champ_select_command.hpp"

#include "champ_select/champ_select_merge.hpp"
#include "champ_select/client_requests.hpp"
#include "champ_select/game_platform.hpp"

#include <boost/asio/this_coro.hpp>

namespace qm::champ_select {

namespace asio = boost::asio;

asio::awaitable<std::pair<std::vector<ResolvedPlayer>, std::vector<ResolvedPlayer>>>
join_team_resolutions(std::shared_ptr<lcu::LocalClient> client,
                      const models::LcuChampSelectSession& session,
                      const lcu::LcuCredentials& credentials) {
  auto executor = co_await asio::this_coro::executor;
  // Both tasks are spawned before either is awaited; awaiting the first one here would run the
  // teams one after the other.
  auto mine = spawn_task(executor, resolve_team_players(client, session.my_team, credentials));
  auto theirs = spawn_task(executor, resolve_team_players(client, session.their_team, credentials));
  auto my_players = co_await mine.result();
  auto their_players = co_await theirs.result();
  // A lookup task that ended without a result becomes an empty team, so the other team is still
  // shown.
  co_return std::pair{my_players ? std::move(*my_players) : std::vector<ResolvedPlayer>{},
                      their_players ? std::move(*their_players) : std::vector<ResolvedPlayer>{}};
}

asio::awaitable<std::pair<std::vector<SeatAnalysis>, std::vector<SeatAnalysis>>> join_team_analyses(
    std::vector<TaskHandle<SeatAnalysis>> my_team,
    std::vector<TaskHandle<SeatAnalysis>> their_team) {
  // Every task is already running: waiting for one team first does not hold the other back.
  auto mine = co_await join_in_order(std::move(my_team));
  auto theirs = co_await join_in_order(std::move(their_team));
  co_return std::pair{std::move(mine), std::move(theirs)};
}

asio::awaitable<std::expected<std::optional<models::ChampSelectState>, std::string>>
get_champ_select(const ChampSelectPeers& peers, std::string region) {
  // Checked before the client is looked for, so an unknown region is an error even when no game is
  // running.
  auto platform = parse_region(region);
  if (!platform) co_return std::unexpected(std::move(platform.error()));

  // Blocks this worker while it reads the lockfile (or queries the processes).
  auto credentials = peers.finder->find_game_client();
  if (!credentials) co_return std::nullopt;

  // A client that cannot tell its phase may still be in a champion select: go on asking.
  auto phase = co_await get_gameflow_phase(*peers.local_client, *credentials);
  // A failed phase request gets the same word as a refused one, and neither matches the two
  // in-game phases below.
  const std::string phase_text = phase ? std::move(*phase) : std::string("None");
  if (phase_text == "GameStart" || phase_text == "InProgress") {
    co_return in_game_state(phase_text);
  }

  auto session = co_await get_champ_select_session(*peers.local_client, *credentials);
  if (!session) co_return std::unexpected(std::move(session.error()));
  // The outer level is the request's failure, the inner one a client that has no champion select,
  // which is a normal answer and not an error.
  if (!*session) co_return std::nullopt;

  auto players = co_await join_team_resolutions(peers.local_client, **session, *credentials);

  // Created only now: every lookup has ended before the first analysis starts.
  auto executor = co_await asio::this_coro::executor;
  // One semaphore goes to both teams, so its permits are shared between them and not granted per
  // team. Each request creates its own.
  auto analysis_permits = AsyncSemaphore::create(kAnalysisPermits);
  // The view points into the constant platform table, so it stays valid however long the tasks
  // run.
  const std::string_view route = upper_case_name(*platform);
  const std::int64_t local_cell_id = (*session)->local_player_cell_id;
  auto my_handles = spawn_player_analyses(executor, peers.endpoints, players.first, true,
                                          local_cell_id, analysis_permits, route);
  auto their_handles = spawn_player_analyses(executor, peers.endpoints, players.second, false,
                                             local_cell_id, analysis_permits, route);
  auto analyses = co_await join_team_analyses(std::move(my_handles), std::move(their_handles));

  // The timer and bans come from the session as it was read before the lookups, so they are as old
  // as the lookups and analyses took.
  co_return merge_champ_select(**session, std::move(analyses.first), std::move(analyses.second));
}

void add_champ_select_commands(app::CommandTable& table, ChampSelectPeers peers) {
  // The handler is a coroutine lambda that reads its captured peers after suspending, so the
  // stored closure must outlive every running call.
  table.add_async("get_champ_select",
                  [peers = std::move(peers)](app::CommandArgs args,
                                             app::AppHandle&) -> asio::awaitable<app::Reply> {
                    auto region = args.get<std::string>("region");
                    if (!region) co_return std::unexpected(std::move(region.error()));
                    auto state = co_await get_champ_select(peers, std::move(*region));
                    if (!state) co_return std::unexpected(std::move(state.error()));
                    co_return models::write_champ_select_state_to_text(*state);
                  },
                  {"region"});
}

}  // namespace qm::champ_select
