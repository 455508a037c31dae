/*
 * Links shortcut registration on the main thread with a keyboard hook that runs on a thread of its
 * own. Registering fills a slot in `state_`, then starts the hook or refreshes it. For a key event
 * the hook's thread classifies it against those slots and posts any resulting window action back
 * to the main thread, while the swallow answer returns directly to the hook.
 */
#include "overlay/overlay_shortcuts.hpp"

#include "app/log.hpp"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace qm::overlay {

OverlayShortcuts::OverlayShortcuts(OverlayWindow& window, HookFactory make_hook)
    : window_(window), make_hook_(std::move(make_hook)) {
  // Points at the window's own flag, so key matching and the window agree on edit mode; this must
  // precede the hook's start.
  state_.edit_mode = &window_.edit_mode();
  // Escape is taken from other applications only while edit mode is on.
  window_.on_edit_mode_stored([this] {
    if (hook_) hook_->refresh();
  });
}

OverlayShortcuts::~OverlayShortcuts() {
  // The callback captures `this`, so it is removed first. The hook is stopped before the join,
  // which waits for `run` to return, and `hook_` stays alive until then because the thread uses
  // it.
  window_.on_edit_mode_stored({});
  if (hook_) hook_->stop();
  if (thread_.joinable()) thread_.join();
}

std::expected<void, std::string> OverlayShortcuts::register_overlay_shortcut(
    app::AppHandle& app, std::string_view text) {
  return register_into(state_.overlay, app, text);
}

std::expected<void, std::string> OverlayShortcuts::register_overlay_edit_shortcut(
    app::AppHandle& app, std::string_view text) {
  return register_into(state_.edit, app, text);
}

std::expected<void, std::string> OverlayShortcuts::register_into(ShortcutSlot& slot,
                                                                 app::AppHandle& app,
                                                                 std::string_view text) {
  const auto parsed = parse_shortcut(text);
  if (!parsed) return std::unexpected("Atajo no válido: " + std::string(text));
  app::AppHandle* none = nullptr;
  // Succeeds only while no handle is stored, so later registrations keep the first. It comes
  // before the slot is filled because `post` drops actions without a handle.
  app_.compare_exchange_strong(none, &app);
  slot.store(*parsed);
  // `exchange` returns the old value: the first registration sees false and starts the thread, the
  // next sees true and refreshes, unless a failed `run` has reset the flag.
  if (!keyboard_hook_started_.exchange(true)) {
    start_keyboard_hook();
  } else if (hook_) {
    hook_->refresh();  // the keys to take from other applications may have changed
  }
  return {};
}

void OverlayShortcuts::start_keyboard_hook() {
  // A thread that could not install its hook has ended, or is about to.
  if (thread_.joinable()) thread_.join();
  // Replacing `hook_` destroys the previous hook, which is why its thread is joined first.
  hook_ = make_hook_(*this);
  try {
    thread_ = std::thread([this, hook = hook_.get()] { run_keyboard_hook(*hook); });
  } catch (const std::system_error& error) {
    app::log_error(std::string("unable to start the keyboard hook thread: ") + error.what());
    // `_Exit` skips the normal exit steps, including flushing of streams, so buffered output is
    // written out beforehand.
    std::fflush(nullptr);
    std::_Exit(101);
  }
}

void OverlayShortcuts::run_keyboard_hook(platform::KeyboardHook& hook) {
  // Not installed: the next successful registration tries again with a new thread.
  if (!hook.run()) keyboard_hook_started_.store(false);
}

void OverlayShortcuts::post(void (OverlayWindow::*action)(app::AppHandle&)) {
  app::AppHandle* app = app_.load();
  if (app == nullptr) return;
  // The lambda carries the window pointer rather than `this`, and tests `alive` when it runs, not
  // when it is queued.
  app->post_to_main([alive = std::weak_ptr<int>(alive_), window = &window_, app, action] {
    if (alive.lock()) (window->*action)(*app);
  });
}

bool OverlayShortcuts::on_key_event(bool key_down, std::uint32_t vk, platform::KeyModifiers held) {
  const KeyDecision decision = classify_key_event(state_, key_down, vk, held);
  switch (decision.action) {
    case HookAction::kLeaveEditMode:
      post(&OverlayWindow::leave_overlay_edit_mode);
      break;
    case HookAction::kToggleOverlay:
      post(&OverlayWindow::toggle_overlay_on_main_thread);
      break;
    case HookAction::kToggleEditMode:
      post_overlay_edit_mode_toggle();
      break;
    case HookAction::kNone:
      break;
  }
  return decision.swallow;
}

std::vector<platform::SwallowedKey> OverlayShortcuts::swallowed_keys() {
  std::vector<platform::SwallowedKey> keys;
  const ShortcutSlot& overlay = state_.overlay;
  if (const std::uint32_t vk = overlay.vk.load(); vk != 0) {
    keys.push_back({.vk = vk,
                    .modifiers = {.ctrl = overlay.ctrl.load(),
                                  .shift = overlay.shift.load(),
                                  .alt = overlay.alt.load(),
                                  .win = overlay.win.load()}});
  }
  // Escape is listed for any modifiers because `classify_key_event` ignores them for it. The edit
  // shortcut is left out, as its presses are passed on.
  if (state_.edit_mode->load()) keys.push_back({.vk = vk::kEscape, .any_modifiers = true});
  return keys;
}

}  // namespace qm::overlay
