#pragma once

// The analysis stage of champion select: one analytics-backend request per resolved player, at
// most four at a time over both teams of a request.

#include "app/endpoints.hpp"
#include "champ_select/async_semaphore.hpp"
#include "champ_select/player_lookup.hpp"
#include "champ_select/task_join.hpp"
#include "models/lcu_records.hpp"
#include "models/player_analysis.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qm::champ_select {

inline constexpr std::size_t kAnalysisPermits = 4;

// What the backend is asked about one player (the player's puuid is not sent).
struct ChampSelectAnalysisRequest {
  std::string assigned_position;
  std::int64_t champion_id = 0;
  std::string game_name;
  bool is_local = false;
  std::string region;  // the platform's upper-case name
  std::int64_t summoner_id = 0;
  std::string tag_line;
};

// The request body: one JSON object, members in ascending key order.
std::string write_champ_select_analysis_request(const ChampSelectAnalysisRequest& request);

// What an analysis task knows of its player.
struct AnalysisSubject {
  std::string puuid;
  ChampSelectAnalysisRequest request;
};

// Stands in for an analysis the backend could not give: the player's own ids and names,
// unranked, everything else empty, "failed" true.
models::PlayerAnalysis fallback_player_analysis(const AnalysisSubject& subject);

// One analysis task: waits for a permit, asks the backend over a client of its own and yields
// the backend's record as received, or the fallback when anything goes wrong. Logs nothing.
boost::asio::awaitable<models::PlayerAnalysis> request_player_analysis(
    std::shared_ptr<const app::Endpoints> endpoints, AnalysisSubject subject,
    std::shared_ptr<AsyncSemaphore> permits);

// An analysis together with the seat it belongs to, so the merge never has to rely on
// positions (a task that dies leaves no gap to shift them).
struct SeatAnalysis {
  std::int64_t cell_id = 0;
  models::PlayerAnalysis analysis;
};

// Starts one analysis task per player, in player order, and returns their handles in that
// order. A local-team player in the local cell is asked about as the local player.
std::vector<TaskHandle<SeatAnalysis>> spawn_player_analyses(
    const boost::asio::any_io_executor& executor,
    const std::shared_ptr<const app::Endpoints>& endpoints,
    const std::vector<ResolvedPlayer>& players, bool my_team, std::int64_t local_cell_id,
    const std::shared_ptr<AsyncSemaphore>& permits, std::string_view region);

}  // namespace qm::champ_select
