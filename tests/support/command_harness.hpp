#pragma once

// Calls commands through a real CommandTable on a real runtime and waits for their answers.

#include "app/command_table.hpp"
#include "app/log.hpp"
#include "app/runtime.hpp"

#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qm::testing_support {

// Records the events a command emits; posts run at once.
class RecordingApp : public app::AppHandle {
 public:
  void emit(std::string_view event, std::string payload_json) override {
    std::lock_guard lock(mutex_);
    events_.emplace_back(std::string(event), std::move(payload_json));
  }
  void post_to_main(std::function<void()> fn) override { fn(); }
  std::vector<std::pair<std::string, std::string>> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> events_;
};

// Captures log lines for the life of the object.
class LogCapture {
 public:
  LogCapture() {
    app::set_log_sink([this](app::LogStream s, std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(s, std::string(line));
    });
  }
  ~LogCapture() { app::set_log_sink({}); }
  std::vector<std::string> lines(app::LogStream stream = app::LogStream::kErr) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [s, l] : lines_) {
      if (s == stream) out.push_back(l);
    }
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<app::LogStream, std::string>> lines_;
};

class CommandHarness {
 public:
  explicit CommandHarness(std::size_t threads = 2)
      : runtime_(threads), table_(runtime_.executor()) {}

  app::Runtime& runtime() { return runtime_; }
  app::CommandTable& table() { return table_; }
  RecordingApp& app() { return app_; }

  // Dispatches and waits; nullopt when the table does not hold the name.
  std::optional<app::Reply> call(const std::string& name, std::string_view payload) {
    auto promise = std::make_shared<std::promise<app::Reply>>();
    auto future = promise->get_future();
    if (!table_.dispatch({name, app::CommandArgs::parse(payload), "main",
                          [promise](app::Reply r) { promise->set_value(std::move(r)); }},
                         app_)) {
      return std::nullopt;
    }
    return future.get();
  }

  // Starts a call and returns its future answer.
  std::future<app::Reply> start(const std::string& name, std::string_view payload) {
    auto promise = std::make_shared<std::promise<app::Reply>>();
    auto future = promise->get_future();
    table_.dispatch({name, app::CommandArgs::parse(payload), "main",
                     [promise](app::Reply r) { promise->set_value(std::move(r)); }},
                    app_);
    return future;
  }

 private:
  app::Runtime runtime_;
  app::CommandTable table_;
  RecordingApp app_;
};

// A fresh folder under the temp directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace qm::testing_support
