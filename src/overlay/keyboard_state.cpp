/*
 * Decides what a key event means for the overlay and whether the key is withheld from other
 * applications. Shortcut slots are filled through `store` and compared by `classify_key_event`,
 * which throttles a match using that slot's own stamp, so one shortcut never delays the other.
 * Nothing is carried out here; the caller acts on the returned decision.
 */
#include "overlay/keyboard_state.hpp"

#include <chrono>

namespace qm::overlay {

std::atomic<bool>& overlay_edit_mode() {
  static std::atomic<bool> flag{false};
  return flag;
}

void ShortcutSlot::store(const ParsedShortcut& s) {
  vk.store(s.vk);
  ctrl.store(s.ctrl);
  shift.store(s.shift);
  alt.store(s.alt);
  win.store(s.win);
}

std::uint64_t system_wall_clock_ms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

bool debounce_shortcut(std::atomic<std::uint64_t>& stamp, std::uint64_t now_ms) {
  const std::uint64_t last = stamp.load();
  // Guards the unsigned subtraction: with `last` 5000 and `now_ms` 4900 it would wrap to a huge
  // value and accept the press.
  const std::uint64_t elapsed = now_ms > last ? now_ms - last : 0;
  if (elapsed < 401) return false;
  stamp.store(now_ms);
  return true;
}

namespace {

// Modifiers must be equal, not merely included: Ctrl+K does not match while Shift is also held.
bool matches(const ShortcutSlot& slot, std::uint32_t vk, const Modifiers& held) {
  const std::uint32_t code = slot.vk.load();
  return code != 0 && code == vk && slot.ctrl.load() == held.ctrl &&
         slot.shift.load() == held.shift && slot.alt.load() == held.alt &&
         slot.win.load() == held.win;
}

}  // namespace

KeyDecision classify_key_event(KeyboardState& state, bool key_down, std::uint32_t vk,
                               Modifiers held) {
  if (!key_down) return {};
  if (vk == vk::kEscape && state.edit_mode->load()) return {HookAction::kLeaveEditMode, true};
  if (matches(state.overlay, vk, held)) {
    // A throttled press is still swallowed, so rapid repeats don't leak to the focused
    // application.
    const bool accepted = debounce_shortcut(state.overlay.last_press, state.clock());
    return {accepted ? HookAction::kToggleOverlay : HookAction::kNone, true};
  }
  if (matches(state.edit, vk, held)) {
    const bool accepted = debounce_shortcut(state.edit.last_press, state.clock());
    return {accepted ? HookAction::kToggleEditMode : HookAction::kNone, false};
  }
  return {};
}

}  // namespace qm::overlay
