#pragma once

#include "net/client_config.hpp"
#include "net/http_types.hpp"

#include <boost/asio/any_completion_executor.hpp>
#include <boost/asio/any_completion_handler.hpp>

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qm::net::detail {

class CurlMulti;

using SendHandler = boost::asio::any_completion_handler<void(HttpResult)>;

// One request: its libcurl easy handle, what it sends, what it has received, and the caller's
// completion handler. Owned by its client's CurlMulti while in flight; holds that client alive.
class Transfer {
 public:
  Transfer(std::shared_ptr<CurlMulti> owner, std::shared_ptr<const ClientConfig> config);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Builds the easy handle for `request`. A failure is the request's final error.
  std::expected<void, HttpError> configure(HttpRequest request);

  // The outcome once libcurl reports the transfer done with `code`.
  HttpResult outcome(CURLcode code);
  HttpError cancelled_error() const;
  HttpError error_with(HttpErrorKind kind, std::string message) const;

  CURL* easy() const { return easy_; }

  // Strand-only state, kept by CurlMulti. Only ever move-constructed: Boost 1.81's
  // any_completion_handler move assignment recurses without end (fixed in 1.82).
  std::optional<SendHandler> handler;
  std::optional<boost::asio::any_completion_executor> work;  // keeps the handler's executor busy
  bool cancel_requested = false;
  bool completed = false;

 private:
  static size_t on_body(char* data, size_t size, size_t count, void* self);
  static size_t on_header(char* data, size_t size, size_t count, void* self);
  static CURLcode on_pinned_ssl_ctx(CURL* easy, void* ssl_ctx, void* config);
  static CURLcode on_system_ssl_ctx(CURL* easy, void* ssl_ctx, void* config);

  std::expected<void, HttpError> configure_trust();
  std::expected<void, HttpError> configure_redirects_and_stalls();
  // Hands the final head to the body sink, once; false when the sink stopped the transfer.
  bool deliver_head();
  bool is_followed_redirect() const;
  size_t take_body(const char* data, size_t n);
  std::expected<void, HttpError> configure_method_and_headers(HttpRequest& request);

  // Declared first so that it is destroyed last: the client outlives its easy handle.
  std::shared_ptr<CurlMulti> owner_;
  std::shared_ptr<const ClientConfig> config_;
  CURL* easy_ = nullptr;
  curl_slist* header_list_ = nullptr;
  std::string url_;        // with the encoded query
  std::string shown_url_;  // the same without user information, for texts
  std::string body_;       // POSTFIELDS points here
  std::string user_;
  std::string password_;  // wiped on destruction
  HttpResponse response_;
  bool head_complete_ = false;
  bool body_too_large_ = false;
  std::optional<BodySink> sink_;
  std::uint64_t received_ = 0;  // body bytes taken, whether kept or handed to the sink
  bool head_delivered_ = false;
  bool sink_stopped_ = false;
  bool error_body_skipped_ = false;
  char error_buffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace qm::net::detail
