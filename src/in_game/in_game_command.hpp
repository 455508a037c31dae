#pragma once

#include "app/command_table.hpp"
#include "app/endpoints.hpp"

#include "net/http_client_options.hpp"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <optional>

namespace qm::in_game {

struct LiveGameRetry {
  int attempts = 3;
  std::chrono::milliseconds first_pause{200};  // doubled after each failed attempt
  // The local-client settings unless a test needs shorter deadlines.
  std::optional<net::HttpClientOptions> client_options;
  // The main window and the overlay both poll every 2 s: a call within this long after the
  // start of the last fetch gets that fetch's answer instead of a fetch of its own. Three
  // quarters of the poll period: whatever the two windows' phases, one of them always asks
  // within a second of the other's fetch, so one fetch answers both each period (half a second
  // to spare), and a window's own next poll comes half a second after the share has ended, so
  // no window is ever given the answer it already has.
  std::chrono::milliseconds share_period{1500};
  // Tests move time themselves.
  std::function<std::chrono::steady_clock::time_point()> clock;
};

// `get_in_game_data`: fetches the live game's all-game-data document (pooled client shared by
// every call of this table) and answers with the view for the pages.
void add_in_game_commands(app::CommandTable& table,
                          const boost::asio::io_context::executor_type& executor,
                          const app::Endpoints& endpoints, const LiveGameRetry& retry = {});

}  // namespace qm::in_game
