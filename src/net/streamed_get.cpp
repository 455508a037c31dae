/*
 * Runs one blocking GET on a detached thread and feeds its body to the caller's sink.
 * start_streamed_get moves the request, sink and handler into the thread, where a Streamer
 * prepares the configuration, sets up an easy handle and lets curl_easy_perform drive the
 * callbacks. The callbacks can stop libcurl just by returning a short count, so they leave the
 * reason in flags that run() reads afterwards. The result is then posted back through the
 * handler's executor.
 */
#include "net/streamed_get.hpp"

#include "net/client_config.hpp"

#include <boost/asio/append.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/execution/outstanding_work.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/prefer.hpp>

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <memory>
#include <thread>
#include <utility>

namespace qm::net {

namespace {

namespace asio = boost::asio;

// The static is initialised once, even when several transfer threads arrive together, and a
// failure is remembered for later calls.
bool curl_ready() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

// Codes not listed become `other`. That includes CURLE_WRITE_ERROR, which a refusing callback
// causes, so run() checks its own flags before it comes here.
HttpErrorKind classify(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return HttpErrorKind::connect;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpErrorKind::timeout;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return HttpErrorKind::reset;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_USE_SSL_FAILED:
      return HttpErrorKind::tls;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpErrorKind::body_too_large;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_BAD_CONTENT_ENCODING:
      return HttpErrorKind::protocol;
    default:
      return HttpErrorKind::other;
  }
}

// One transfer, driven to its end by curl_easy_perform on the calling thread.
class Streamer {
 public:
  // `shown_url_` is computed from the member `request_`, as the parameter has already been moved
  // from; `request_` must stay declared before it.
  Streamer(StreamedGet request, StreamSink sink)
      : request_(std::move(request)),
        sink_(std::move(sink)),
        shown_url_(redact_url_userinfo(request_.url)) {}
  ~Streamer() {
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
  }
  // libcurl holds the addresses of this object, its `config_` and its error buffer, so the object
  // must not be copied or moved.
  Streamer(const Streamer&) = delete;
  Streamer& operator=(const Streamer&) = delete;

  StreamResult run() {
    // Global initialisation has to come before the easy handle is created.
    if (!curl_ready()) return fail(HttpErrorKind::other, "libcurl could not be initialised");
    if (std::holds_alternative<PinnedLoopbackTrust>(request_.options.trust)) {
      return fail(HttpErrorKind::other, "streamed downloads use the system's authorities only");
    }
    auto config = detail::ClientConfig::prepare(request_.options);
    if (!config) return fail(HttpErrorKind::other, config.error());
    config_ = std::move(*config);
    easy_ = curl_easy_init();
    if (easy_ == nullptr) return fail(HttpErrorKind::other, "curl_easy_init failed");
    if (!configure()) return fail(HttpErrorKind::other, "libcurl refused an option");

    const CURLcode code = curl_easy_perform(easy_);
    // An empty body never led to on_body handing over the head, so the sink gets it here and may
    // still refuse it.
    if (code == CURLE_OK && !head_sent_ && !deliver_head()) {
      return fail(HttpErrorKind::other, "the receiver stopped the transfer");
    }
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
      return StreamSummary{static_cast<int>(status), received_};
    }
    // A body that outgrows the cap on the way sets `too_large_` and ends in a write error; a
    // declared length over the cap gives CURLE_FILESIZE_EXCEEDED with no body read. Both become
    // the same error.
    if (too_large_ || code == CURLE_FILESIZE_EXCEEDED) {
      return fail(HttpErrorKind::body_too_large,
                  "the body is larger than the limit of " +
                      std::to_string(config_.options.max_body_bytes) + " bytes",
                  code);
    }
    if (stopped_) return fail(HttpErrorKind::other, "the receiver stopped the transfer", code);
    // The error buffer holds the specific cause when libcurl wrote one; otherwise the generic text
    // for the code serves.
    return fail(classify(code),
                error_buffer_[0] != '\0' ? std::string(error_buffer_) : curl_easy_strerror(code),
                code);
  }

