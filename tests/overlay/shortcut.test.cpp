/*
 * Feeds a table of shortcut strings to parse_shortcut and compares each answer, key and modifiers
 * together, with the expected one. The rows fix the syntax: aliases, letter case, spaces, and what
 * counts as no shortcut at all.
 */
#include "overlay/shortcut.hpp"

#include <gtest/gtest.h>

namespace qm::overlay {
namespace {

TEST(ParseShortcut, Table) {
  using S = ParsedShortcut;
  const struct {
    // The last piece has to name a key: "Ctrl+Foo+A" skips the unknown Foo and gives A, while
    // "Ctrl+A+Foo" gives nothing. Empty pieces are skipped too, so "Ctrl++Space" still parses.
    const char* text;
    // Key code first, then ctrl, shift, alt and super. F keys count up from 0x70, so F12 is 0x70 +
    // 11 = 0x7B.
    std::optional<S> want;
  } cases[] = {
      {"CommandOrControl+Space", S{0x20, true, false, false, false}},
      {"CommandOrControl+Shift+Space", S{0x20, true, true, false, false}},
      {" ctrl + SHIFT + a ", S{0x41, true, true, false, false}},
      {"Control+Shift+K", S{'K', true, true, false, false}},
      {"Cmd+K", S{'K', false, false, false, true}},
      {"AltGr+K", S{'K', false, false, true, false}},
      {"option+meta+super+win+7", S{'7', false, false, true, true}},
      {"Ctrl+Foo+A", S{'A', true, false, false, false}},
      {"A+B", S{'B', false, false, false, false}},
      {"K", S{'K', false, false, false, false}},
      {"Ctrl++Space", S{0x20, true, false, false, false}},
      {"F1", S{0x70, false, false, false, false}},
      {"shift+f12", S{0x7B, false, true, false, false}},
      {"Plus", S{0xBB, false, false, false, false}},
      {"ctrl+minus", S{0xBD, true, false, false, false}},
      {"ArrowUp", S{0x26, false, false, false, false}},
      {"Return", S{0x0D, false, false, false, false}},
      {"Esc", S{0x1B, false, false, false, false}},
      {"Del", S{0x2E, false, false, false, false}},
      {"PageDown", S{0x22, false, false, false, false}},
      {"Ctrl+Shift", std::nullopt},
      {"++", std::nullopt},
      {"", std::nullopt},
      {"Ctrl+A+Foo", std::nullopt},
      {"Ctrl+,", std::nullopt},
      {"Ctrl+ñ", std::nullopt},
      {"F13", std::nullopt},
      {"F0", std::nullopt},
      {"F01", std::nullopt},
      {"Ctrl+Spacebar", std::nullopt},
  };
  // The quotes keep an empty or space-padded text visible in the failure message.
  for (const auto& c : cases) EXPECT_EQ(parse_shortcut(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
}  // namespace qm::overlay
