#pragma once

#include <boost/asio/io_context.hpp>

#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace qm::app {

// The multi-threaded async runtime: one io_context run by a fixed set of worker threads.
// Every command that does network work, and every background task, runs here.
class Runtime {
 public:
  explicit Runtime(std::size_t threads = 0);  // 0: one per core, at least two
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  boost::asio::io_context::executor_type executor() { return io_.get_executor(); }
  boost::asio::io_context& context() { return io_; }

  // The process-wide runtime, created on first use and never destroyed.
  static Runtime& shared();

 private:
  boost::asio::io_context io_;
  std::unique_ptr<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guard_;
  std::vector<std::thread> workers_;
};

}  // namespace qm::app
