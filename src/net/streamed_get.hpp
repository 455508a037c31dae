#pragma once

#include "net/http_client_options.hpp"
#include "net/http_types.hpp"

#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm::net {

// The final response's status and the body length it declared, if it declared one.
struct StreamHead {
  int status = 0;
  std::optional<std::uint64_t> content_length;
};

// Where a streamed body goes. Both callbacks run on the transfer's own thread, in order; either
// may answer false to stop the transfer (it then ends with HttpErrorKind::other).
struct StreamSink {
  // Once, before the first chunk (or at the end, for an empty body).
  std::function<bool(const StreamHead&)> on_head;
  std::function<bool(std::string_view chunk)> on_chunk;
};

struct StreamedGet {
  std::string url;
  // System trust only. max_body_bytes caps the body (a larger declared length fails before the
  // body is read); connect and total deadlines as for HttpClient.
  HttpClientOptions options;
  // Fails with HttpErrorKind::timeout when no byte arrives for this long.
  std::optional<std::chrono::seconds> stall_timeout;
};

struct StreamSummary {
  int status = 0;
  std::uint64_t received = 0;
};

using StreamResult = std::expected<StreamSummary, HttpError>;

// A GET whose body is handed to `sink` piece by piece instead of being kept, for downloads too
// large to hold in memory (HttpClient keeps whole bodies). HTTPS redirects are followed. The
// transfer runs on a thread of its own, so no runtime worker waits for it; the completion is
// posted to the handler's executor.
void start_streamed_get(StreamedGet request, StreamSink sink,
                        boost::asio::any_completion_handler<void(StreamResult)> handler,
                        boost::asio::any_io_executor fallback);

template <class CompletionToken>
auto async_streamed_get(boost::asio::any_io_executor executor, StreamedGet request, StreamSink sink,
                        CompletionToken&& token) {
  return boost::asio::async_initiate<CompletionToken, void(StreamResult)>(
      [](auto handler, boost::asio::any_io_executor ex, StreamedGet req, StreamSink s) {
        start_streamed_get(
            std::move(req), std::move(s),
            boost::asio::any_completion_handler<void(StreamResult)>(std::move(handler)),
            std::move(ex));
      },
      token, std::move(executor), std::move(request), std::move(sink));
}

}  // namespace qm::net
