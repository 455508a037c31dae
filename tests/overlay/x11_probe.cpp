/*
 * Inspects windows and sends fake input over X connections separate from the shell's own, so the
 * answers come from the server and not from toolkit state. Xlib has one error handler for the
 * whole process, so the connections opened here share a handler that swallows their errors and
 * passes the rest on. Checks that expect an error clear last_error, send the request, call XSync
 * and only then read the code. XProbe asks and acts; TargetWindow is a window that receives the
 * input and counts it.
 */
#include "x11_probe.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <functional>
#include <stdexcept>

namespace qm::overlay::test {
namespace {

// The test's own connections race the shell's windows coming and going: a window that is gone
// by the time it is asked about is an answer, not a failure. GDK's handler keeps the others.
XErrorHandler gdk_handler = nullptr;
// Connections whose errors are swallowed, from open_quiet_display to close_quiet_display.
std::vector<Display*> quiet_displays;
// Code of the latest swallowed error. It is not cleared by success, so a check sets it to Success
// first.
int last_error = Success;

int ignore_own_errors(Display* display, XErrorEvent* error) {
  for (Display* own : quiet_displays) {
    if (own == display) {
      last_error = error->error_code;
      return 0;
    }
  }
  return gdk_handler != nullptr ? gdk_handler(display, error) : 0;
}

// The caller owns the connection and must end it with close_quiet_display, which also takes it off
// the list.
Display* open_quiet_display() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("no X display");
  quiet_displays.push_back(display);
  XErrorHandler previous = XSetErrorHandler(&ignore_own_errors);
  // From the second connection on, the previous handler is usually this one. Storing it would make
  // ignore_own_errors call itself without end for a foreign display.
  if (previous != &ignore_own_errors) gdk_handler = previous;
  return display;
}

void close_quiet_display(Display* display) {
  // Brings in errors still on their way while the display is listed; after the erase they would go
  // to GDK's handler.
  XSync(display, False);
  std::erase(quiet_displays, display);
  XCloseDisplay(display);
}

// Gives an empty string both for a window without a name and for one that is gone.
std::string window_title(Display* display, Window window) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(display, window, &name) && name != nullptr) title = name;
  if (name != nullptr) XFree(name);
  return title;
}

}  // namespace

XProbe::XProbe() : display_(open_quiet_display()) {}

XProbe::~XProbe() {
  close_quiet_display(display_);
}

Window XProbe::find_titled(const std::string& title) {
  Window found = 0;
  // Depth first, a parent before its children, because a window manager may have put the titled
  // window inside a frame. It is a std::function so that it can call itself.
  std::function<void(Window)> walk = [&](Window window) {
    if (found != 0) return;
    if (window_title(display_, window) == title) {
      found = window;
      return;
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, window, &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i) walk(children[i]);
      if (children != nullptr) XFree(children);
    }
  };
  walk(DefaultRootWindow(display_));
  return found;
}

XProbe::Facts XProbe::facts(Window window) {
  Facts facts;
  XWindowAttributes attributes{};
  // A missing window leaves every fact at its default, with exists false.
  if (window == 0 || !XGetWindowAttributes(display_, window, &attributes)) return facts;
  facts.exists = true;
  facts.viewable = attributes.map_state == IsViewable;
  facts.override_redirect = attributes.override_redirect;
  facts.depth = attributes.depth;
  facts.width = attributes.width;
  facts.height = attributes.height;
  Window child;
  // The attributes hold a position relative to the parent, so the window's own corner is
  // translated to the root. At (4, 20) inside a borderless frame at (100, 100) it gives (104,
  // 120).
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &facts.x, &facts.y,
                        &child);
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, window, &root, &parent, &children, &count)) {
    facts.on_root = parent == root;
    if (children != nullptr) XFree(children);
  }
  return facts;
}

int XProbe::input_rectangles(Window window) {
  int count = 0, ordering = 0;
  // The count stays 0 when the call fails, so a window that is gone looks like one that takes no
  // input; facts() tells them apart.
  XRectangle* rectangles = XShapeGetRectangles(display_, window, ShapeInput, &count, &ordering);
  if (rectangles != nullptr) XFree(rectangles);
  return count;
}

std::vector<std::string> XProbe::net_wm_state(Window window) {
  std::vector<std::string> names;
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  // Reads at most 64 atoms, as the length is in 32-bit units.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), 0, 64,
                         False, XA_ATOM, &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    // Xlib hands out 32-bit properties as an array of long, the size of Atom, even where long has
    // 64 bits.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(display_, atoms[i]);
      if (name != nullptr) {
        names.emplace_back(name);
        XFree(name);
      }
    }
  }
  if (data != nullptr) XFree(data);
  return names;
}

