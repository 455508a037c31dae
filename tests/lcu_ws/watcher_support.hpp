#pragma once

// What the watcher's tests share: a recording application handle that can be waited on, a
// locator that finds the simulated client's lockfile in a test folder, and a retry clock that
// the test steps by hand.

#include "app/app_handle.hpp"
#include "lcu_ws/event_socket_loop.hpp"
#include "platform/game_client_locator.hpp"
#include "support/time_scale.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qm::lcu_ws::testing {

// Generous bound on every wait of a test, stretched by the time scale: reached only when the
// code under test hangs.
inline const std::chrono::milliseconds kHang =
    qm::testing_support::scaled(std::chrono::seconds{60});

using Event = std::pair<std::string, std::string>;  // name, payload JSON

class EventRecorder : public app::AppHandle {
 public:
  void emit(std::string_view event, std::string payload_json) override;
  void post_to_main(std::function<void()> fn) override { fn(); }

  std::vector<Event> events() const;
  std::size_t count(std::string_view event, std::string_view payload) const;
  // Waits until `event` with `payload` has been emitted `times` times in all.
  bool wait_for(std::string_view event, std::string_view payload, std::size_t times = 1) const;
  // Waits until at least `size` events have been emitted.
  bool wait_for_size(std::size_t size) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Event> events_;
};

// The client "runs" from `folder`: the process query names `folder`/LeagueClient.exe, so its
// lockfile is `folder`/lockfile; there are no install paths to fall back on.
class FolderLocator : public platform::GameClientLocator {
 public:
  explicit FolderLocator(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::optional<std::filesystem::path> running_client_executable() const override {
    return folder_ / "LeagueClient.exe";
  }
  std::vector<std::filesystem::path> default_lockfile_paths() const override { return {}; }

 private:
  std::filesystem::path folder_;
};

// The watcher's retry clock, stepped by the test: every wait is recorded and then held until
// the test releases it.
class SteppedPause {
 public:
  explicit SteppedPause(const boost::asio::any_io_executor& executor);

  RetryPause pause();
  // Waits until the watcher has asked for `count` waits in all.
  bool wait_for_waits(std::size_t count) const;
  std::vector<std::chrono::steady_clock::duration> waits() const;
  // Ends the oldest wait still held (or the next one, when none is held yet).
  void release();

 private:
  using Gate = boost::asio::experimental::concurrent_channel<void(boost::system::error_code)>;
  Gate gate_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::chrono::steady_clock::duration> waits_;
};

// A loopback port on which nothing listens (bound once, then released).
std::uint16_t closed_port();

}  // namespace qm::lcu_ws::testing
