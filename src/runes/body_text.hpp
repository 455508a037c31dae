#pragma once

#include "net/http_types.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace qm::runes {

// The body as UTF-8 text, decoded by the character set its Content-Type names (UTF-8 when it
// names none or one this system does not know); ill-formed input becomes U+FFFD.
std::string body_text(const net::HttpResponse& response);

// At most `max_bytes` of UTF-8 text, cut back to a character boundary.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

}  // namespace qm::runes