 private:
  bool configure() {
    const HttpClientOptions& options = config_.options;
    bool ok = true;
    // After the first refused option the rest are skipped, and configure() reports one overall
    // failure.
    const auto set = [&ok, this](CURLoption option, auto value) {
      ok = ok && curl_easy_setopt(easy_, option, value) == CURLE_OK;
    };
    set(CURLOPT_ERRORBUFFER, error_buffer_);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_URL, request_.url.c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // Download hosts commonly answer with a redirect to a CDN; never down to plain http.
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_WRITEFUNCTION, &Streamer::on_body);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes));
    // libcurl reads a zero here as its default and a zero total timeout as no limit, so a zero
    // duration does not mean "fail at once".
    if (options.connect_timeout) {
      set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout->count()));
    }
    if (options.total_timeout) {
      set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout->count()));
    }
    // A rate below 1 byte per second for this many seconds ends the transfer with
    // CURLE_OPERATION_TIMEDOUT, which classify maps to `timeout`.
    if (request_.stall_timeout) {
      set(CURLOPT_LOW_SPEED_LIMIT, 1L);
      set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(request_.stall_timeout->count()));
    }
    if (!options.proxy_from_environment) set(CURLOPT_PROXY, "");
    // Verification is never switched off; the client's shared store replaces libcurl's own.
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_CAINFO, static_cast<char*>(nullptr));
    set(CURLOPT_CAPATH, static_cast<char*>(nullptr));
    set(CURLOPT_SSL_CTX_FUNCTION, &Streamer::on_ssl_ctx);
    set(CURLOPT_SSL_CTX_DATA, static_cast<void*>(&config_));
    return ok;
  }

  // libcurl calls this after its own setup of a TLS context. "set1" takes a separate reference, so
  // freeing the context leaves the shared store alive. Without a store the connection fails
  // instead of going on with other authorities.
  static CURLcode on_ssl_ctx(CURL*, void* ssl_ctx, void* config) {
    const auto* cfg = static_cast<const detail::ClientConfig*>(config);
    if (!cfg->system_store) return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), cfg->system_store.get());
    return CURLE_OK;
  }

  // Redirect bodies never reach the write callback, so the head seen here is the final one.
  bool deliver_head() {
    // Set before the sink is called, so a sink that refuses the head is not asked again.
    head_sent_ = true;
    StreamHead head;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    head.status = static_cast<int>(status);
    // libcurl reports -1 when the length is unknown; `content_length` then stays empty, which
    // differs from a declared 0.
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        length >= 0) {
      head.content_length = static_cast<std::uint64_t>(length);
    }
    return !sink_.on_head || sink_.on_head(head);
  }

  static size_t on_body(char* data, size_t size, size_t count, void* self_ptr) {
    auto* self = static_cast<Streamer*>(self_ptr);
    const size_t n = size * count;
    if (!self->head_sent_ && !self->deliver_head()) {
      self->stopped_ = true;
      return 0;
    }
    // `received_` never exceeds the cap, so the subtraction cannot wrap, while adding `n` first
    // might. With a cap of 100 and 90 received, a chunk of 20 is refused because 20 > 10; no part
    // of it reaches the sink.
    if (n > self->config_.options.max_body_bytes - self->received_) {
      self->too_large_ = true;
      return 0;
    }
    self->received_ += n;
    if (self->sink_.on_chunk && !self->sink_.on_chunk(std::string_view(data, n))) {
      self->stopped_ = true;
      return 0;
    }
    return n;
  }

  // `code` stays CURLE_OK for failures found outside libcurl. The error carries the redacted
  // address, and `response_started` tells whether the head was handed to the sink.
  StreamResult fail(HttpErrorKind kind, std::string message, CURLcode code = CURLE_OK) const {
    HttpError error;
    error.kind = kind;
    error.message = std::move(message);
    error.url = shown_url_;
    error.response_started = head_sent_;
    if (head_sent_ && easy_ != nullptr) {
      long status = 0;
      curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
      error.status = static_cast<int>(status);
    }
    error.curl_code = code;
    return std::unexpected(std::move(error));
  }

  StreamedGet request_;
  StreamSink sink_;
  std::string shown_url_;
  detail::ClientConfig config_;
  CURL* easy_ = nullptr;
  std::uint64_t received_ = 0;
  bool head_sent_ = false;
  bool too_large_ = false;
  bool stopped_ = false;
  // libcurl writes here during the transfer; the destructor cleans up the handle before this
  // memory goes away.
  char error_buffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace

// `fallback` is used when the handler has no executor of its own. Nothing joins the thread, so a
// caller that wants to end a transfer early does it by answering false from the sink.
void start_streamed_get(StreamedGet request, StreamSink sink,
                        asio::any_completion_handler<void(StreamResult)> handler,
                        asio::any_io_executor fallback) {
  // Keeps the caller's executor from running out of work while the thread runs.
  auto work = asio::prefer(asio::get_associated_executor(handler, fallback),
                           asio::execution::outstanding_work.tracked);
  std::thread([request = std::move(request), sink = std::move(sink), handler = std::move(handler),
               fallback = std::move(fallback), work = std::move(work)]() mutable {
    // The inner scope destroys the Streamer, and with it the handle and the sink, before the
    // completion is posted. The handler can therefore rely on no more sink calls.
    StreamResult result = [&] {
      Streamer streamer(std::move(request), std::move(sink));
      return streamer.run();
    }();
    // `work` is released when the thread's lambda is destroyed, after this post, so the executor
    // has the completion queued by then.
    asio::post(fallback, asio::append(std::move(handler), std::move(result)));
  }).detach();
}

}  // namespace qm::net
