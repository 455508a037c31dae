/*
 * Finds the windows of another process on the X display and asks them to close, as a window
 * manager would. Each public call opens its own display connection, walks the window tree from the
 * root and closes the connection again, so no state is kept between calls. Counting and closing
 * share the same search and so agree on which windows matter. Without a display the calls answer
 * -1, which differs from 0 for no window found.
 */
#include "x11_windows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>
#include <string_view>
#include <vector>

namespace qm::shell::test {
namespace {

bool window_pid_is(Display* display, Window window, pid_t pid) {
  // True means the atom is looked up but not created; None then says that no client has ever used
  // this property, so no window can match.
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  if (pid_atom == None) return false;
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  bool match = false;
  // Asks for a single item. A missing property, or one of another type, still returns Success but
  // with a count of 0, hence the check of count.
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &remaining, &data) == Success &&
      data != nullptr && count == 1) {
    // Xlib hands out 32-bit properties as an array of long, even where long has 64 bits, so the
    // value is read as unsigned long and then narrowed.
    match = pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
  }
  if (data != nullptr) XFree(data);
  return match;
}

bool accepts_close(Display* display, Window window) {
  Atom* protocols = nullptr;
  int count = 0;
  bool accepts = false;
  if (XGetWMProtocols(display, window, &protocols, &count)) {
    const Atom wanted = XInternAtom(display, "WM_DELETE_WINDOW", False);
    for (int i = 0; i < count; ++i) accepts = accepts || protocols[i] == wanted;
    XFree(protocols);
  }
  return accepts;
}

// Walks the whole tree and not only the root's children, because a window manager may put a
// top-level window inside a frame window of its own.
std::vector<Window> closable_windows(Display* display, pid_t pid) {
  std::vector<Window> found;
  std::function<void(Window)> walk = [&](Window window) {
    XWindowAttributes attributes{};
    // GTK also keeps an unmapped leader window with the same marks: only shown windows count.
    if (window_pid_is(display, window, pid) && accepts_close(display, window) &&
        XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
      found.push_back(window);
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i) walk(children[i]);
      if (children != nullptr) XFree(children);
    }
  };
  walk(DefaultRootWindow(display));
  return found;
}

}  // namespace

int count_closable_windows(pid_t pid) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return -1;
  const int count = int(closable_windows(display, pid).size());
  XCloseDisplay(display);
  return count;
}

namespace {

bool titled(Display* display, Window window, std::string_view title) {
  char* name = nullptr;
  // The title must match exactly, and a window without a name never matches.
  const bool match = XFetchName(display, window, &name) != 0 && name != nullptr && name == title;
  if (name != nullptr) XFree(name);
  return match;
}

// Returns the number of windows a request was sent to. It does not wait for them to close, so a
// caller has to watch the process for that.
int send_close_requests(pid_t pid, const std::function<bool(Display*, Window)>& chosen) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return -1;
  auto windows = closable_windows(display, pid);
  std::erase_if(windows, [&](Window window) { return !chosen(display, window); });
  for (Window window : windows) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
  }
  XFlush(display);
  XCloseDisplay(display);
  return int(windows.size());
}

}  // namespace

int send_close_request(pid_t pid) {
  return send_close_requests(pid, [](Display*, Window) { return true; });
}

int send_close_request(pid_t pid, std::string_view title) {
  return send_close_requests(
      pid, [title](Display* display, Window window) { return titled(display, window, title); });
}

}  // namespace qm::shell::test
