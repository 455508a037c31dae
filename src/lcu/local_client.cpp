/*
 * Sends requests to the game client on the loopback address through one HTTP client that is built
 * on demand. Each request gets the client, is put together from the credentials and is then
 * awaited, with a transport error reduced to its text. Credentials come with every call and are
 * not kept here, so a new port or password needs no new HTTP client.
 */
#include "lcu/local_client.hpp"

#include "net/http_client_options.hpp"

#include <utility>

namespace qm::lcu {

LocalClient::LocalClient(boost::asio::any_io_executor executor, std::string root_pem)
    : executor_(std::move(executor)), root_pem_(std::move(root_pem)) {}

const std::expected<net::HttpClient, std::string>& LocalClient::build_local_client_http_client() {
  // Threads that arrive together wait for the one that builds. After that built_ does not change,
  // so the returned reference can be read without a lock.
  std::call_once(once_, [this] {
    auto client = net::HttpClient::create(executor_, net::local_client_options(root_pem_));
    if (client) {
      built_.emplace(std::move(*client));
    } else {
      built_.emplace(std::unexpected(std::string(kClientBuildFailedText) + ": " + client.error()));
    }
  });
  return *built_;
}

net::HttpRequest LocalClient::make_request(const LcuCredentials& credentials, std::string method,
                                           std::string_view path,
                                           std::optional<std::string> json_body) {
  net::HttpRequest request;
  request.method = std::move(method);
  // The path is appended as it is and must bring its own leading slash, or it would run into the
  // port.
  request.url = "https://127.0.0.1:" + std::to_string(credentials.port) + std::string(path);
  request.basic_auth = net::BasicAuth{"riot", credentials.password};
  if (json_body) {
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = std::move(json_body);
  }
  return request;
}

boost::asio::awaitable<std::expected<net::HttpResponse, std::string>> LocalClient::request(
    const LcuCredentials& credentials, std::string method, std::string path,
    std::optional<std::string> json_body) {
  // Both the client and the credentials are held by reference, so this object and the credentials
  // must outlive the await.
  const auto& client = build_local_client_http_client();
  if (!client) co_return std::unexpected(client.error());
  auto prepared = make_request(credentials, std::move(method), path, std::move(json_body));
  auto result = co_await client->send(std::move(prepared));
  if (!result) co_return std::unexpected(result.error().text());
  co_return std::move(*result);
}

}  // namespace qm::lcu
