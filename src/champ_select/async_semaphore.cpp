#include "champ_select/async_semaphore.hpp"

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <optional>

namespace qm::champ_select {

namespace asio = boost::asio;

SemaphorePermit& SemaphorePermit::operator=(SemaphorePermit&& other) noexcept {
  if (this != &other) {
    if (semaphore_) semaphore_->release();
    semaphore_ = std::move(other.semaphore_);
  }
  return *this;
}

SemaphorePermit::~SemaphorePermit() {
  if (semaphore_) semaphore_->release();
}

std::shared_ptr<AsyncSemaphore> AsyncSemaphore::create(std::size_t permits) {
  return std::shared_ptr<AsyncSemaphore>(new AsyncSemaphore(permits));
}

asio::awaitable<SemaphorePermit> AsyncSemaphore::acquire() {
  co_await wait_for_turn();
  co_return SemaphorePermit(shared_from_this());
}

// Not a coroutine, like Asio's own operations: GCC 12 mishandles the lifetime of a temporary,
// such as an initiation lambda, in a co_await expression.
asio::awaitable<void> AsyncSemaphore::wait_for_turn() {
  return asio::async_initiate<const asio::use_awaitable_t<>&, void()>(
      [self = shared_from_this()](auto handler) {
        const asio::any_io_executor executor = asio::get_associated_executor(handler);
        self->wait({executor, [handler = std::move(handler)]() mutable { std::move(handler)(); }});
      },
      asio::use_awaitable);
}

std::size_t AsyncSemaphore::available() const {
  std::lock_guard lock(mutex_);
  return available_;
}

void AsyncSemaphore::wait(Waiter waiter) {
  {
    std::lock_guard lock(mutex_);
    if (available_ == 0) {
      waiters_.push_back(std::move(waiter));
      return;
    }
    --available_;
  }
  // Resumed through the executor, never inline: the awaiting coroutine is still suspending.
  asio::post(waiter.first, std::move(waiter.second));
}

void AsyncSemaphore::release() {
  std::optional<Waiter> next;
  {
    std::lock_guard lock(mutex_);
    if (waiters_.empty()) {
      ++available_;
      return;
    }
    // The permit passes straight to the oldest waiter, so a newcomer cannot overtake it.
    next.emplace(std::move(waiters_.front()));
    waiters_.pop_front();
  }
  asio::post(next->first, std::move(next->second));
}

}  // namespace qm::champ_select
