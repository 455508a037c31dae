/*
 * Turns a raw request target into a path, a raw query and decoded name-value pairs, and looks
 * values up in the result. split_target derives these fields from target alone, so it has to run
 * before param has anything to search.
 */
#include "peers/request.hpp"

#include <nlohmann/json.hpp>

namespace qm::peers {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> Request::param(std::string_view key) const {
  for (const auto& [name, value] : query_pairs) {
    if (name == key) return value;
  }
  return std::nullopt;
}

std::optional<std::string> Request::header(std::string_view lower_case_name) const {
  auto it = headers.find(std::string(lower_case_name));
  if (it == headers.end()) return std::nullopt;
  return it->second;
}

Response Response::json(const nlohmann::json& value, unsigned status) {
  return Response{status, value.dump(), "application/json"};
}

std::string form_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
               hex_value(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      // Skips the two digits just used. An incomplete or non-hex escape is copied as it stands:
      // "%41" gives "A", but "%4" stays "%4".
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void split_target(Request& request) {
  const auto question = request.target.find('?');
  request.path = request.target.substr(0, question);
  request.query = question == std::string::npos ? "" : request.target.substr(question + 1);
  request.query_pairs.clear();
  std::string_view rest = request.query;
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const auto eq = pair.find('=');
    // Empty pieces are dropped, so "a=1&&b" gives two pairs, the second with an empty value. Only
    // the first "=" splits a pair, so "x=1=2" has the value "1=2".
    if (!pair.empty()) {
      request.query_pairs.emplace_back(
          form_decode(pair.substr(0, eq)),
          eq == std::string_view::npos ? std::string() : form_decode(pair.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
}

}  // namespace qm::peers
