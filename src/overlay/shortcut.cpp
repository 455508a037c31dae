/*
 * Turns shortcut text into a virtual-key code and modifier flags. The text is split at each plus
 * sign, and every part is trimmed and lowered before it is compared, so case does not matter.
 * Modifier names set flags in whatever order they come, and other parts go through key_code, where
 * 0 means unknown.
 */
#include "overlay/shortcut.hpp"

#include "text/text.hpp"

#include <array>
#include <string>
#include <utility>

namespace qm::overlay {

namespace {

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Names are in lower case to match the lowered parts. Entries with an empty name are skipped by
// the lookup.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 27> kKeyNames{{
    {"backspace", vk::kBackspace},
    {"tab", vk::kTab},
    {"enter", vk::kEnter},
    {"return", vk::kEnter},
    {"esc", vk::kEscape},
    {"escape", vk::kEscape},
    {"space", vk::kSpace},
    {"pageup", vk::kPageUp},
    {"pagedown", vk::kPageDown},
    {"end", vk::kEnd},
    {"home", vk::kHome},
    {"left", vk::kLeft},
    {"arrowleft", vk::kLeft},
    {"up", vk::kUp},
    {"arrowup", vk::kUp},
    {"right", vk::kRight},
    {"arrowright", vk::kRight},
    {"down", vk::kDown},
    {"arrowdown", vk::kDown},
    {"ins", vk::kInsert},
    {"insert", vk::kInsert},
    {"del", vk::kDelete},
    {"delete", vk::kDelete},
    {"plus", vk::kPlus},
    {"minus", vk::kMinus},
    {"", 0},
    {"", 0},
}};

// The code a non-modifier part names, or 0.
std::uint32_t key_code(const std::string& part) {
  if (part.size() == 1) {
    const char c = part[0];
    // Letter and digit codes equal their upper-case ASCII values, so "a" gives 0x41 and "7" gives
    // 0x37.
    if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a' + 'A');
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c);
    return 0;
  }
  // A lone "f" was handled above as a letter. For "f5", n is 5 and the code is 0x70 + 4 = 0x74.
  if (part.size() >= 2 && part.size() <= 3 && part[0] == 'f') {
    int n = 0;
    for (std::size_t i = 1; i < part.size(); ++i) {
      if (part[i] < '0' || part[i] > '9') return 0;
      n = n * 10 + (part[i] - '0');
    }
    // "f1" to "f12" only; "f01" is not a key name.
    if (n >= 1 && n <= 12 && part == "f" + std::to_string(n))
      return vk::kF1 + static_cast<std::uint32_t>(n - 1);
    return 0;
  }
  for (const auto& [name, code] : kKeyNames) {
    if (!name.empty() && name == part) return code;
  }
  return 0;
}

}  // namespace

std::optional<ParsedShortcut> parse_shortcut(std::string_view text) {
  ParsedShortcut result;
  bool any_key_part = false;
  std::uint32_t last_key = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t plus = text.find('+', start);
    const std::string_view raw =
        text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
    // After the last part, start moves past size(), which ends the loop.
    start = plus == std::string_view::npos ? text.size() + 1 : plus + 1;
    const std::string part = ascii_lower(text::trim_c_space(raw));
    // Empty parts are ignored, so "Ctrl++A" reads as Ctrl+A; the plus key has to be written
    // "plus".
    if (part.empty()) continue;
    if (part == "ctrl" || part == "control" || part == "cmdorctrl" || part == "commandorcontrol") {
      result.ctrl = true;
    } else if (part == "shift") {
      result.shift = true;
    } else if (part == "alt" || part == "altgr" || part == "option") {
      result.alt = true;
    } else if (part == "cmd" || part == "command" || part == "win" || part == "windows" ||
               part == "meta" || part == "super") {
      result.win = true;
    } else {
      any_key_part = true;
      // The last key part wins: "A+B" gives B, and "A+foo" fails because foo resets the code to 0.
      last_key = key_code(part);
    }
  }
  if (!any_key_part || last_key == 0) return std::nullopt;
  result.vk = last_key;
  return result;
}

}  // namespace qm::overlay
