#pragma once

#include "app/command_table.hpp"
#include "app/endpoints.hpp"

#include "net/http_client_options.hpp"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <optional>

namespace qm::in_game {

struct LiveGameRetry {
  int attempts = 3;
  std::chrono::milliseconds first_pause{200};  // doubled after each failed attempt
  // The local-client settings unless a test needs shorter deadlines.
  std::optional<net::HttpClientOptions> client_options;
};

// `get_in_game_data`: fetches the live game's all-game-data document (pooled client shared by
// every call of this table) and answers with the view for the pages.
void add_in_game_commands(app::CommandTable& table,
                          const boost::asio::io_context::executor_type& executor,
                          const app::Endpoints& endpoints, const LiveGameRetry& retry = {});

}  // namespace qm::in_game
