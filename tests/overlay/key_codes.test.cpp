/*
 * Checks how X11 key symbols turn into the virtual key codes that shortcuts are stored in. One
 * table covers single symbols, with 0 for a key that no shortcut can use; a second test covers
 * choosing among the symbols that one physical key carries.
 */
#include "platform/linux/x11_key_codes.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <vector>

namespace qm::platform {
namespace {

// Different symbols may share a code: XK_plus and XK_equal both give 0xBB, and XK_KP_Enter gives
// the 0x0D of XK_Return.
TEST(X11KeyCodes, KeySymbolsMapToTheCodesTheShortcutsUse) {
  const struct {
    std::uint32_t keysym;
    std::uint32_t vk;
  } cases[] = {
      {XK_a, 'A'},
      {XK_z, 'Z'},
      {XK_Q, 'Q'},
      {XK_0, '0'},
      {XK_9, '9'},
      {XK_space, 0x20},
      {XK_Escape, 0x1B},
      {XK_Return, 0x0D},
      {XK_KP_Enter, 0x0D},
      {XK_BackSpace, 0x08},
      {XK_Tab, 0x09},
      {XK_ISO_Left_Tab, 0x09},
      {XK_Page_Up, 0x21},
      {XK_Page_Down, 0x22},
      {XK_End, 0x23},
      {XK_Home, 0x24},
      {XK_Left, 0x25},
      {XK_Up, 0x26},
      {XK_Right, 0x27},
      {XK_Down, 0x28},
      {XK_Insert, 0x2D},
      {XK_Delete, 0x2E},
      {XK_F1, 0x70},
      {XK_F12, 0x7B},
      {XK_plus, 0xBB},
      {XK_equal, 0xBB},
      {XK_minus, 0xBD},
      // Keys no shortcut can name.
      {XK_F13, 0},
      {XK_KP_Add, 0},
      {XK_comma, 0},
      {XK_ntilde, 0},
      {XK_Control_L, 0},
      {XK_Shift_R, 0},
      {XK_Super_L, 0},
      {XK_Num_Lock, 0},
      {0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(virtual_key_of_keysym(c.keysym), c.vk) << std::hex << c.keysym;
  }
}

// A row lists one key's symbols by shift level. The second counts only when the first gives 0:
// XK_ampersand has no code, so XK_1 names the key '1'.
TEST(X11KeyCodes, AKeyIsNamedByItsPlainSymbolOrElseItsShiftedOne) {
  using Row = std::vector<std::uint32_t>;
  EXPECT_EQ(virtual_key_of_key(Row{XK_a, XK_A}), std::uint32_t('A'));
  EXPECT_EQ(virtual_key_of_key(Row{XK_ampersand, XK_1}), std::uint32_t('1'));  // AZERTY digit row
  EXPECT_EQ(virtual_key_of_key(Row{XK_1, XK_exclam}), std::uint32_t('1'));
  EXPECT_EQ(virtual_key_of_key(Row{XK_equal, XK_plus}), 0xBBu);
  EXPECT_EQ(virtual_key_of_key(Row{XK_comma, XK_semicolon, XK_a}), 0u);  // third level: no
  EXPECT_EQ(virtual_key_of_key(Row{}), 0u);
}

}  // namespace
}  // namespace qm::platform
