/*
 * Turns resolved players into running backend tasks and guarantees each request coroutine a record
 * to return. Each task takes a permit, posts the player's data as JSON and parses the answer; a
 * missing client, an unsuccessful response or an unreadable body ends in the same locally built
 * record. The result is then paired with the player's cell id. The tasks share the endpoints and
 * the semaphore through shared pointers, while each owns its subject.
 */
#include "champ_select/player_analysis_task.hpp"

#include "champ_select/placeholder_analysis.hpp"
#include "json/value.hpp"
#include "net/http_client.hpp"

#include <boost/asio/this_coro.hpp>

namespace qm::champ_select {

namespace asio = boost::asio;

std::string write_champ_select_analysis_request(const ChampSelectAnalysisRequest& request) {
  // An untyped object: its members come out in key order whatever the order set here.
  json::Value body = json::Value::object();
  body["assigned_position"] = request.assigned_position;
  body["champion_id"] = request.champion_id;
  body["game_name"] = request.game_name;
  body["is_local"] = request.is_local;
  body["region"] = request.region;
  // The id travels as decimal text, not as a JSON number: 42 is sent as "42".
  body["summoner_id_str"] = std::to_string(request.summoner_id);
  body["tag_line"] = request.tag_line;
  return json::to_text(body);
}

// Starts from the unranked, failed base and copies back what the lookup already knew, so the
// record can still be matched to its player.
models::PlayerAnalysis fallback_player_analysis(const AnalysisSubject& subject) {
  models::PlayerAnalysis analysis = unranked_failed_analysis();
  analysis.summoner_id = std::to_string(subject.request.summoner_id);
  analysis.puuid = subject.puuid;
  analysis.game_name = subject.request.game_name;
  analysis.tag_line = subject.request.tag_line;
  analysis.assigned_position = subject.request.assigned_position;
  analysis.champion_id = subject.request.champion_id;
  return analysis;
}

// The parameters are taken by value so that they live in the coroutine frame; references could
// dangle, because the spawner does not wait for the task.
asio::awaitable<models::PlayerAnalysis> request_player_analysis(
    std::shared_ptr<const app::Endpoints> endpoints, AnalysisSubject subject,
    std::shared_ptr<AsyncSemaphore> permits) {
  // A named local keeps the permit until the coroutine returns, so it covers the client's
  // creation, the request and the parsing.
  const SemaphorePermit permit = co_await permits->acquire();

  net::HttpRequest request;
  request.method = "POST";
  request.url = endpoints->backend_base_url + "/api/champ-select";
  // Sent as application/json: the HTTP layer labels every body without a type that way.
  request.body = write_champ_select_analysis_request(subject.request);

  // Every backend request gets a client of its own (no connection is reused between them).
  auto executor = co_await asio::this_coro::executor;
  auto client = net::HttpClient::create(
      executor, net::backend_client_options(endpoints->backend_extra_ca_pem));
  if (!client) co_return fallback_player_analysis(subject);
  auto response = co_await client->send(std::move(request));
  // Covers both no response at all and a status that is not a success. The subject was only read
  // while building the body, so it is still whole for the fallback.
  if (!response || !response->success()) co_return fallback_player_analysis(subject);
  auto analysis = models::parse_player_analysis_body(response->body);
  if (!analysis) co_return fallback_player_analysis(subject);
  co_return std::move(*analysis);
}

namespace {

// Results of co_await are kept in named locals throughout: GCC 12 mishandles a co_await inside
// a braced initialiser (the awaited value is destroyed while the aggregate still uses it).
asio::awaitable<SeatAnalysis> analyse_seat(std::int64_t cell_id,
                                           std::shared_ptr<const app::Endpoints> endpoints,
                                           AnalysisSubject subject,
                                           std::shared_ptr<AsyncSemaphore> permits) {
  auto analysis = co_await request_player_analysis(std::move(endpoints), std::move(subject),
                                                   std::move(permits));
  co_return SeatAnalysis{cell_id, std::move(analysis)};
}

}  // namespace

// Returns without waiting for any task; the caller joins the handles. The semaphore comes from the
// caller, so passing the same one for both teams makes them share its limit.
std::vector<TaskHandle<SeatAnalysis>> spawn_player_analyses(
    const asio::any_io_executor& executor, const std::shared_ptr<const app::Endpoints>& endpoints,
    const std::vector<ResolvedPlayer>& players, bool my_team, std::int64_t local_cell_id,
    const std::shared_ptr<AsyncSemaphore>& permits, std::string_view region) {
  std::vector<TaskHandle<SeatAnalysis>> handles;
  handles.reserve(players.size());
  for (const auto& player : players) {
    AnalysisSubject subject;
    subject.puuid = player.puuid;
    // The cell id counts only together with my_team: with local_cell_id 3, a player in cell 3 is
    // local when my_team is true and not local when it is false. The region view is copied because
    // the task may outlive it.
    subject.request = {.assigned_position = player.entry.assigned_position,
                       .champion_id = player.entry.champion_id,
                       .game_name = player.game_name,
                       .is_local = my_team && player.entry.cell_id == local_cell_id,
                       .region = std::string(region),
                       .summoner_id = player.summoner_id,
                       .tag_line = player.tag_line};
    handles.push_back(spawn_task(
        executor, analyse_seat(player.entry.cell_id, endpoints, std::move(subject), permits)));
  }
  return handles;
}

}  // namespace qm::champ_select
