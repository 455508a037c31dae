#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qm::overlay {

// A shortcut as the keyboard hook matches it: a Windows virtual-key code (never 0) and the
// four modifiers. The X11 layer maps its key symbols onto the same codes.
struct ParsedShortcut {
  std::uint32_t vk = 0;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool win = false;
  friend bool operator==(const ParsedShortcut&, const ParsedShortcut&) = default;
};

// "CommandOrControl+Shift+Space" and the like; nothing when the text names no key last.
std::optional<ParsedShortcut> parse_shortcut(std::string_view text);

namespace vk {
inline constexpr std::uint32_t kBackspace = 0x08, kTab = 0x09, kEnter = 0x0D, kEscape = 0x1B,
                               kSpace = 0x20, kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23,
                               kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28,
                               kInsert = 0x2D, kDelete = 0x2E, kF1 = 0x70, kF12 = 0x7B,
                               kPlus = 0xBB, kMinus = 0xBD;
}  // namespace vk

}  // namespace qm::overlay
