/*
 * Applies show, hide, above, maximize and click-through to one GTK toplevel, through the window
 * manager where it helps and by hand where it does not. Turning click-through on can start a
 * sequence: a framed window is hidden, an X event filter waits for its return to the root window,
 * and finish_leaving_frame makes it override-redirect and shows it again. The wanted state is kept
 * in flags, so calls made meanwhile still count at the end. Timers, idle calls and handlers carry
 * a raw pointer to the object, which is why the destructor removes them.
 */
#include "shell/gtk/x11_toplevel.hpp"

#include "app/log.hpp"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <atomic>

namespace qm::shell::gtk {

void warn_once_without_compositor(GdkScreen* screen) {
  static std::atomic<bool> warned{false};
  // The flag is exchanged only when no compositor runs, so a composited call does not use up the
  // one warning.
  if (gdk_screen_is_composited(screen) || warned.exchange(true)) return;
  app::log_error(
      "[overlay] no compositing manager is running: the overlay's transparent areas show black");
}

X11Toplevel::X11Toplevel(GtkWindow* window)
    : window_(window), visible_(gtk_widget_get_visible(GTK_WIDGET(window))) {}

// Needs the GtkWindow alive. An id of 0 means nothing is pending; each callback clears its own id
// when it runs, so no finished source is removed twice.
X11Toplevel::~X11Toplevel() {
  for (guint source : {deadline_, after_map_, after_reparent_}) {
    if (source != 0) g_source_remove(source);
  }
  if (filtered_) gdk_window_remove_filter(filtered_.get(), &on_x_event, this);
  if (map_handler_ != 0) g_signal_handler_disconnect(window_, map_handler_);
}

// False on a screen that is not X11 too, which sends callers to their manual fallback. The hint
// must be a string literal, since GDK keeps the pointer instead of copying the text.
bool X11Toplevel::wm_supports(const char* hint) const {
  GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window_));
  return GDK_IS_X11_SCREEN(screen) &&
         gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string(hint));
}

void X11Toplevel::show() {
  visible_ = true;
  if (leaving_frame_) return;  // shown once it is out of the frame
  gtk_widget_show(GTK_WIDGET(window_));
  // No window manager acts on an override-redirect window, so its size and stacking are applied
  // again at each show.
  if (override_redirect_) {
    if (maximized_) cover_monitor();
    if (above_) raise();
  }
}

void X11Toplevel::hide() {
  visible_ = false;
  // While leaving the frame the widget is already hidden; the cleared flag keeps
  // finish_leaving_frame from showing it.
  if (!leaving_frame_) gtk_widget_hide(GTK_WIDGET(window_));
}

void X11Toplevel::set_always_on_top(bool on) {
  above_ = on;
  gtk_window_set_keep_above(window_, on);
  // This fallback raises the window once, at the time of the call.
  if (on && (override_redirect_ || !wm_supports("_NET_WM_STATE_ABOVE"))) raise();
}

void X11Toplevel::maximize() {
  maximized_ = true;
  gtk_window_maximize(window_);
  if (override_redirect_ || !wm_supports("_NET_WM_STATE_MAXIMIZED_VERT")) cover_monitor();
}

void X11Toplevel::set_click_through(bool on) {
  click_through_ = on;
  GtkWidget* widget = GTK_WIDGET(window_);
  // With an empty region no point of the window takes input, so clicks reach what lies beneath. A
  // null region restores the default shape.
  if (on) {
    cairo_region_t* nothing = cairo_region_create();
    gtk_widget_input_shape_combine_region(widget, nothing);
    cairo_region_destroy(nothing);
  } else {
    gtk_widget_input_shape_combine_region(widget, nullptr);
  }
  if (!on || override_redirect_) return;
  // Whether a window manager framed the window is known once it is mapped.
  if (map_handler_ == 0) {
    map_handler_ = g_signal_connect(widget, "map-event", G_CALLBACK(&on_map), this);
  }
  // A window that is already mapped sends no new map event, so it is checked right away.
  if (gtk_widget_get_mapped(widget)) leave_frame_if_framed();
}

gboolean X11Toplevel::on_map(GtkWidget*, GdkEvent*, gpointer self) {
  // Not from inside the map handling: the window may be withdrawn again.
  auto* toplevel = static_cast<X11Toplevel*>(self);
  // Several map events before the idle call runs lead to a single check.
  if (toplevel->after_map_ == 0) {
    toplevel->after_map_ = g_idle_add(
        [](gpointer data) -> gboolean {
          auto* t = static_cast<X11Toplevel*>(data);
          t->after_map_ = 0;
          t->leave_frame_if_framed();
          return G_SOURCE_REMOVE;
        },
        self);
  }
  return FALSE;
}

