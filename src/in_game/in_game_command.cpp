/*
 * Serves the live game's data to the pages through one async command. A call first asks the shared
 * answer for a recent enough result; failing that, it fetches the document, retrying when no
 * response arrives, turns it into the page view and stores the reply for later calls. The HTTP
 * client and the shared answer are created once per registration and captured by the handler, so
 * all calls of that table use the same pair.
 */
#include "in_game/in_game_command.hpp"

#include "app/log.hpp"
#include "in_game/live_game_view.hpp"
#include "net/http_client.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <memory>
#include <mutex>
#include <string>

namespace qm::in_game {

namespace {

constexpr const char* kPath = "/liveclientdata/allgamedata";

boost::asio::awaitable<app::Reply> fetch_in_game_data(
    std::shared_ptr<net::LazyHttpClient> lazy_client, std::string base_url, LiveGameRetry retry) {
  const auto& client = lazy_client->get();
  if (!client) {
    co_return std::unexpected("No se pudo construir el cliente del Live Client: " + client.error());
  }
  // The latest connection failure; it becomes the answer once the attempts run out.
  std::string pending;
  for (int attempt = 0; attempt < retry.attempts; ++attempt) {
    net::HttpRequest request;
    request.url = base_url + kPath;
    auto result = co_await client->send(std::move(request));
    if (result) {
      // A complete response with a non-success status is final: the server was reached, so it is
      // not asked again.
      if (!result->success()) {
        co_return std::unexpected("Partida no activa (HTTP " + std::to_string(result->status) +
                                  ")");
      }
      auto raw = models::parse_raw_all_game_data_body(result->body);
      if (!raw) {
        co_return std::unexpected(
            "Error parseando datos de partida: error decoding response body: " + raw.error());
      }
      co_return models::write_in_game_data_json(build_in_game_data(std::move(*raw)));
    }
    const auto& error = result.error();
    if (error.response_started) {
      // A response arrived: it ends the attempts, whatever went wrong after its head.
      if (error.status < 200 || error.status > 299) {
        co_return std::unexpected("Partida no activa (HTTP " + std::to_string(error.status) + ")");
      }
      co_return std::unexpected("Error parseando datos de partida: " + error.text());
    }
    const std::string cause = error.text();
    pending = "Partida no activa: " + cause;
    app::log_error("[in_game] Error conectando al puerto 2999 (intento " +
                   std::to_string(attempt + 1) + "/" + std::to_string(retry.attempts) +
                   "): " + cause);
    // With the defaults the waits are 200 ms and then 400 ms; nothing is waited after the third
    // attempt, since no other follows.
    if (attempt + 1 < retry.attempts) {
      boost::asio::steady_timer pause(co_await boost::asio::this_coro::executor,
                                      retry.first_pause * (1 << attempt));
      co_await pause.async_wait(boost::asio::use_awaitable);
    }
  }
  co_return std::unexpected(pending);
}

// The last fetch's answer and when that fetch started. Calls that overlap a fetch still in
// flight make their own: only a finished answer is shared.
class SharedAnswer {
 public:
  using Clock = std::chrono::steady_clock;

  std::optional<app::Reply> fresh(Clock::time_point now, std::chrono::milliseconds period) {
    std::scoped_lock lock(mutex_);
    // Shares while now lies from started_ up to, but not including, started_ + period. At 1500 ms,
    // a call 1499 ms after the start gets the copy and one at 1500 ms does not. A time before
    // started_ counts as not fresh.
    if (!answer_ || now < started_ || now - started_ >= period) return std::nullopt;
    return answer_;
  }

  void keep(Clock::time_point started, const app::Reply& answer) {
    std::scoped_lock lock(mutex_);
    // A slower fetch that started earlier does not replace a newer answer.
    if (answer_ && started < started_) return;
    started_ = started;
    answer_ = answer;
  }

 private:
  // Guards both fields below. It is held just for the compare and copy, not across a co_await.
  std::mutex mutex_;
  Clock::time_point started_{};
  std::optional<app::Reply> answer_;
};

boost::asio::awaitable<app::Reply> shared_in_game_data(std::shared_ptr<net::LazyHttpClient> client,
                                                       std::shared_ptr<SharedAnswer> shared,
                                                       std::string base_url, LiveGameRetry retry) {
  // Read before the fetch, because the share period counts from the fetch's start and keep()
  // orders answers by it.
  const auto now = retry.clock ? retry.clock() : SharedAnswer::Clock::now();
  if (auto answer = shared->fresh(now, retry.share_period)) co_return std::move(*answer);
  auto answer = co_await fetch_in_game_data(client, base_url, retry);
  // Failures are kept too, so a call within the period gets the same error without attempts of its
  // own.
  shared->keep(now, answer);
  co_return answer;
}

}  // namespace

void add_in_game_commands(app::CommandTable& table,
                          const boost::asio::io_context::executor_type& executor,
                          const app::Endpoints& endpoints, const LiveGameRetry& retry) {
  auto client = std::make_shared<net::LazyHttpClient>(
      executor, [root = endpoints.game_client_root_pem, options = retry.client_options] {
        return options ? *options : net::local_client_options(root);
      });
  auto shared = std::make_shared<SharedAnswer>();
  table.add_async(
      "get_in_game_data",
      [client, shared, base_url = endpoints.live_game_base_url, retry](
          app::CommandArgs args, app::AppHandle&) -> boost::asio::awaitable<app::Reply> {
        auto region = args.get<std::string>("region");
        if (!region) co_return std::unexpected(region.error());
        auto answer = co_await shared_in_game_data(client, shared, base_url, retry);
        co_return answer;
      },
      {"region"});
}

}  // namespace qm::in_game
