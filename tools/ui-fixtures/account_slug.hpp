#pragma once

#include <string>
#include <string_view>

namespace qm::ui_fixtures {

// A lower-case ASCII folder name for an account, stable across runs: Latin letters lose their
// accents, full-width letters become their plain forms, anything else separates words, the name
// keeps at most 24 characters and the tag line follows. A name with nothing left (Hangul,
// Greek, Cyrillic, Arabic ...) is named by a hash of its bytes.
std::string slug_for(std::string_view game_name, std::string_view tag_line);

}  // namespace qm::ui_fixtures
