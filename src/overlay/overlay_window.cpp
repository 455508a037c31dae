/*
 * Creates, shows and hides one overlay window and switches its edit mode, in which the window
 * takes mouse input instead of letting clicks pass through. The flag is an atomic held by
 * reference, and each store here goes through store_edit_mode so that the listener hears of it.
 * Click-through is then set to the opposite of the flag, and the pages are told by an event.
 */
#include "overlay/overlay_window.hpp"

#include "shell/window_layer.hpp"

namespace qm::overlay {
namespace {

const std::string label(overlay_window_label);

// The program's application handle is the shell, which is also its window layer.
shell::WindowLayer* windows_of(app::AppHandle& app) {
  return dynamic_cast<shell::WindowLayer*>(&app);
}

void emit_edit_mode(app::AppHandle& app, bool enabled) {
  app.emit(edit_mode_event, enabled ? "true" : "false");
}

}  // namespace

shell::WindowConfig overlay_window_config() {
  return {.label = label,
          .page = "overlay.html",
          .title = "Quillmere - In-Game Overlay",
          .width = 1280,
          .height = 800,
          .decorations = false,
          .visible = true,
          .resizable = true,
          .focused = false,
          .transparent = true,
          .always_on_top = true,
          .skip_taskbar = true,
          .maximized = true};
}

// The listener runs after the store, so it reads the new value when it loads the flag.
void OverlayWindow::store_edit_mode(bool enabled) {
  edit_mode_.store(enabled);
  if (listener_) listener_();
}

std::expected<void, std::string> OverlayWindow::toggle_overlay(app::AppHandle& app) {
  shell::WindowLayer* windows = windows_of(app);
  if (windows == nullptr) return std::unexpected(std::string("the application has no windows"));

  if (!windows->has_window(label)) {
    if (auto created = windows->create_window(overlay_window_config()); !created) {
      return std::unexpected(created.error());
    }
    // Best effort from here on; the flag is left as it is and no event is sent.
    (void)windows->set_window_always_on_top(label, true);
    (void)windows->maximize_window(label);
    (void)windows->set_window_click_through(label, true);
    return {};
  }

  // A failed query counts as hidden.
  if (windows->is_window_visible(label).value_or(false)) {
    // Hiding leaves the edit-mode flag alone; the next show resets it.
    if (auto hidden = windows->hide_window(label); !hidden) return std::unexpected(hidden.error());
    return {};
  }
  if (auto shown = windows->show_window(label); !shown) return std::unexpected(shown.error());
  (void)windows->set_window_always_on_top(label, true);
  (void)windows->maximize_window(label);
  // An overlay hidden while in edit mode comes back with the mode off and clicks passing through.
  store_edit_mode(false);
  (void)windows->set_window_click_through(label, true);
  emit_edit_mode(app, false);
  return {};
}

void OverlayWindow::set_overlay_edit_mode(app::AppHandle& app, bool enabled) {
  // Stored before the window check, so the flag changes and the listener runs even when there is
  // no overlay to update.
  store_edit_mode(enabled);
  shell::WindowLayer* windows = windows_of(app);
  if (windows == nullptr || !windows->has_window(label)) return;
  (void)windows->set_window_click_through(label, !enabled);
  emit_edit_mode(app, enabled);
}

void OverlayWindow::toggle_overlay_edit_mode(app::AppHandle& app) {
  shell::WindowLayer* windows = windows_of(app);
  if (windows == nullptr || !windows->has_window(label)) return;
  // A hidden overlay, or one whose visibility query fails, keeps its mode.
  if (!windows->is_window_visible(label).value_or(false)) return;
  set_overlay_edit_mode(app, !edit_mode_.load());
}

}  // namespace qm::overlay
