#pragma once

#include "app/app_handle.hpp"
#include "lcu/lcu_credentials.hpp"
#include "lcu_ws/event_socket_settings.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <expected>
#include <functional>
#include <string>

namespace qm::lcu_ws {

// Finds the running game client (the shared finder's `find_game_client`). Synchronous.
using FindGameClient = std::function<std::expected<lcu::LcuCredentials, std::string>()>;

// Waits out one retry delay.
using RetryPause = std::function<boost::asio::awaitable<void>(std::chrono::steady_clock::duration)>;

struct WatcherSettings {
  EventSocketSettings socket;
  // The waits between passes double from the first up to the cap: 1, 2, 4, 8, 16, 30, 30, … s.
  std::chrono::steady_clock::duration first_retry_delay = std::chrono::seconds(1);
  std::chrono::steady_clock::duration max_retry_delay = std::chrono::seconds(30);
  // The clock the waits run on; empty: a steady timer on the watcher's executor.
  RetryPause pause;
};

// The game-client watcher; never returns. Each pass finds the client and runs one session with
// it; a pass without a client emits "lcu:connection" "disconnected" (the finder's text is not
// logged), a session that ends is logged as "[LCU WS] Desconectado: <text>" and followed by
// "disconnected". Then it waits and tries again. After a session that reached "connected" the
// delay starts over from the first one, so a client that restarts is found again quickly.
boost::asio::awaitable<void> run_event_socket_loop(app::AppHandle& app,
                                                   FindGameClient find_game_client,
                                                   WatcherSettings settings);

// Starts the watcher on `executor` and returns at once; the task lives as long as the executor
// runs. `app` must outlive it.
void start_event_socket_watcher(const boost::asio::any_io_executor& executor, app::AppHandle& app,
                                FindGameClient find_game_client, WatcherSettings settings);

}  // namespace qm::lcu_ws
