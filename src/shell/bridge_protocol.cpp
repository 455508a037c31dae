#include "shell/bridge_protocol.hpp"

#include <nlohmann/json.hpp>

namespace qm::shell {

std::expected<BridgeRequest, std::string> parse_bridge_request(std::string_view text) {
  const auto data = nlohmann::json::parse(text, nullptr, false);
  if (data.is_discarded() || !data.is_object()) return std::unexpected("malformed bridge message");
  const auto kind = data.find("kind");
  const auto name = data.find("name");
  if (kind == data.end() || !kind->is_string() || name == data.end() || !name->is_string()) {
    return std::unexpected("malformed bridge message");
  }
  BridgeRequest request;
  if (*kind == "command") {
    request.kind = BridgeRequest::Kind::command;
  } else if (*kind == "shell") {
    request.kind = BridgeRequest::Kind::shell;
  } else {
    return std::unexpected("malformed bridge message");
  }
  request.name = name->get<std::string>();
  if (const auto args = data.find("args"); args != data.end() && !args->is_null()) {
    request.args_json = args->dump();
  }
  return request;
}

std::string reply_envelope(const app::Reply& reply) {
  if (reply)
    return R"({"ok":true,"value":)" + (reply->empty() ? std::string("null") : *reply) + "}";
  return R"({"ok":false,"error":)" +
         nlohmann::json(reply.error())
             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
         "}";
}

}  // namespace qm::shell
