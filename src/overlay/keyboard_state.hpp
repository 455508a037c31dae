#pragma once

#include "overlay/shortcut.hpp"
#include "platform/keyboard_hook.hpp"

#include <atomic>
#include <cstdint>

namespace qm::overlay {

// The process-wide edit-mode flag of the overlay. Written on the main thread, read by the
// keyboard hook's thread.
std::atomic<bool>& overlay_edit_mode();

// One registered shortcut, shared lock-free by the main thread (registration) and the hook's
// thread (matching). A code of 0 means not registered and never matches.
struct ShortcutSlot {
  std::atomic<std::uint32_t> vk{0};
  std::atomic<bool> ctrl{false}, shift{false}, alt{false}, win{false};
  // Wall-clock milliseconds of the last accepted press; a rejected press leaves it alone.
  std::atomic<std::uint64_t> last_press{0};

  // The five values are stored one after another; the stamp is kept.
  void store(const ParsedShortcut& s);
};

// The modifiers held at a key press, as the keyboard hook reports them.
using Modifiers = platform::KeyModifiers;

enum class HookAction { kNone, kLeaveEditMode, kToggleOverlay, kToggleEditMode };

struct KeyDecision {
  HookAction action = HookAction::kNone;
  bool swallow = false;
  friend bool operator==(const KeyDecision&, const KeyDecision&) = default;
};

// Milliseconds since 1970-01-01 UTC by the wall clock; 0 for a clock set before 1970.
using WallClockMs = std::uint64_t (*)();
std::uint64_t system_wall_clock_ms();

// Accepts a press at least 401 ms after the last accepted one (0 elapsed when the clock went
// back) and then stores `now` as the new stamp.
bool debounce_shortcut(std::atomic<std::uint64_t>& stamp, std::uint64_t now_ms);

struct KeyboardState {
  ShortcutSlot overlay;
  ShortcutSlot edit;
  std::atomic<bool>* edit_mode = &overlay_edit_mode();
  WallClockMs clock = &system_wall_clock_ms;
};

// What one key event does: Escape in edit mode first, then the overlay shortcut (always
// swallowed), then the edit shortcut (always passed on). Releases pass through untouched.
KeyDecision classify_key_event(KeyboardState& state, bool key_down, std::uint32_t vk,
                               Modifiers held);

}  // namespace qm::overlay
