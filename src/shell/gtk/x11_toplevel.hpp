#pragma once

#include "shell/gtk/glib_ptr.hpp"

#include <gtk/gtk.h>

namespace qm::shell::gtk {

// Says once per process, on the error stream, that without a compositing manager the
// transparent areas of a window show black. Nothing when one runs.
void warn_once_without_compositor(GdkScreen* screen);

// The window-layer operations of one toplevel window, with what X11 needs beyond GTK:
//  - click-through is an empty input shape. A window manager that frames its windows would
//    take the clicks on the frame beneath it, so a framed window is mapped again once, as an
//    override-redirect window out of the window manager's hands;
//  - where no window manager keeps the window above the others or maximizes it (none runs, it
//    lacks the hint, or the window is override-redirect), that is done here.
class X11Toplevel {
 public:
  explicit X11Toplevel(GtkWindow* window);
  ~X11Toplevel();
  X11Toplevel(const X11Toplevel&) = delete;
  X11Toplevel& operator=(const X11Toplevel&) = delete;

  // Whether the window is meant to be shown (it is briefly unmapped while it leaves its frame).
  bool visible() const { return visible_; }
  void show();
  void hide();
  void set_always_on_top(bool on);
  void maximize();
  void set_click_through(bool on);

 private:
  static gboolean on_map(GtkWidget*, GdkEvent*, gpointer self);
  static GdkFilterReturn on_x_event(GdkXEvent* xevent, GdkEvent*, gpointer self);
  static gboolean on_unframe_deadline(gpointer self);

  bool wm_supports(const char* hint) const;
  bool is_framed() const;
  void leave_frame_if_framed();
  void finish_leaving_frame();
  void raise();
  void cover_monitor();

  GtkWindow* window_;
  bool visible_ = false;
  bool above_ = false;
  bool maximized_ = false;
  bool click_through_ = false;
  bool override_redirect_ = false;
  bool leaving_frame_ = false;
  gulong map_handler_ = 0;
  guint deadline_ = 0;
  guint after_map_ = 0;
  guint after_reparent_ = 0;
  GObjectPtr<GdkWindow> filtered_;  // set while its filter is installed
};

}  // namespace qm::shell::gtk
