#include "commands/backend.hpp"

#include "net/http_client.hpp"
#include "net/status_text.hpp"

namespace qm::commands {

namespace {

boost::asio::awaitable<BackendReply> send(boost::asio::any_io_executor executor,
                                          const app::Endpoints& endpoints,
                                          net::HttpRequest request) {
  auto client = net::HttpClient::create(
      executor, net::backend_client_options(endpoints.backend_extra_ca_pem));
  if (!client) co_return std::unexpected(client.error());
  auto result = co_await client->send(std::move(request));
  if (!result) co_return std::unexpected(result.error().text());
  if (!result->success()) co_return std::unexpected("Backend error: " + net::status_text(result->status));
  auto value = json::parse_value_body(result->body);
  if (!value) co_return std::unexpected("error decoding response body: " + value.error());
  co_return std::move(*value);
}

}  // namespace

boost::asio::awaitable<BackendReply> backend_get(boost::asio::any_io_executor executor,
                                                 const app::Endpoints& endpoints,
                                                 std::string_view path,
                                                 std::vector<net::QueryPair> query) {
  net::HttpRequest request;
  request.url = endpoints.backend_base_url + std::string(path);
  request.query = std::move(query);
  co_return co_await send(std::move(executor), endpoints, std::move(request));
}

boost::asio::awaitable<BackendReply> backend_post(boost::asio::any_io_executor executor,
                                                  const app::Endpoints& endpoints,
                                                  std::string_view path, std::string json_body) {
  net::HttpRequest request;
  request.method = "POST";
  request.url = endpoints.backend_base_url + std::string(path);
  request.body = std::move(json_body);
  co_return co_await send(std::move(executor), endpoints, std::move(request));
}

}  // namespace qm::commands
