#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qm::peers {

// One request as a simulated peer received it.
struct Request {
  std::string method;
  std::string target;  // as sent: path and query
  std::string path;    // before "?", as sent (not decoded)
  std::string query;   // after "?", as sent (not decoded); empty without one
  std::vector<std::pair<std::string, std::string>> query_pairs;  // form-decoded, in order
  std::map<std::string, std::string> headers;                    // names in lower case
  std::string body;
  std::string route;     // the route pattern that matched; empty when none did
  std::string wildcard;  // the part of the path that a trailing "*" of the route matched
  std::chrono::steady_clock::time_point received_at;

  // The decoded value of the first query pair named `key`.
  std::optional<std::string> param(std::string_view key) const;
  std::optional<std::string> header(std::string_view lower_case_name) const;
};

// The answer a route handler gives.
struct Response {
  unsigned status = 200;
  std::string body;
  std::string content_type = "application/json";

  static Response json(const nlohmann::json& value, unsigned status = 200);
};

// Splits a target into path and query and decodes the query as an HTML form encodes it.
void split_target(Request& request);
std::string form_decode(std::string_view text);

}  // namespace qm::peers
