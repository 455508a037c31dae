#pragma once

#include "app/app_handle.hpp"
#include "overlay/keyboard_state.hpp"
#include "overlay/overlay_window.hpp"
#include "platform/keyboard_hook.hpp"

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qm::overlay {

// The overlay's two system-wide shortcuts: their registration and the keyboard hook's thread,
// which the first successful registration starts. The hook's actions run on the main thread.
class OverlayShortcuts final : private platform::KeyboardHookClient {
 public:
  using HookFactory =
      std::function<std::unique_ptr<platform::KeyboardHook>(platform::KeyboardHookClient&)>;

  explicit OverlayShortcuts(OverlayWindow& window,
                            HookFactory make_hook = &platform::make_system_keyboard_hook);
  // Stops the hook's thread and waits for it (the program's shortcuts live for the process).
  ~OverlayShortcuts() override;
  OverlayShortcuts(const OverlayShortcuts&) = delete;
  OverlayShortcuts& operator=(const OverlayShortcuts&) = delete;

  // Main thread. Fail with "Atajo no válido: {}" (the text as received) when `text` is not a
  // shortcut; the slot then keeps its values and nothing starts.
  std::expected<void, std::string> register_overlay_shortcut(app::AppHandle& app,
                                                             std::string_view text);
  std::expected<void, std::string> register_overlay_edit_shortcut(app::AppHandle& app,
                                                                  std::string_view text);

  bool keyboard_hook_started() const { return keyboard_hook_started_.load(); }
  app::AppHandle* shortcut_app_handle() const { return app_.load(); }
  const KeyboardState& keyboard_state() const { return state_; }

 private:
  std::expected<void, std::string> register_into(ShortcutSlot& slot, app::AppHandle& app,
                                                 std::string_view text);
  void start_keyboard_hook();
  // Body of the hook's thread.
  void run_keyboard_hook(platform::KeyboardHook& hook);
  // Hands an action to the main thread with the stored handle; nothing while none is stored.
  void post(void (OverlayWindow::*action)(app::AppHandle&));
  void post_overlay_edit_mode_toggle() { post(&OverlayWindow::toggle_overlay_edit_mode); }

  // KeyboardHookClient: the hook's thread.
  bool on_key_event(bool key_down, std::uint32_t vk, platform::KeyModifiers held) override;
  std::vector<platform::SwallowedKey> swallowed_keys() override;

  OverlayWindow& window_;
  HookFactory make_hook_;
  KeyboardState state_;
  std::atomic<bool> keyboard_hook_started_{false};
  std::atomic<app::AppHandle*> app_{nullptr};  // set once, by the first registration
  std::unique_ptr<platform::KeyboardHook> hook_;
  std::thread thread_;
  // Posted actions check it, so none runs after this object is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qm::overlay
