#pragma once

#include "app/command_table.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace qm::shell {

// One call from a page, as the bridge script hands it over:
// {"kind": "command" | "shell", "name": "...", "args": {...}}.
struct BridgeRequest {
  enum class Kind { command, shell };
  Kind kind = Kind::command;
  std::string name;
  std::string args_json = "{}";  // the args member's JSON text
};

std::expected<BridgeRequest, std::string> parse_bridge_request(std::string_view text);

// The envelope every reply travels in, so a failure reaches the page as its plain text:
// {"ok":true,"value":<json>} or {"ok":false,"error":"<text>"}.
std::string reply_envelope(const app::Reply& reply);

}  // namespace qm::shell
