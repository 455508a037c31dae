/*
 * Turns the raw bytes of a wmic listing into one executable path. The whole output is first made
 * valid UTF-8, then walked line by line until a line carries a value after the prefix. Repairing
 * first means the returned path is valid UTF-8 whatever the console wrote.
 */
#include "platform/wmic_output.hpp"

#include "text/text.hpp"

#include <cstddef>

namespace qm::platform {

namespace {

constexpr std::string_view kPrefix = "ExecutablePath=";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string replace_invalid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out += bytes[i++];
      continue;
    }
    // The allowed range of the second byte narrows for E0, ED, F0 and F4 (no overlong forms,
    // no surrogates, nothing above U+10FFFF).
    std::size_t length = 0;
    // These bounds apply to the second byte only. E0 80 80 fails at once because 80 is below A0,
    // so E0 and the two stray 80 bytes each become a replacement.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t taken = 1;
    while (taken < length && i + taken < bytes.size()) {
      const auto next = static_cast<unsigned char>(bytes[i + taken]);
      const bool fits = taken == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
      if (!fits) break;
      ++taken;
    }
    if (taken == length) {
      out.append(bytes.substr(i, length));
    } else {
      out += kReplacement;
    }
    // Skips only the bytes that fitted: E2 82 41 gives one replacement for E2 82, and 41 is then
    // read again as "A".
    i += taken;
  }
  return out;
}

std::optional<std::string> executable_path_from_wmic_output(std::string_view output) {
  const std::string text = replace_invalid_utf8(output);
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    line = text::trim_c_space(line);
    // The strict comparison passes over a prefix with nothing after it, so a later line can still
    // match.
    if (line.size() > kPrefix.size() && line.starts_with(kPrefix)) {
      return std::string(line.substr(kPrefix.size()));
    }
  }
  return std::nullopt;
}

}  // namespace qm::platform
