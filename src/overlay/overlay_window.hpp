#pragma once

#include "app/app_handle.hpp"
#include "overlay/keyboard_state.hpp"
#include "shell/app_context.hpp"

#include <atomic>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace qm::overlay {

inline constexpr std::string_view overlay_window_label = "overlay";
// Payload true or false: sent to every window when edit mode switches while the overlay exists.
inline constexpr std::string_view edit_mode_event = "overlay:edit-mode";

// The overlay window as it is created: transparent, undecorated, above the other windows,
// without a taskbar entry, maximized and not focused.
shell::WindowConfig overlay_window_config();

// The overlay window and its edit mode. Every operation runs on the main thread and reaches the
// window through the application handle, which is the shell's window layer in the program; a
// handle without windows holds no overlay (creating one then fails).
class OverlayWindow {
 public:
  explicit OverlayWindow(std::atomic<bool>& edit_mode = overlay_edit_mode())
      : edit_mode_(edit_mode) {}

  // Creates the overlay on first use, then hides a visible one and shows a hidden one. Fails
  // with the shell's text when creating, hiding or showing fails.
  std::expected<void, std::string> toggle_overlay(app::AppHandle& app);
  // Stores the flag; with the overlay present, also switches click-through and tells the pages.
  void set_overlay_edit_mode(app::AppHandle& app, bool enabled);

  // The keyboard hook's actions.
  void leave_overlay_edit_mode(app::AppHandle& app) { set_overlay_edit_mode(app, false); }
  void toggle_overlay_edit_mode(app::AppHandle& app);
  void toggle_overlay_on_main_thread(app::AppHandle& app) { (void)toggle_overlay(app); }

  std::atomic<bool>& edit_mode() { return edit_mode_; }
  // Called after every store into the edit-mode flag (the keyboard hook takes Escape only
  // while it is on).
  void on_edit_mode_stored(std::function<void()> listener) { listener_ = std::move(listener); }

 private:
  void store_edit_mode(bool enabled);

  std::atomic<bool>& edit_mode_;
  std::function<void()> listener_;
};

}  // namespace qm::overlay
