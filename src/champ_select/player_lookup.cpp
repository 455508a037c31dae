/*
 * Turns raw team entries into players that can be analysed. Entries with neither a positive
 * summoner id nor a puuid are skipped, the others get a task each, and the results are joined in
 * entry order. A task prefers the client's summoner record and uses the entry's own puuid when the
 * record is missing or has none.
 */
#include "champ_select/player_lookup.hpp"

#include "app/log.hpp"
#include "champ_select/client_requests.hpp"

#include <boost/asio/this_coro.hpp>

namespace qm::champ_select {

namespace asio = boost::asio;

asio::awaitable<std::optional<ResolvedPlayer>> lookup_player_summoner(
    std::shared_ptr<lcu::LocalClient> client, models::LcuMyTeamEntry entry,
    lcu::LcuCredentials credentials, std::shared_ptr<AsyncSemaphore> permits) {
  const SemaphorePermit permit = co_await permits->acquire();
  const std::string entry_id = std::to_string(entry.summoner_id);

  // Starts out as a failure, so an entry without a positive id skips the request and takes the
  // same path as a failed lookup. With id 0 and a puuid in the entry, the player is still
  // resolved, but without names.
  std::expected<models::LcuSummonerInfo, std::string> summoner =
      std::unexpected(std::string("summoner_id = 0"));
  if (entry.summoner_id >= 1) {
    summoner = co_await get_summoner_by_id(*client, credentials, entry.summoner_id);
  }

  if (!summoner) {
    if (entry.puuid.empty()) {
      app::log_error(
          "[champ_select] Descartando jugador: summoner lookup falló y no hay puuid en entry: " +
          summoner.error());
      co_return std::nullopt;
    }
    app::log_error("[champ_select] Summoner lookup falló (" + summoner.error() +
                   "), usando puuid del entry directamente");
    ResolvedPlayer player;
    player.puuid = entry.puuid;
    player.summoner_id = entry.summoner_id;
    // Moved last, because the puuid and the id above are read from the entry.
    player.entry = std::move(entry);
    co_return player;
  }

  ResolvedPlayer player;
  if (!summoner->puuid.empty()) {
    player.puuid = std::move(summoner->puuid);
  } else if (!entry.puuid.empty()) {
    app::log_error("[champ_select] puuid vacío en respuesta LCU para summoner " + entry_id +
                   ", usando puuid del entry");
    player.puuid = entry.puuid;
  } else {
    // Kept: the analysis still has the player's name and position to go on.
    app::log_error("[champ_select] WARN: puuid vacío para summoner " + entry_id +
                   " — no se podrá enriquecer");
  }
  player.game_name = std::move(summoner->game_name);
  player.tag_line = std::move(summoner->tag_line);
  // Here the id comes from the record, not from the entry as in the failure path.
  player.summoner_id = summoner->summoner_id;
  player.entry = std::move(entry);
  co_return player;
}

std::vector<TaskHandle<std::optional<ResolvedPlayer>>> spawn_summoner_lookups(
    const asio::any_io_executor& executor, const std::shared_ptr<lcu::LocalClient>& client,
    const std::vector<models::LcuMyTeamEntry>& entries, const lcu::LcuCredentials& credentials,
    const std::shared_ptr<AsyncSemaphore>& permits) {
  std::vector<TaskHandle<std::optional<ResolvedPlayer>>> handles;
  for (const auto& entry : entries) {
    // A hidden player: nothing to look up and nothing to analyse by.
    if (entry.summoner_id <= 0 && entry.puuid.empty()) continue;
    // Each task gets its own copy of the entry and the credentials, so the caller's lists need not
    // outlive it.
    handles.push_back(
        spawn_task(executor, lookup_player_summoner(client, entry, credentials, permits)));
  }
  return handles;
}

asio::awaitable<std::vector<ResolvedPlayer>> resolve_team_players(
    std::shared_ptr<lcu::LocalClient> client, std::vector<models::LcuMyTeamEntry> entries,
    lcu::LcuCredentials credentials) {
  // Created per call, so two teams resolved at the same time do not take permits from each other.
  auto permits = AsyncSemaphore::create(kLookupPermitsPerTeam);
  auto executor = co_await asio::this_coro::executor;
  auto handles = spawn_summoner_lookups(executor, client, entries, credentials, permits);
  auto results = co_await join_in_order(std::move(handles));
  std::vector<ResolvedPlayer> players;
  players.reserve(results.size());
  // Two kinds of loss are handled apart: join_in_order has already left out tasks that died, and
  // this loop drops those that ended normally with nothing. Five results with one empty give four
  // players.
  for (auto& result : results) {
    if (result) players.push_back(std::move(*result));
  }
  co_return players;
}

}  // namespace qm::champ_select
