// The setup hook's two background tasks, started in their order on the runtime.
#include "wiring/program.hpp"

#include "command_harness.hpp"
#include "lcu/game_client_finder.hpp"

#include <gtest/gtest.h>
#include <boost/asio/io_context.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::app {
namespace {

// What the tasks did first, in the order it happened.
class Steps {
 public:
  void add(std::string step) {
    std::lock_guard lock(mutex_);
    steps_.push_back(std::move(step));
  }
  std::vector<std::string> all() const {
    std::lock_guard lock(mutex_);
    return steps_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> steps_;
};

// No data folder: the emblem pass ends at its first step, with its line.
class NoDataFolder : public platform::DataFolder {
 public:
  std::expected<std::filesystem::path, std::string> user_data_root() const override {
    return std::unexpected(std::string(platform::unknown_path_text));
  }
};

// The watcher's first step is looking for the client.
class RecordingLocator : public platform::GameClientLocator {
 public:
  explicit RecordingLocator(Steps& steps) : steps_(steps) {}
  std::optional<std::filesystem::path> running_client_executable() const override {
    steps_.add("watcher looks for the client");
    return std::nullopt;
  }
  std::vector<std::filesystem::path> default_lockfile_paths() const override { return {}; }

 private:
  Steps& steps_;
};

TEST(SetupHook, StartsTheEmblemPassFirstThenTheWatcherWithoutWaiting) {
  Steps steps;
  testing_support::LogCapture logs;
  app::set_log_sink([&steps](LogStream, std::string_view line) {
    if (line.starts_with("Error descargando emblemas")) steps.add("emblem pass");
  });
  boost::asio::io_context io;
  Services services{{}, io.get_executor(), nullptr};
  services.data_folder = std::make_shared<NoDataFolder>();
  services.game_client_finder =
      std::make_shared<lcu::GameClientFinder>(std::make_shared<RecordingLocator>(steps));
  testing_support::RecordingApp app;

  setup_app(app, services);
  // The hook only starts them: nothing has run before the runtime does.
  EXPECT_TRUE(steps.all().empty());

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (steps.all().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    io.run_one_for(std::chrono::milliseconds(100));
  }
  io.stop();
  const auto seen = steps.all();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "emblem pass");
  EXPECT_EQ(seen[1], "watcher looks for the client");
}

}  // namespace
}  // namespace qm::app
