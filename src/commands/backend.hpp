#pragma once

#include "app/endpoints.hpp"
#include "json/value.hpp"
#include "net/form_encoding.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace qm::commands {

// The reply of one analytics-backend request: its JSON value, or the error text the command
// rejects with.
using BackendReply = std::expected<json::Value, std::string>;

// One GET to the analytics backend over a client of its own (no connection is reused between
// requests). Fails with the HTTP client's text when no response arrives, "Backend error: <status
// text>" for a status outside 200-299 (the body is not read), or "error decoding response body:
// <reader error>" when the body is not exactly one JSON value.
boost::asio::awaitable<BackendReply> backend_get(boost::asio::any_io_executor executor,
                                                 const app::Endpoints& endpoints,
                                                 std::string_view path,
                                                 std::vector<net::QueryPair> query);

// The same connection rule and failure texts for a POST with a JSON body.
boost::asio::awaitable<BackendReply> backend_post(boost::asio::any_io_executor executor,
                                                  const app::Endpoints& endpoints,
                                                  std::string_view path, std::string json_body);

}  // namespace qm::commands
