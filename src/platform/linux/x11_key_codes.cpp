/*
 * Translates X key symbols to Windows virtual-key codes, first by contiguous ranges and then by a
 * switch for single keys. The per-key lookup tries the symbols of one mapping row in order, taking
 * 0 to mean no code.
 */
#include "platform/linux/x11_key_codes.hpp"

#include <X11/keysym.h>

namespace qm::platform {

std::uint32_t virtual_key_of_keysym(std::uint32_t keysym) {
  // Both cases share the uppercase code: XK_b (0x62) gives 0x42, as does XK_B.
  if (keysym >= XK_a && keysym <= XK_z) return keysym - XK_a + 'A';
  if (keysym >= XK_A && keysym <= XK_Z) return keysym;
  if (keysym >= XK_0 && keysym <= XK_9) return keysym;
  // F5 lies four past F1, so it gives 0x74.
  if (keysym >= XK_F1 && keysym <= XK_F12) return 0x70 + (keysym - XK_F1);
  switch (keysym) {
    case XK_BackSpace:
      return 0x08;
    case XK_Tab:
    // X commonly reports Shift+Tab as this symbol.
    case XK_ISO_Left_Tab:
      return 0x09;
    case XK_Return:
    case XK_KP_Enter:
      return 0x0D;  // Windows gives both Enter keys one code
    case XK_Escape:
      return 0x1B;
    case XK_space:
      return 0x20;
    case XK_Page_Up:
      return 0x21;
    case XK_Page_Down:
      return 0x22;
    case XK_End:
      return 0x23;
    case XK_Home:
      return 0x24;
    case XK_Left:
      return 0x25;
    case XK_Up:
      return 0x26;
    case XK_Right:
      return 0x27;
    case XK_Down:
      return 0x28;
    case XK_Insert:
      return 0x2D;
    case XK_Delete:
      return 0x2E;
    case XK_plus:
    case XK_equal:
      return 0xBB;  // the "=+" key of a US board, "+" elsewhere
    case XK_minus:
      return 0xBD;
    default:
      return 0;
  }
}

std::uint32_t virtual_key_of_key(std::span<const std::uint32_t> keysyms) {
  // A row of ampersand then 1 gives 0 at level 0 and 0x31 at level 1. Later levels are ignored,
  // and an empty row gives 0.
  for (std::size_t level = 0; level < keysyms.size() && level < 2; ++level) {
    if (const std::uint32_t vk = virtual_key_of_keysym(keysyms[level]); vk != 0) return vk;
  }
  return 0;
}

}  // namespace qm::platform
