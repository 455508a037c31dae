#pragma once

#include <string>
#include <string_view>

namespace qm::in_game {

// Unicode White_Space: tab, LF, VT, FF, CR, space, U+0085, U+00A0, U+1680, U+2000-U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000.
bool is_unicode_white_space(char32_t c);

// A copy without any whitespace character.
std::string strip_whitespace(std::string_view text);

// Lower-cased, then trimmed of whitespace at both ends.
std::string name_key_a(std::string_view name);
// Lower-cased, cut before the first "#", then without any whitespace.
std::string name_key_b(std::string_view name);

}  // namespace qm::in_game