// A framing window manager makes the window a child of its frame, so a parent other than the root
// means framed. A window not yet realized, or a failed query, counts as unframed and is left as it
// is.
bool X11Toplevel::is_framed() const {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return false;
  Display* display = GDK_WINDOW_XDISPLAY(window);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, GDK_WINDOW_XID(window), &root, &parent, &children, &count)) {
    return false;
  }
  if (children != nullptr) XFree(children);
  return parent != root;
}

void X11Toplevel::leave_frame_if_framed() {
  if (!click_through_ || override_redirect_ || leaving_frame_ || !is_framed()) return;
  // Withdrawn, the window goes back to the root window; it is mapped again from there.
  leaving_frame_ = true;
  // The flag, filter and deadline are set before the hide that triggers the reparenting, so its
  // event cannot be missed. The extra reference keeps the GdkWindow valid until the filter is
  // removed.
  filtered_ = add_ref(gtk_widget_get_window(GTK_WIDGET(window_)));
  gdk_window_add_filter(filtered_.get(), &on_x_event, this);
  // Without this limit of 1000 ms, a window manager that never hands the window back would leave
  // it hidden.
  deadline_ = g_timeout_add(1000, &on_unframe_deadline, this);
  gtk_widget_hide(GTK_WIDGET(window_));
}

GdkFilterReturn X11Toplevel::on_x_event(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* toplevel = static_cast<X11Toplevel*>(self);
  const auto* event = static_cast<const XEvent*>(xevent);
  if (event->type == ReparentNotify && toplevel->filtered_ &&
      event->xreparent.window == GDK_WINDOW_XID(toplevel->filtered_.get()) &&
      event->xreparent.parent == GDK_ROOT_WINDOW()) {
    // Not from inside GDK's event handling: the rest runs from the main loop.
    if (toplevel->after_reparent_ == 0) {
      toplevel->after_reparent_ = g_idle_add(
          [](gpointer data) -> gboolean {
            auto* t = static_cast<X11Toplevel*>(data);
            t->after_reparent_ = 0;
            t->finish_leaving_frame();
            return G_SOURCE_REMOVE;
          },
          self);
    }
  }
  // The filter only watches; GDK still processes the event.
  return GDK_FILTER_CONTINUE;
}

gboolean X11Toplevel::on_unframe_deadline(gpointer self) {
  auto* toplevel = static_cast<X11Toplevel*>(self);
  // Cleared first, so that finish_leaving_frame does not remove the source that is now running.
  toplevel->deadline_ = 0;
  toplevel->finish_leaving_frame();
  return G_SOURCE_REMOVE;
}

// Whichever comes first, reparenting or deadline, ends the wait and cancels the other: a return
// after 40 ms removes the timer with 960 ms left.
void X11Toplevel::finish_leaving_frame() {
  if (!leaving_frame_) return;
  leaving_frame_ = false;
  if (deadline_ != 0) g_source_remove(deadline_);
  deadline_ = 0;
  if (after_reparent_ != 0) g_source_remove(after_reparent_);
  after_reparent_ = 0;
  gdk_window_remove_filter(filtered_.get(), &on_x_event, this);
  // Set while the window is unmapped, because a window manager looks at this attribute when the
  // window is mapped.
  gdk_window_set_override_redirect(filtered_.get(), TRUE);
  filtered_.reset();
  override_redirect_ = true;
  // Both flags must be updated by now: show returns early while leaving_frame_ is set, and covers
  // or raises only with override_redirect_.
  if (visible_) show();
}

void X11Toplevel::raise() {
  if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_))) gdk_window_raise(window);
}

// Takes the monitor the window is on, or the primary one before it is realized, then the first
// one; with none it does nothing. It uses the full geometry: a 2560 by 1440 monitor at 1920,0 puts
// the window at 1920,0 in that size.
void X11Toplevel::cover_monitor() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkMonitor* monitor = window != nullptr ? gdk_display_get_monitor_at_window(display, window)
                                          : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  gtk_window_move(window_, area.x, area.y);
  gtk_window_resize(window_, area.width, area.height);
}

}  // namespace qm::shell::gtk
