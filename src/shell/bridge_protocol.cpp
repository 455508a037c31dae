/*
 * Translates between the pages' JSON text and the shell's types, in both directions. Incoming text
 * is scanned member by member, collecting kind and name as strings and args as a raw slice, and
 * only then checked and turned into a request. Outgoing replies are joined from strings, so a
 * success value goes in as the JSON it already is and only error text is escaped.
 */
#include "shell/bridge_protocol.hpp"

#include "json/reader.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace qm::shell {

namespace {

constexpr std::string_view kMalformed = "malformed bridge message";

// Reads the envelope without building a tree of it: the arguments are passed on as the text
// the page sent, found by stepping over them (no recursion, whatever their depth).
std::expected<BridgeRequest, std::string> read_request(std::string_view text) {
  const auto malformed = [] { return std::unexpected(std::string(kMalformed)); };
  json::Reader reader(text);
  if (reader.parse_whitespace() != '{') return malformed();
  reader.eat();
  std::optional<std::string> kind;
  std::optional<std::string> name;
  std::optional<std::string_view> args;
  bool first = true;
  std::string scratch;
  while (true) {
    auto key = reader.next_key_view(first, scratch);
    if (!key) return malformed();
    if (!*key) break;
    // A key given twice counts with its last value.
    const std::string member(**key);
    if (!reader.parse_object_colon()) return malformed();
    const auto next = reader.parse_whitespace();
    if ((member == "kind" || member == "name") && next == '"') {
      reader.eat();
      auto value = reader.parse_str();
      if (!value) return malformed();
      (member == "kind" ? kind : name) = std::move(*value);
      continue;
    }
    // A later kind or name that is not a string cancels an earlier good one, so a message with
    // "name":"a" and then "name":1 is refused below instead of running as "a".
    if (member == "kind") kind.reset();
    if (member == "name") name.reset();
    const std::size_t start = reader.offset();
    if (!reader.ignore_value()) return malformed();
    if (member == "args") args = text.substr(start, reader.offset() - start);
  }
  if (!reader.end_map() || !reader.end()) return malformed();
  if (!kind || !name) return malformed();

  BridgeRequest request;
  if (*kind == "command") {
    request.kind = BridgeRequest::Kind::command;
  } else if (*kind == "shell") {
    request.kind = BridgeRequest::Kind::shell;
  } else {
    return malformed();
  }
  request.name = std::move(*name);
  // Absent args and an explicit null both leave the default "{}".
  if (args && *args != "null") request.args_json = std::string(*args);
  return request;
}

}  // namespace

std::expected<BridgeRequest, std::string> parse_bridge_request(std::string_view text) {
  return read_request(text);
}

std::string reply_envelope(const app::Reply& reply) {
  // An empty success text would make the envelope invalid JSON, so null stands in for it.
  if (reply)
    return R"({"ok":true,"value":)" + (reply->empty() ? std::string("null") : *reply) + "}";
  // Bytes that are not valid UTF-8 are replaced, because dump throws on them by default.
  return R"({"ok":false,"error":)" +
         nlohmann::json(reply.error())
             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
         "}";
}

}  // namespace qm::shell
