#pragma once

namespace qm::shell {

// The window operations a page may ask for its own window. Implemented by the engine's window.
class WindowControl {
 public:
  virtual ~WindowControl() = default;
  virtual bool is_maximized() const = 0;
  virtual void minimize() = 0;
  virtual void maximize() = 0;
  virtual void toggle_maximize() = 0;
  // A close request: ends the application like the window manager's close button.
  virtual void close() = 0;
  // Hands the pointer to the window manager to move the window (a press on the drag region).
  virtual void start_dragging() = 0;
  virtual void set_size(int width, int height) = 0;  // logical pixels
};

}  // namespace qm::shell
