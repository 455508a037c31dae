#pragma once

#include "app/command_table.hpp"
#include "app/endpoints.hpp"
#include "champ_select/player_analysis_task.hpp"
#include "champ_select/player_lookup.hpp"
#include "lcu/game_client_finder.hpp"
#include "lcu/local_client.hpp"
#include "models/champ_select_state.hpp"

#include <boost/asio/awaitable.hpp>

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qm::champ_select {

// What a champion-select request reaches out to.
struct ChampSelectPeers {
  std::shared_ptr<lcu::GameClientFinder> finder;
  std::shared_ptr<lcu::LocalClient> local_client;
  std::shared_ptr<const app::Endpoints> endpoints;  // the analytics backend's address and trust
};

// The running champion select with every player analysed, the in-game state while a game runs,
// or nothing when there is no game client or no champion select. Fails with "Región
// desconocida: <region>" (checked first) or with the session request's error text.
boost::asio::awaitable<std::expected<std::optional<models::ChampSelectState>, std::string>>
get_champ_select(const ChampSelectPeers& peers, std::string region);

// Both teams' lookups at once; the local team's players first.
boost::asio::awaitable<std::pair<std::vector<ResolvedPlayer>, std::vector<ResolvedPlayer>>>
join_team_resolutions(std::shared_ptr<lcu::LocalClient> client,
                      const models::LcuChampSelectSession& session,
                      const lcu::LcuCredentials& credentials);

// Waits for every analysis of both teams; each team's results in handle order, without the
// tasks that died.
boost::asio::awaitable<std::pair<std::vector<SeatAnalysis>, std::vector<SeatAnalysis>>>
join_team_analyses(std::vector<TaskHandle<SeatAnalysis>> my_team,
                   std::vector<TaskHandle<SeatAnalysis>> their_team);

// `get_champ_select` { region }: the JSON of the state, or null.
void add_champ_select_commands(app::CommandTable& table, ChampSelectPeers peers);

}  // namespace qm::champ_select
