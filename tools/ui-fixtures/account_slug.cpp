/*
 * Turns a player name and tag into a lower-case ASCII slug. Both parts are decoded from UTF-8,
 * reduced to plain letters and digits and joined by a hyphen; a name with nothing left is replaced
 * by a hash of its bytes.
 */
#include "account_slug.hpp"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>

namespace qm::ui_fixtures {

std::string slug_for(std::string_view game_name, std::string_view tag_line) {
  // Latin-1 capitals are lowered before the look-up; Latin Extended-A capitals are listed.
  static const std::map<std::u32string_view, char> kLatin = {
      {U"àáâãäåąĄ", 'a'}, {U"çćčĆČ", 'c'}, {U"èéêëęĘ", 'e'}, {U"ìíîï", 'i'},
      {U"łŁ", 'l'},       {U"ñńŃ", 'n'},   {U"òóôõöø", 'o'}, {U"śšŚŠ", 's'},
      {U"ùúûü", 'u'},     {U"ýÿ", 'y'},    {U"źżžŹŻŽ", 'z'}};
  auto decode = [](std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
      const auto c = static_cast<unsigned char>(text[i]);
      // The lead byte gives the number of continuation bytes; malformed input is decoded loosely,
      // not rejected.
      const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
      char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
      for (int k = 1; k <= extra && i + k < text.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
      out.push_back(cp);
      i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
  };
  auto ascii = [&](std::string_view text) {
    std::string out;
    bool gap = false;
    for (char32_t cp : decode(text)) {
      // U+FF21 minus 0xFEE0 is 0x41, a plain `A`.
      if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;  // full-width forms
      char letter = 0;
      if (cp < 0x80 && std::isalnum(static_cast<int>(cp))) {
        letter = static_cast<char>(std::tolower(static_cast<int>(cp)));
      } else {
        const char32_t lower = (cp >= 0xC0 && cp <= 0xDE) ? cp + 0x20 : cp;
        for (const auto& [letters, plain] : kLatin) {
          if (letters.find(lower) != std::u32string_view::npos) letter = plain;
        }
      }
      if (letter == 0) {
        // A run of dropped characters becomes one hyphen, written only once another letter
        // follows, so none leads or trails.
        gap = !out.empty();
        continue;
      }
      if (gap) out.push_back('-');
      gap = false;
      out.push_back(letter);
    }
    return out;
  };
  // Cutting at 24 can leave a hyphen at the end, hence the trimming.
  std::string name = ascii(game_name).substr(0, 24);
  while (!name.empty() && name.back() == '-') name.pop_back();
  if (name.empty()) {
    // 32-bit FNV-1a, so the same name gives the same slug on every run.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : game_name) hash = (hash ^ c) * 16777619u;
    char text[16];
    std::snprintf(text, sizeof text, "u%08x", hash);
    name = text;
  }
  const std::string tag = ascii(tag_line);
  return tag.empty() ? name : name + "-" + tag;
}

}  // namespace qm::ui_fixtures
