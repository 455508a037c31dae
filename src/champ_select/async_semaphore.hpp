#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace qm::champ_select {

class AsyncSemaphore;

// One permit of an AsyncSemaphore, given back when the permit is destroyed (also when the task
// holding it dies with an exception). Move-only.
class SemaphorePermit {
 public:
  SemaphorePermit() = default;
  explicit SemaphorePermit(std::shared_ptr<AsyncSemaphore> semaphore)
      : semaphore_(std::move(semaphore)) {}
  SemaphorePermit(SemaphorePermit&& other) noexcept = default;
  SemaphorePermit& operator=(SemaphorePermit&& other) noexcept;
  SemaphorePermit(const SemaphorePermit&) = delete;
  SemaphorePermit& operator=(const SemaphorePermit&) = delete;
  ~SemaphorePermit();

 private:
  std::shared_ptr<AsyncSemaphore> semaphore_;
};

// A counting semaphore for coroutines on Asio: a task that finds no permit is suspended (its
// worker thread goes on with other work) and resumed, in arrival order, when one is given back.
// Handles are shared pointers, so every task keeps the semaphore alive while it needs it. It is
// never closed, so waiting cannot fail; a waiting task cannot be cancelled.
class AsyncSemaphore : public std::enable_shared_from_this<AsyncSemaphore> {
 public:
  static std::shared_ptr<AsyncSemaphore> create(std::size_t permits);

  boost::asio::awaitable<SemaphorePermit> acquire();

  std::size_t available() const;

 private:
  friend class SemaphorePermit;
  explicit AsyncSemaphore(std::size_t permits) : available_(permits) {}

  // A suspended acquire: the coroutine's executor and what resumes it. (Not Boost 1.81's
  // any_completion_handler: its move assignment recurses without end.)
  using Waiter = std::pair<boost::asio::any_io_executor, std::move_only_function<void()>>;

  boost::asio::awaitable<void> wait_for_turn();
  void wait(Waiter waiter);
  void release();

  mutable std::mutex mutex_;
  std::size_t available_;
  std::deque<Waiter> waiters_;
};

}  // namespace qm::champ_select
