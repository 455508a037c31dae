/*
 * Keeps looking for the game client and runs one session at a time with it. Each pass ends in a
 * wait, whether no client was found or a session was lost, and the wait grows until a session has
 * connected. All of this is one coroutine, so the delay is a plain local that needs no lock.
 */
#include "lcu_ws/event_socket_loop.hpp"

#include "app/log.hpp"
#include "lcu_ws/client_event.hpp"
#include "lcu_ws/event_socket_session.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <exception>

namespace qm::lcu_ws {

namespace {

namespace asio = boost::asio;

asio::awaitable<void> wait_on_timer(std::chrono::steady_clock::duration delay) {
  asio::steady_timer timer(co_await asio::this_coro::executor, delay);
  // as_tuple delivers a wait error as a value, ignored here, instead of throwing it into the loop.
  co_await timer.async_wait(asio::as_tuple(asio::use_awaitable));
}

// The finder reads files and may start a process; whatever it throws counts as no client.
std::expected<lcu::LcuCredentials, std::string> find_client(const FindGameClient& find) {
  try {
    return find();
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

}  // namespace

asio::awaitable<void> run_event_socket_loop(app::AppHandle& app, FindGameClient find_game_client,
                                            WatcherSettings settings) {
  const RetryPause pause = settings.pause ? settings.pause : RetryPause(&wait_on_timer);
  auto delay = settings.first_retry_delay;
  for (;;) {
    if (auto credentials = find_client(find_game_client); !credentials) {
      app.emit(kConnectionEvent, std::string(kDisconnectedPayload));
    } else {
      const SessionEnd end = co_await run_watched_session(app, *credentials, settings.socket);
      app::log_error("[LCU WS] Desconectado: " + end.error);
      app.emit(kConnectionEvent, std::string(kDisconnectedPayload));
      // After a wait of 8 s, a session that connected brings the next wait back to 1 s; one that
      // failed earlier leaves it at 16 s.
      if (end.connected) delay = settings.first_retry_delay;
    }
    co_await pause(delay);
    // With the default settings 16 s doubles to 32 s and is cut to 30 s.
    delay = std::min(delay * 2, settings.max_retry_delay);
  }
}

void start_event_socket_watcher(const asio::any_io_executor& executor, app::AppHandle& app,
                                FindGameClient find_game_client, WatcherSettings settings) {
  asio::co_spawn(executor,
                 run_event_socket_loop(app, std::move(find_game_client), std::move(settings)),
                 asio::detached);
}

}  // namespace qm::lcu_ws
