/*
 * Derives two comparison keys from a name, one that keeps inner spaces and the tag and one that
 * drops both. Both lower-case the text first and then test whitespace on decoded characters, so
 * spaces outside ASCII are recognised and cuts fall on character boundaries. Blank input gives an
 * empty key.
 */
#include "in_game/name_keys.hpp"

#include "text/text.hpp"

#include <vector>

namespace qm::in_game {

namespace {

// Decodes well-formed UTF-8 (the JSON reader has checked it); a stray byte stands for itself.
struct Utf8Char {
  char32_t code;
  // Byte offsets into the decoded text, with end exclusive.
  std::size_t begin;
  std::size_t end;
};

std::vector<Utf8Char> decode(std::string_view s) {
  std::vector<Utf8Char> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = 1;
    char32_t cp = c;
    // The lead byte gives the length and its payload bits. For the bytes C2 A0, cp starts as 2 and
    // becomes (2 << 6) | 0x20 = 0xA0.
    if (c >= 0xF0) {
      len = 4, cp = c & 0x07;
    } else if (c >= 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if (c >= 0xC0) {
      len = 2, cp = c & 0x1F;
    }
    if (len > 1) {
      // A sequence cut off by the end is taken as one byte, so the loop below stays inside the
      // text.
      if (i + len > s.size()) {
        len = 1;
        cp = c;
      } else {
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
      }
    }
    out.push_back({cp, i, i + len});
    i += len;
  }
  return out;
}

}  // namespace

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string strip_whitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const auto& ch : decode(text)) {
    if (!is_unicode_white_space(ch.code)) out.append(text.substr(ch.begin, ch.end - ch.begin));
  }
  return out;
}

std::string name_key_a(std::string_view name) {
  const std::string lower = text::to_lower_full(name);
  const auto chars = decode(lower);
  std::size_t first = 0, last = chars.size();
  while (first < last && is_unicode_white_space(chars[first].code)) ++first;
  while (last > first && is_unicode_white_space(chars[last - 1].code)) --last;
  if (first == last) return {};
  return lower.substr(chars[first].begin, chars[last - 1].end - chars[first].begin);
}

std::string name_key_b(std::string_view name) {
  const std::string lower = text::to_lower_full(name);
  // Without a "#" this is npos and substr keeps the whole text.
  const auto hash = lower.find('#');
  return strip_whitespace(std::string_view(lower).substr(0, hash));
}

}  // namespace qm::in_game
