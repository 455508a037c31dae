#pragma once

#include "shell/app_context.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace qm::shell {

// Operations on the application's windows by label, for command bodies that manage a window
// at run time (the overlay). Main thread only. Each operation may fail with the shell's error
// text, among others for a label that names no window.
class WindowLayer {
 public:
  virtual ~WindowLayer() = default;

  virtual bool has_window(std::string_view label) const = 0;
  // Creates a window and loads its page.
  virtual std::expected<void, std::string> create_window(const WindowConfig& config) = 0;

  virtual std::expected<bool, std::string> is_window_visible(std::string_view label) const = 0;
  virtual std::expected<void, std::string> show_window(std::string_view label) = 0;
  virtual std::expected<void, std::string> hide_window(std::string_view label) = 0;
  virtual std::expected<void, std::string> set_window_always_on_top(std::string_view label,
                                                                    bool on) = 0;
  // Covers the window's monitor (the window manager's maximized state where there is one).
  virtual std::expected<void, std::string> maximize_window(std::string_view label) = 0;
  // While on, the window takes no mouse input: clicks and movement reach what lies below.
  virtual std::expected<void, std::string> set_window_click_through(std::string_view label,
                                                                    bool on) = 0;
};

}  // namespace qm::shell
