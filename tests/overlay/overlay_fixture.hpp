#pragma once

#include "app/log.hpp"
#include "overlay/overlay_commands.hpp"
#include "shell_fixture.hpp"
#include "x11_probe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qm::overlay::test {

inline constexpr const char* kOverlayTitle = "Quillmere - In-Game Overlay";

// Every error-stream line of the run: the compositing warning is said once per process.
class ErrorLines {
 public:
  static ErrorLines& instance() {
    static ErrorLines lines;
    return lines;
  }
  void add(std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  }
  int count_containing(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return int(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The real GTK shell with the test pages, and an overlay of its own (its own edit-mode flag and
// keyboard hook) whose commands join the fixture's table.
class OverlayFixture : public shell::test::ShellFixture {
 protected:
  void SetUp() override {
    app::set_log_sink(
        [](app::LogStream, std::string_view line) { ErrorLines::instance().add(line); });
    ShellFixture::SetUp();
    overlay_ = std::make_unique<Overlay>(edit_mode_);
    add_overlay_commands(*commands_, *overlay_);
    probe_ = std::make_unique<XProbe>();
  }

  void TearDown() override {
    overlay_.reset();
    probe_.reset();
    ShellFixture::TearDown();
    app::set_log_sink({});
  }

  // Calls a command of the table as a page of the main window would; the overlay's commands are
  // sync, so the answer is there at once.
  app::Reply call(const std::string& name, nlohmann::json args = nlohmann::json::object()) {
    std::optional<app::Reply> reply;
    app::CommandCall command{name, app::CommandArgs::from_object(std::move(args)), "main",
                             [&](app::Reply answer) { reply = std::move(answer); }};
    EXPECT_TRUE(commands_->dispatch(std::move(command), *shell_)) << name;
    EXPECT_TRUE(reply.has_value()) << name;
    return reply.value_or(std::unexpected(std::string("no answer")));
  }

  // The overlay's X window once it exists (0 after the timeout).
  Window overlay_x_window(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    Window found = 0;
    shell::gtk::pump_until([&] { return (found = probe_->find_titled(kOverlayTitle)) != 0; },
                           qm::testing_support::scaled(timeout));
    return found;
  }

  // Pumps the loop until the window's facts satisfy `wanted`.
  bool wait_for_facts(Window window, const std::function<bool(const XProbe::Facts&)>& wanted,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return shell::gtk::pump_until([&] { return wanted(probe_->facts(window)); },
                                  qm::testing_support::scaled(timeout));
  }

  bool wait_for_input_rectangles(Window window, int count,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return shell::gtk::pump_until([&] { return probe_->input_rectangles(window) == count; },
                                  qm::testing_support::scaled(timeout));
  }

  // Waits for a page's report to read exactly `value`.
  bool wait_for_report(const std::string& key, const std::string& value,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return shell::gtk::pump_until(
        [&] {
          auto found = reports_.find(key);
          return found != reports_.end() && found->second == value;
        },
        qm::testing_support::scaled(timeout));
  }

  std::atomic<bool> edit_mode_{false};
  std::unique_ptr<Overlay> overlay_;
  std::unique_ptr<XProbe> probe_;
};

}  // namespace qm::overlay::test
