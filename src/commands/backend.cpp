#include "commands/backend.hpp"

#include "net/http_client.hpp"
#include "net/status_text.hpp"

namespace qm::commands {

namespace {

// The largest real answer is a full season's analytics: about 3 MB and 150 000 values for 400
// games. These leave it ample room (five and seven times) while keeping a hostile or broken
// answer from taking gigabytes as a tree.
constexpr std::size_t kMaxAnswerBytes = std::size_t{16} << 20;
constexpr std::size_t kMaxAnswerValues = std::size_t{1} << 20;

net::HttpClientOptions answer_options(const app::Endpoints& endpoints) {
  auto options = net::backend_client_options(endpoints.backend_extra_ca_pem);
  options.max_body_bytes = kMaxAnswerBytes;
  return options;
}

boost::asio::awaitable<BackendReply> send(boost::asio::any_io_executor executor,
                                          const app::Endpoints& endpoints,
                                          net::HttpRequest request) {
  auto client = net::HttpClient::create(executor, answer_options(endpoints));
  if (!client) co_return std::unexpected(client.error());
  auto result = co_await client->send(std::move(request));
  if (!result) co_return std::unexpected(result.error().text());
  // The error answer ends at its head: its body is never read (backend_client_options).
  if (!result->success()) {
    co_return std::unexpected("Backend error: " + net::status_text(result->status));
  }
  auto value = json::parse_value_body(result->body, kMaxAnswerValues);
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
