/*
 * Forwards the public client handle to the shared CurlMulti core, and builds a client on first
 * demand for LazyHttpClient. Both send and async_send end in start, which passes the request to
 * the core.
 */
#include "net/http_client.hpp"

#include "net/curl_multi.hpp"

#include <boost/asio/use_awaitable.hpp>

namespace qm::net {

std::expected<HttpClient, std::string> HttpClient::create(Executor executor,
                                                          HttpClientOptions options) {
  auto core = detail::CurlMulti::create(std::move(executor), std::move(options));
  if (!core) return std::unexpected(core.error());
  return HttpClient(std::move(*core));
}

// The request is taken by value so the coroutine frame owns it; nothing is sent until the
// awaitable is awaited.
boost::asio::awaitable<HttpResult> HttpClient::send(HttpRequest request) const {
  co_return co_await async_send(std::move(request), boost::asio::use_awaitable);
}

const HttpClientOptions& HttpClient::options() const {
  return core_->options();
}

void HttpClient::start(const std::shared_ptr<detail::CurlMulti>& core, HttpRequest request,
                       boost::asio::any_completion_handler<void(HttpResult)> handler) {
  core->start(std::move(request), std::move(handler));
}

LazyHttpClient::LazyHttpClient(HttpClient::Executor executor,
                               std::function<HttpClientOptions()> make_options)
    : executor_(std::move(executor)), make_options_(std::move(make_options)) {}

const std::expected<HttpClient, std::string>& LazyHttpClient::get() {
  // A returned error still counts as done, but if make_options_ throws, the flag stays unset and
  // the next call tries again.
  std::call_once(once_,
                 [this] { client_.emplace(HttpClient::create(executor_, make_options_())); });
  return *client_;
}

}  // namespace qm::net
