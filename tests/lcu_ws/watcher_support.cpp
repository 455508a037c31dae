/*
 * Gives tests a thread-safe record of emitted events and a pause that they end by hand. Both
 * classes follow one pattern: the code under test appends to a vector under the mutex and
 * notifies, while the test waits on the condition variable until the vector satisfies it or kHang
 * has passed. A pause then also suspends on a channel, which release() feeds.
 */
#include "watcher_support.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>

namespace qm::lcu_ws::testing {

void EventRecorder::emit(std::string_view event, std::string payload_json) {
  {
    std::lock_guard lock(mutex_);
    events_.emplace_back(std::string(event), std::move(payload_json));
  }
  changed_.notify_all();
}

std::vector<Event> EventRecorder::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::size_t EventRecorder::count(std::string_view event, std::string_view payload) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::ranges::count_if(
      events_, [&](const Event& e) { return e.first == event && e.second == payload; }));
}

bool EventRecorder::wait_for(std::string_view event, std::string_view payload,
                             std::size_t times) const {
  // The whole record is recounted at each wake-up, so events emitted before the call count too,
  // and more than `times` matches also satisfy it.
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kHang, [&] {
    return static_cast<std::size_t>(std::ranges::count_if(events_, [&](const Event& e) {
             return e.first == event && e.second == payload;
           })) >= times;
  });
}

bool EventRecorder::wait_for_size(std::size_t size) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kHang, [&] { return events_.size() >= size; });
}

// The channel buffers up to 64 releases, which is what lets release() come before the wait it
// ends.
SteppedPause::SteppedPause(const boost::asio::any_io_executor& executor) : gate_(executor, 64) {}

// The returned function keeps `this`, so the SteppedPause must outlive every use of it.
RetryPause SteppedPause::pause() {
  return [this](std::chrono::steady_clock::duration delay) -> boost::asio::awaitable<void> {
    {
      std::lock_guard lock(mutex_);
      waits_.push_back(delay);
    }
    changed_.notify_all();
    // The wait was recorded before this point, so wait_for_waits() can see it while it is still
    // held. With as_tuple a closed or cancelled channel ends the pause without throwing.
    co_await gate_.async_receive(boost::asio::as_tuple(boost::asio::use_awaitable));
  };
}

bool SteppedPause::wait_for_waits(std::size_t count) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kHang, [&] { return waits_.size() >= count; });
}

std::vector<std::chrono::steady_clock::duration> SteppedPause::waits() const {
  std::lock_guard lock(mutex_);
  return waits_;
}

void SteppedPause::release() {
  // Never blocks; with the 64 places full and no wait pending, the release is dropped.
  gate_.try_send(boost::system::error_code{});
}

std::uint16_t closed_port() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::address_v4::loopback(), 0});
  return acceptor.local_endpoint().port();
}

}  // namespace qm::lcu_ws::testing
