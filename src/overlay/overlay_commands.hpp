#pragma once

#include "app/command_table.hpp"
#include "overlay/overlay_shortcuts.hpp"
#include "overlay/overlay_window.hpp"

namespace qm::overlay {

// The overlay window with its shortcuts. The program has one for the life of the process.
struct Overlay {
  explicit Overlay(std::atomic<bool>& edit_mode = overlay_edit_mode(),
                   OverlayShortcuts::HookFactory make_hook = &platform::make_system_keyboard_hook)
      : window(edit_mode), shortcuts(window, std::move(make_hook)) {}

  OverlayWindow window;
  OverlayShortcuts shortcuts;
};

// The process's overlay: never destroyed, since the hook's thread may use it to the last.
Overlay& process_overlay();

// The sync commands `toggle_overlay`, `set_overlay_edit_mode` (argument `enabled`),
// `register_overlay_shortcut` and `register_overlay_edit_shortcut` (argument `shortcutStr`).
void add_overlay_commands(app::CommandTable& table, Overlay& overlay);

}  // namespace qm::overlay
