#pragma once

#include "updater/update_error.hpp"

#include <boost/asio/append.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/execution/outstanding_work.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/prefer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <exception>
#include <expected>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace qm::updater {

namespace detail {

// Whatever `fn` throws becomes its error: an exception leaving the thread would end the process
// and leave the update's work folder behind.
template <class F>
std::invoke_result_t<F&> call_catching(F& fn) {
  try {
    return fn();
  } catch (const std::exception& error) {
    return std::unexpected(
        UpdateError{UpdateErrorKind::install,
                    std::string("the update could not be installed: ") + error.what()});
  } catch (...) {
    return std::unexpected(UpdateError{UpdateErrorKind::install,
                                       "the update could not be installed: an unknown failure"});
  }
}

}  // namespace detail

// Runs `fn` on a thread of its own and resumes the awaiting coroutine on its executor with the
// result. For the disk- and CPU-bound steps of an update (hashing, unpacking hundreds of
// megabytes), which must not hold a runtime worker for seconds. `fn` answers
// std::expected<T, UpdateError>; anything it throws is answered as an install error.
template <class F>
boost::asio::awaitable<std::invoke_result_t<F&>> run_blocking(F fn) {
  using Result = std::invoke_result_t<F&>;
  auto initiation = [](auto handler, F f) {
    auto work = boost::asio::prefer(boost::asio::get_associated_executor(handler),
                                    boost::asio::execution::outstanding_work.tracked);
    std::thread([handler = std::move(handler), f = std::move(f), work = std::move(work)]() mutable {
      Result result = detail::call_catching(f);
      auto executor = boost::asio::get_associated_executor(handler);
      boost::asio::post(executor, boost::asio::append(std::move(handler), std::move(result)));
    }).detach();
  };
  // Named, not a temporary: GCC 12 destroys temporaries inside a co_await expression twice.
  auto result =
      co_await boost::asio::async_initiate<const boost::asio::use_awaitable_t<>&, void(Result)>(
          std::move(initiation), boost::asio::use_awaitable, std::move(fn));
  co_return result;
}

}  // namespace qm::updater