long XProbe::motif_decorations(Window window) {
  const Atom hints = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  long decorations = -1;
  // Three fields are needed before fields[2] may be read.
  if (XGetWindowProperty(display_, window, hints, 0, 5, False, AnyPropertyType, &type, &format,
                         &count, &remaining, &data) == Success &&
      data != nullptr && count >= 3) {
    const auto* fields = reinterpret_cast<const long*>(data);
    // The field counts only if its flag is set: {2, 0, 0} gives 0, no decorations, while {1, 0, 0}
    // stays at -1.
    if (fields[0] & 2) decorations = fields[2];  // MWM_HINTS_DECORATIONS
  }
  if (data != nullptr) XFree(data);
  return decorations;
}

Window XProbe::focus() {
  Window focused = 0;
  int revert = 0;
  XGetInputFocus(display_, &focused, &revert);
  return focused;
}

void XProbe::chord(std::initializer_list<KeySym> keys) {
  for (KeySym key : keys) {
    // The last argument is a delay in milliseconds, and CurrentTime is 0, so the key goes at once.
    // The XSync after it makes the server handle each key before the next.
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), True, CurrentTime);
    XSync(display_, False);
  }
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *key), False, CurrentTime);
    XSync(display_, False);
  }
}

// Finds out by trying the grab, which fails with BadAccess if another client has it. A grab this
// same probe took with hold_grab does not count as taken, and the ungrab below would end it.
bool XProbe::key_grabbed_elsewhere(KeySym key, unsigned int modifiers) {
  const KeyCode code = XKeysymToKeycode(display_, key);
  const Window root = DefaultRootWindow(display_);
  // With the server held, no grab of the hook can land between ours and its release: the
  // probe never takes a key from the client it is looking at.
  XGrabServer(display_);
  XSync(display_, False);
  last_error = Success;
  XGrabKey(display_, code, modifiers, root, False, GrabModeAsync, GrabModeAsync);
  // Errors arrive later than the call that caused them; without this round trip the test below
  // would read Success.
  XSync(display_, False);
  const bool taken = last_error == BadAccess;
  if (!taken) XUngrabKey(display_, code, modifiers, root);
  XUngrabServer(display_);
  XSync(display_, False);
  return taken;
}

// The grab lasts until the probe's connection closes. A refused grab is swallowed and not
// reported.
void XProbe::hold_grab(KeySym key, unsigned int modifiers) {
  XGrabKey(display_, XKeysymToKeycode(display_, key), modifiers, DefaultRootWindow(display_), False,
           GrabModeAsync, GrabModeAsync);
  XSync(display_, False);
}

bool XProbe::window_manager_running() {
  const Window root = DefaultRootWindow(display_);
  XWindowAttributes attributes{};
  // Keeps this client's root event mask, since XSelectInput replaces the mask instead of adding to
  // it.
  XGetWindowAttributes(display_, root, &attributes);
  // Held server: a window manager starting now cannot find the redirect taken by the probe.
  XGrabServer(display_);
  XSync(display_, False);
  last_error = Success;
  // The server lets one client at a time select this on a window, so BadAccess means a window
  // manager has it.
  XSelectInput(display_, root, SubstructureRedirectMask);
  XSync(display_, False);
  const bool running = last_error == BadAccess;
  XSelectInput(display_, root, attributes.your_event_mask);
  XUngrabServer(display_);
  XSync(display_, False);
  return running;
}

void XProbe::click(int x, int y) {
  // Screen -1 is the one the pointer is on. The pointer moves first, so that the button goes to
  // the window at (x, y).
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

TargetWindow::TargetWindow(int x, int y, int width, int height) : display_(open_quiet_display()) {
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, unsigned(width),
                                unsigned(height), 0, 0, 0xffffff);
  XStoreName(display_, window_, "overlay test target");
  XSizeHints hints{};
  hints.flags = USPosition | USSize;  // placed where asked, also under a window manager
  hints.x = x;
  hints.y = y;
  hints.width = width;
  hints.height = height;
  XSetWMNormalHints(display_, window_, &hints);
  // Selected before mapping, or the MapNotify awaited below could be missed.
  XSelectInput(display_, window_, KeyPressMask | ButtonPressMask | StructureNotifyMask);
  XMapWindow(display_, window_);
  // Blocks until the window is mapped, because focus cannot be set on a window that is not
  // viewable. Only structure events are taken out of the queue; keys and clicks stay for drain().
  for (XEvent event;
       XWindowEvent(display_, window_, StructureNotifyMask, &event), event.type != MapNotify;) {
  }
  take_focus();
}

TargetWindow::~TargetWindow() {
  XDestroyWindow(display_, window_);
  close_quiet_display(display_);
}

void TargetWindow::take_focus() {
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void TargetWindow::drain() {
  // XPending does not wait, so input still on its way is left for a later call. Results add up
  // over calls.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // Index 0 is the unshifted symbol: Shift+A is recorded as XK_a, after the Shift key itself.
    if (event.type == KeyPress) keys_.push_back(XLookupKeysym(&event.xkey, 0));
    if (event.type == ButtonPress) ++clicks_;
  }
}

}  // namespace qm::overlay::test
