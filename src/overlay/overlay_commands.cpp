/*
 * Makes the overlay callable by command name. Each handler reads its argument if it has one,
 * returns early with the argument's error, and otherwise calls the window or the shortcuts and
 * turns the outcome into a reply. The handlers capture the overlay by reference, so it must
 * outlive every call made through the table.
 */
#include "overlay/overlay_commands.hpp"

namespace qm::overlay {
namespace {

// Success carries no value, so it becomes the text `null`; an error text is passed on unchanged.
app::Reply nothing_or(const std::expected<void, std::string>& done) {
  if (!done) return std::unexpected(done.error());
  return "null";
}

}  // namespace

Overlay& process_overlay() {
  // Only the pointer is static, so exit runs no destructor for the overlay; later calls return the
  // same object.
  static Overlay* const overlay = new Overlay();
  return *overlay;
}

void add_overlay_commands(app::CommandTable& table, Overlay& overlay) {
  table.add_sync("toggle_overlay", [&overlay](const app::CommandArgs&, app::AppHandle& app) {
    return nothing_or(overlay.window.toggle_overlay(app));
  });
  table.add_sync("set_overlay_edit_mode",
                 [&overlay](const app::CommandArgs& args, app::AppHandle& app) -> app::Reply {
                   auto enabled = args.get<bool>("enabled");
                   if (!enabled) return std::unexpected(enabled.error());
                   overlay.window.set_overlay_edit_mode(app, *enabled);
                   return "null";
                 },
                 {"enabled"});
  table.add_sync("register_overlay_shortcut",
                 [&overlay](const app::CommandArgs& args, app::AppHandle& app) -> app::Reply {
                   auto text = args.get<std::string>("shortcutStr");
                   if (!text) return std::unexpected(text.error());
                   // Text that is present but is not a shortcut fails here, with the error from
                   // the registration itself.
                   return nothing_or(overlay.shortcuts.register_overlay_shortcut(app, *text));
                 },
                 {"shortcutStr"});
  table.add_sync("register_overlay_edit_shortcut",
                 [&overlay](const app::CommandArgs& args, app::AppHandle& app) -> app::Reply {
                   auto text = args.get<std::string>("shortcutStr");
                   if (!text) return std::unexpected(text.error());
                   return nothing_or(overlay.shortcuts.register_overlay_edit_shortcut(app, *text));
                 },
                 {"shortcutStr"});
}

}  // namespace qm::overlay
