#pragma once

#include <X11/Xlib.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace qm::overlay::test {

// What the tests check of the overlay from outside, on a connection of the test's own: windows,
// their X properties and input shapes, and input sent as if typed or clicked (XTest).
class XProbe {
 public:
  XProbe();
  ~XProbe();
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;

  Display* display() const { return display_; }

  // The first window titled `title` under the root window, or 0.
  Window find_titled(const std::string& title);

  struct Facts {
    bool exists = false;
    bool viewable = false;
    bool override_redirect = false;
    bool on_root = false;  // not reparented into a window manager's frame
    int depth = 0;
    int x = 0, y = 0, width = 0, height = 0;  // on the root window
  };
  Facts facts(Window window);

  // Rectangles of the window's input shape (0: it takes no pointer input anywhere).
  int input_rectangles(Window window);
  // The atoms of _NET_WM_STATE, by name.
  std::vector<std::string> net_wm_state(Window window);
  // The decorations field of _MOTIF_WM_HINTS, -1 when it is not set.
  long motif_decorations(Window window);
  Window focus();

  // Presses the keys in order, then releases them in reverse order.
  void chord(std::initializer_list<KeySym> keys);
  // Whether another client holds a passive grab of `key` with `modifiers` (ours then fails).
  bool key_grabbed_elsewhere(KeySym key, unsigned int modifiers);
  // Takes `key` with `modifiers` for the probe itself, as another program might.
  void hold_grab(KeySym key, unsigned int modifiers);
  void click(int x, int y);
  // Whether a window manager runs (some client redirects the root window's children).
  bool window_manager_running();

 private:
  Display* display_ = nullptr;
  XErrorHandler previous_ = nullptr;
};

// A plain window of the test's own, mapped at (x, y) with the input focus, which records the key
// presses and button presses that reach it.
class TargetWindow {
 public:
  TargetWindow(int x, int y, int width, int height);
  ~TargetWindow();
  TargetWindow(const TargetWindow&) = delete;
  TargetWindow& operator=(const TargetWindow&) = delete;

  Window id() const { return window_; }
  // Reads what arrived so far.
  void drain();
  const std::vector<KeySym>& keys() const { return keys_; }
  int clicks() const { return clicks_; }
  void take_focus();

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  std::vector<KeySym> keys_;
  int clicks_ = 0;
};

}  // namespace qm::overlay::test
