#pragma once

#include <string>
#include <string_view>

namespace qm::json {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view s);

void append_utf8(std::string& out, char32_t code_point);

}  // namespace qm::json
