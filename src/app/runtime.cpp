#include "app/runtime.hpp"

#include <algorithm>

namespace qm::app {

Runtime::Runtime(std::size_t threads)
    : guard_(std::make_unique<
             boost::asio::executor_work_guard<boost::asio::io_context::executor_type>>(
          io_.get_executor())) {
  if (threads == 0) threads = std::max(2u, std::thread::hardware_concurrency());
  workers_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { io_.run(); });
}

Runtime::~Runtime() {
  guard_.reset();
  io_.stop();
  for (auto& t : workers_) t.join();
}

Runtime& Runtime::shared() {
  // Leaked on purpose: background tasks run for the life of the process and end with it.
  static Runtime* runtime = new Runtime();
  return *runtime;
}

}  // namespace qm::app
