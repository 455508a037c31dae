// The semaphore and the ordered join, on a one-thread io_context so that every interleaving is
// the order in which work was posted.
#include "champ_select/async_semaphore.hpp"
#include "champ_select/task_join.hpp"

#include <gtest/gtest.h>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <stdexcept>

namespace qm::champ_select {
namespace {

namespace asio = boost::asio;

TEST(AsyncSemaphore, HoldsBackTasksBeyondItsPermitsAndHandsPermitsOnInArrivalOrder) {
  asio::io_context io;
  auto permits = AsyncSemaphore::create(4);
  // The expiry is the latest time there is, so this timer ends a wait only when it is cancelled
  // and serves as a gate the test opens by hand.
  asio::steady_timer gate(io, asio::steady_timer::time_point::max());
  bool open = false;
  int in_use = 0;
  int peak = 0;
  std::vector<int> granted;
  for (int i = 0; i < 12; ++i) {
    asio::co_spawn(
        io,
        [&, i]() -> asio::awaitable<void> {
          // The permit is a named local so that it is held to the end of the coroutine body; a
          // discarded result would give it back at once.
          const SemaphorePermit permit = co_await permits->acquire();
          granted.push_back(i);
          peak = std::max(peak, ++in_use);
          // Tasks 4 to 11 get their permits after the gate was cancelled, so without the check of
          // `open` they would wait on the timer again and run() would not return. as_tuple makes
          // the cancellation a result instead of an exception, so the task still reaches the
          // decrement.
          if (!open) co_await gate.async_wait(asio::as_tuple(asio::use_awaitable));
          --in_use;
        },
        asio::detached);
  }
  // poll() runs what is ready and returns; run() would block here on the timer that never expires.
  io.poll();
  // Four tasks hold permits at the gate; the other eight wait without a thread of their own.
  EXPECT_EQ(in_use, 4);
  EXPECT_EQ(permits->available(), 0u);
  EXPECT_EQ(granted, (std::vector<int>{0, 1, 2, 3}));

  open = true;
  gate.cancel();
  io.run();
  EXPECT_EQ(peak, 4);
  EXPECT_EQ(in_use, 0);
  EXPECT_EQ(permits->available(), 4u);
  EXPECT_EQ(granted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(AsyncSemaphore, ATaskThatDiesGivesItsPermitBack) {
  asio::io_context io;
  auto permits = AsyncSemaphore::create(1);
  bool second_ran = false;
  asio::co_spawn(
      io,
      [&]() -> asio::awaitable<void> {
        const SemaphorePermit permit = co_await permits->acquire();
        // Unwinding destroys the permit on the way out. With a single permit in total, the second
        // task can run only if that hands it back.
        throw std::runtime_error("dies holding the permit");
      },
      [](std::exception_ptr) {});
  asio::co_spawn(
      io,
      [&]() -> asio::awaitable<void> {
        const SemaphorePermit permit = co_await permits->acquire();
        second_ran = true;
      },
      asio::detached);
  io.run();
  EXPECT_TRUE(second_ran);
  EXPECT_EQ(permits->available(), 1u);
}

TEST(JoinInOrder, KeepsStartOrderAndLeavesOutTasksThatDied) {
  asio::io_context io;
  std::vector<int> finished;
  std::vector<TaskHandle<int>> handles;
  for (int i = 0; i < 6; ++i) {
    // Later tasks yield fewer times, so they finish first.
    handles.push_back(
        spawn_task(io.get_executor(), [](int n, std::vector<int>& done) -> asio::awaitable<int> {
          // Task n posts 6 - n times: task 5 once, task 0 six times. The values come in as
          // parameters, which the coroutine frame keeps, because the lambda object itself is gone
          // by the time the body resumes.
          for (int k = n; k < 6; ++k) co_await asio::post(asio::use_awaitable);
          done.push_back(n);
          // The throw comes after the push, so 3 is in `finished` while its 30 is missing from
          // `joined`.
          if (n == 3) throw std::runtime_error("task 3 dies");
          co_return n * 10;
        }(i, finished)));
  }
  std::vector<int> joined;
  asio::co_spawn(
      io, [&]() -> asio::awaitable<void> { joined = co_await join_in_order(std::move(handles)); },
      asio::detached);
  io.run();
  EXPECT_EQ(finished, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(joined, (std::vector<int>{0, 10, 20, 40, 50}));
}

TEST(JoinInOrder, AResultThatIsReadyBeforeTheJoinIsKept) {
  asio::io_context io;
  auto handle =
      spawn_task(io.get_executor(), []() -> asio::awaitable<std::string> { co_return "done"; }());
  io.run();  // the task ends before anyone waits for it
  // run() leaves the context stopped once it is out of work, and a second run() would return at
  // once without this.
  io.restart();
  std::vector<TaskHandle<std::string>> handles{handle};
  std::vector<std::string> joined;
  asio::co_spawn(
      io, [&]() -> asio::awaitable<void> { joined = co_await join_in_order(std::move(handles)); },
      asio::detached);
  io.run();
  EXPECT_EQ(joined, std::vector<std::string>{"done"});
}

}  // namespace
}  // namespace qm::champ_select
