/*
 * Lets plain test code drive coroutines: worker threads share one io_context, and run() blocks the
 * calling thread on a future until the coroutine has delivered its result or the limit passes.
 */
#pragma once

// A multi-threaded io_context for tests (the shape of the program's runtime), plus a helper
// that runs one coroutine on it and waits for its result.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>

#include "support/time_scale.hpp"

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qm::net::test {

class TestRuntime {
 public:
  // The guard exists before the workers start; without it io_.run() would find no work and return
  // at once.
  explicit TestRuntime(std::size_t threads = 2) : guard_(io_.get_executor()) {
    for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { io_.run(); });
  }
  ~TestRuntime() {
    // The context isn't stopped, so the joins wait for work still pending.
    guard_.reset();
    for (auto& worker : workers_) worker.join();
  }
  TestRuntime(const TestRuntime&) = delete;
  TestRuntime& operator=(const TestRuntime&) = delete;

  boost::asio::any_io_executor executor() { return io_.get_executor(); }
  boost::asio::io_context& context() { return io_; }

  template <class T>
  T run(boost::asio::awaitable<T> task, std::chrono::seconds limit = std::chrono::seconds(60)) {
    auto future = boost::asio::co_spawn(io_, std::move(task), boost::asio::use_future);
    // A timeout throws but does not cancel the coroutine.
    if (future.wait_for(qm::testing_support::scaled(limit)) != std::future_status::ready) {
      throw std::runtime_error("test coroutine did not finish in time");
    }
    // Rethrows an exception that left the coroutine.
    return future.get();
  }

 private:
  boost::asio::io_context io_;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guard_;
  std::vector<std::thread> workers_;
};

}  // namespace qm::net::test
