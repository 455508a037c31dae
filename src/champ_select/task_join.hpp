#pragma once

// One task per item on the runtime, and a join that waits for all of them and keeps the order
// in which they were started. A task that dies (an exception escapes it) gives no result; the
// others are unaffected.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace qm::champ_select {

// The handle of one started task: its result, once it has ended, can be awaited once.
template <class T>
class TaskHandle {
 public:
  // Nothing when the task died. (Not a coroutine, like Asio's own operations: GCC 12 mishandles
  // the lifetime of a temporary, such as an initiation lambda, in a co_await expression.)
  boost::asio::awaitable<std::optional<T>> result() {
    namespace asio = boost::asio;
    return asio::async_initiate<const asio::use_awaitable_t<>&, void(std::optional<T>)>(
        [state = state_](auto handler) {
          const asio::any_io_executor executor = asio::get_associated_executor(handler);
          state->await(executor, [handler = std::move(handler)](std::optional<T> value) mutable {
            std::move(handler)(std::move(value));
          });
        },
        asio::use_awaitable);
  }

 private:
  template <class U>
  friend TaskHandle<U> spawn_task(const boost::asio::any_io_executor&, boost::asio::awaitable<U>);

  class State {
   public:
    void finish(std::optional<T> value) {
      std::optional<Waiter> pending;
      {
        std::lock_guard lock(mutex_);
        done_ = true;
        result_ = std::move(value);
        if (waiter_) {
          pending.emplace(std::move(*waiter_));
          waiter_.reset();
        }
      }
      if (pending) deliver(std::move(*pending));
    }

    void await(boost::asio::any_io_executor executor,
               std::move_only_function<void(std::optional<T>)> handler) {
      {
        std::lock_guard lock(mutex_);
        if (!done_) {
          waiter_.emplace(std::move(executor), std::move(handler));
          return;
        }
      }
      deliver({std::move(executor), std::move(handler)});
    }

   private:
    // The awaiting coroutine's executor and what resumes it.
    using Waiter =
        std::pair<boost::asio::any_io_executor, std::move_only_function<void(std::optional<T>)>>;

    // Resumes the waiter through its executor, never inline inside finish() or await().
    void deliver(Waiter pending) {
      boost::asio::post(pending.first, [handler = std::move(pending.second),
                                        value = std::move(result_)]() mutable {
        std::move(handler)(std::move(value));
      });
    }

    std::mutex mutex_;
    bool done_ = false;
    std::optional<T> result_;
    std::optional<Waiter> waiter_;
  };

  explicit TaskHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

// Starts `task` on `executor` at once; it runs on whichever worker picks it up.
template <class T>
TaskHandle<T> spawn_task(const boost::asio::any_io_executor& executor,
                         boost::asio::awaitable<T> task) {
  auto state = std::make_shared<typename TaskHandle<T>::State>();
  boost::asio::co_spawn(
      executor,
      [](boost::asio::awaitable<T> body) -> boost::asio::awaitable<std::optional<T>> {
        T value = co_await std::move(body);
        co_return std::optional<T>(std::move(value));
      }(std::move(task)),
      [state](const std::exception_ptr& error, std::optional<T> value) {
        state->finish(error ? std::nullopt : std::move(value));
      });
  return TaskHandle<T>(std::move(state));
}

// Waits for every task and yields the results of those that did not die, in handle order.
template <class T>
boost::asio::awaitable<std::vector<T>> join_in_order(std::vector<TaskHandle<T>> handles) {
  std::vector<T> out;
  out.reserve(handles.size());
  for (auto& handle : handles) {
    auto value = co_await handle.result();
    if (value) out.push_back(std::move(*value));
  }
  co_return out;
}

}  // namespace qm::champ_select
