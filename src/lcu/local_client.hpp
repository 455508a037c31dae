#pragma once

#include "lcu/lcu_credentials.hpp"
#include "net/http_client.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace qm::lcu {

inline constexpr std::string_view kClientBuildFailedText =
    "No se pudo construir el cliente del LCU";

// The shared HTTP client for the game client's REST interface (pooled, connect 3 s, request
// 5 s, keep-alive 15 s, idle connections closed after 60 s, the game's root only), built on
// first use, and the rule every request to the client follows.
class LocalClient {
 public:
  LocalClient(boost::asio::any_io_executor executor, std::string root_pem);

  // `build_local_client_http_client`: the shared client, or "No se pudo construir el cliente
  // del LCU: <cause>" when it cannot be built (kept: every later call gets the same text).
  const std::expected<net::HttpClient, std::string>& build_local_client_http_client();

  // The request rule: "https://127.0.0.1:<port><path>" with basic authentication "riot" +
  // password and, when given, a JSON body with its Content-Type. For callers that must tell a
  // transport failure from a body that could not be read (net::HttpError::response_started).
  static net::HttpRequest make_request(const LcuCredentials& credentials, std::string method,
                                       std::string_view path,
                                       std::optional<std::string> json_body = std::nullopt);

  // make_request sent through the shared client. Errors: the build failure above, or the HTTP
  // client's text of a transport failure. The caller reads the status and body and words its
  // own errors.
  boost::asio::awaitable<std::expected<net::HttpResponse, std::string>> request(
      const LcuCredentials& credentials, std::string method, std::string path,
      std::optional<std::string> json_body = std::nullopt);

 private:
  boost::asio::any_io_executor executor_;
  std::string root_pem_;
  std::once_flag once_;
  std::optional<std::expected<net::HttpClient, std::string>> built_;
};

}  // namespace qm::lcu
