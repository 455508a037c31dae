#pragma once

#include "net/http_client_options.hpp"
#include "net/http_types.hpp"

#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qm::net {

namespace detail {
class CurlMulti;
}

// An HTTP(S) client on libcurl, driven from Asio without blocking any thread: one curl multi
// handle (so one connection pool) per client, all of its work serialised on a strand of the
// given executor. A cheap, copyable handle: copies share the client. A request in flight keeps
// the client alive, so dropping every handle mid-request is fine.
//
// Cancel-safe: cancelling the awaiting operation (per-operation cancellation, e.g. awaitable
// operators or a cancellation_signal bound to the token) removes the transfer and completes it
// with HttpErrorKind::cancelled. The completion never runs inline inside send().
class HttpClient {
 public:
  using Executor = boost::asio::any_io_executor;

  // Fails only when a certificate PEM does not parse or libcurl cannot be set up.
  static std::expected<HttpClient, std::string> create(Executor executor,
                                                       HttpClientOptions options);

  // A status of any value is a response; only transport failures are errors.
  boost::asio::awaitable<HttpResult> send(HttpRequest request) const;

  template <class CompletionToken>
  auto async_send(HttpRequest request, CompletionToken&& token) const {
    return boost::asio::async_initiate<CompletionToken, void(HttpResult)>(
        [](auto handler, const std::shared_ptr<detail::CurlMulti>& core, HttpRequest req) {
          start(core, std::move(req),
                boost::asio::any_completion_handler<void(HttpResult)>(std::move(handler)));
        },
        token, core_, std::move(request));
  }

  const HttpClientOptions& options() const;

 private:
  explicit HttpClient(std::shared_ptr<detail::CurlMulti> core) : core_(std::move(core)) {}
  static void start(const std::shared_ptr<detail::CurlMulti>& core, HttpRequest request,
                    boost::asio::any_completion_handler<void(HttpResult)> handler);

  std::shared_ptr<detail::CurlMulti> core_;
};

// A client built once, on first use, and shared afterwards (the local-client and live-game
// clients). Callers that arrive while it is being built wait for the build; a failed build is
// kept, and every later call gets the same error.
class LazyHttpClient {
 public:
  LazyHttpClient(HttpClient::Executor executor, std::function<HttpClientOptions()> make_options);

  const std::expected<HttpClient, std::string>& get();

 private:
  HttpClient::Executor executor_;
  std::function<HttpClientOptions()> make_options_;
  std::once_flag once_;
  std::optional<std::expected<HttpClient, std::string>> client_;
};

}  // namespace qm::net
