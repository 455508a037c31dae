// The GTK shell as a window layer: run-time operations on its windows by label.
#include "shell/gtk/gtk_shell_impl.hpp"
#include "shell/gtk/web_window.hpp"

namespace qm::shell::gtk {
namespace {

// Runs `operation` on the window's toplevel, or fails for a label that names no window.
template <class Operation>
auto on_toplevel(std::expected<WebWindow*, std::string> window, Operation operation)
    -> std::expected<decltype(operation(std::declval<X11Toplevel&>())), std::string> {
  // The lookup's error is passed on unchanged and the operation does not run.
  if (!window) return std::unexpected(window.error());
  return operation((*window)->toplevel());
}

// Separate from the helper above because a void result cannot be returned as an expected value:
// the operation runs first, then an empty success is returned.
template <class Operation>
std::expected<void, std::string> on_toplevel_void(std::expected<WebWindow*, std::string> window,
                                                  Operation operation) {
  if (!window) return std::unexpected(window.error());
  operation((*window)->toplevel());
  return {};
}

}  // namespace

// The operations below all start here, so an unknown label gives each the same error text.
std::expected<WebWindow*, std::string> GtkShell::window_labelled(std::string_view label) const {
  const auto found = windows_.find(label);
  if (found == windows_.end()) {
    return std::unexpected("window `" + std::string(label) + "` not found");
  }
  return found->second.get();
}

// False means the window exists but is not visible; an unknown label is an error instead.
std::expected<bool, std::string> GtkShell::is_window_visible(std::string_view label) const {
  return on_toplevel(window_labelled(label), [](X11Toplevel& t) { return t.visible(); });
}

// Success here, as in the other void operations, says that the window was found and the call was
// made, not that the screen has already changed.
std::expected<void, std::string> GtkShell::show_window(std::string_view label) {
  return on_toplevel_void(window_labelled(label), [](X11Toplevel& t) { t.show(); });
}

std::expected<void, std::string> GtkShell::hide_window(std::string_view label) {
  return on_toplevel_void(window_labelled(label), [](X11Toplevel& t) { t.hide(); });
}

std::expected<void, std::string> GtkShell::set_window_always_on_top(std::string_view label,
                                                                    bool on) {
  // The flag is captured by value, and the lambda runs before this call returns, so nothing is
  // left queued.
  return on_toplevel_void(window_labelled(label),
                          [on](X11Toplevel& t) { t.set_always_on_top(on); });
}

std::expected<void, std::string> GtkShell::maximize_window(std::string_view label) {
  return on_toplevel_void(window_labelled(label), [](X11Toplevel& t) { t.maximize(); });
}

std::expected<void, std::string> GtkShell::set_window_click_through(std::string_view label,
                                                                    bool on) {
  return on_toplevel_void(window_labelled(label),
                          [on](X11Toplevel& t) { t.set_click_through(on); });
}

}  // namespace qm::shell::gtk
