#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::updater {

// Standard Base64 with padding, nothing else allowed (no line breaks, no URL alphabet).
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace qm::updater
