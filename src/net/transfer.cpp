/*
 * Carries one HTTP exchange on a libcurl easy handle, from the request's settings to the final
 * HttpResult. configure() must succeed before the handle is driven; libcurl then calls back for
 * the TLS context, for each header line and for body pieces, and outcome() turns the end code into
 * a response or an error. Callbacks can stop libcurl only with a short count or an error code, so
 * flags on the Transfer keep the reason for outcome(). Strings and lists that libcurl merely
 * points to are held as members, so the object must stay in place while its handle lives.
 */
#include "net/transfer.hpp"

#include "net/loopback_trust.hpp"

#include <openssl/crypto.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace qm::net::detail {

namespace {

// CURLE_OPERATION_TIMEDOUT covers the connect, whole-request and stall limits alike.
// CURLE_WRITE_ERROR falls to `other`, which is why outcome() looks at the callbacks' flags before
// it classifies.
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
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return HttpErrorKind::tls;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpErrorKind::body_too_large;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_RANGE_ERROR:
    case CURLE_BAD_FUNCTION_ARGUMENT:
      return HttpErrorKind::protocol;
    default:
      return HttpErrorKind::other;
  }
}

// Folds ASCII letters only, so the result does not depend on the process locale.
bool iequals(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Strips CR and LF as well as blanks, so the line that ends a response head comes out empty;
// on_header relies on that.
std::string_view trim(std::string_view s) {
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// A header field value must not carry line breaks (they would start a new field).
bool has_line_break(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

Transfer::Transfer(std::shared_ptr<CurlMulti> owner, std::shared_ptr<const ClientConfig> config)
    : owner_(std::move(owner)), config_(std::move(config)) {}

// The handle goes first because libcurl does not copy the header list and still refers to it.
// OPENSSL_cleanse is used because a compiler may drop an ordinary overwrite of memory that is
// about to be freed.
Transfer::~Transfer() {
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  if (header_list_ != nullptr) curl_slist_free_all(header_list_);
  if (!password_.empty()) OPENSSL_cleanse(password_.data(), password_.size());
}

// The status is reported only for a complete head; on_header resets `head_complete_` whenever a
// new status line arrives.
HttpError Transfer::error_with(HttpErrorKind kind, std::string message) const {
  HttpError error;
  error.kind = kind;
  error.message = std::move(message);
  error.url = shown_url_;
  error.response_started = head_complete_;
  error.status = head_complete_ ? response_.status : 0;
  return error;
}

HttpError Transfer::cancelled_error() const {
  return error_with(HttpErrorKind::cancelled, "the request was cancelled");
}

// Returns from the enclosing function on refusal, so it fits only members that return
// std::expected<void, HttpError>. The do/while makes it one statement, usable after an unbraced
// `if`.
#define QM_SETOPT(option, value)                                                           \
  do {                                                                                     \
    if (const CURLcode rc_ = curl_easy_setopt(easy_, option, value); rc_ != CURLE_OK) {    \
      return std::unexpected(error_with(                                                   \
          HttpErrorKind::other,                                                            \
          std::string("libcurl refused option " #option ": ") + curl_easy_strerror(rc_))); \
    }                                                                                      \
  } while (false)

std::expected<void, HttpError> Transfer::configure(HttpRequest request) {
  url_ = build_url(request.url, "", request.query);
  // Set before anything can fail, so that even the first error names the address.
  shown_url_ = redact_url_userinfo(url_);
  easy_ = curl_easy_init();
  if (easy_ == nullptr)
    return std::unexpected(error_with(HttpErrorKind::other, "curl_easy_init failed"));

  const HttpClientOptions& options = config_->options;
  // Lets code that gets only the easy handle back from libcurl find its Transfer through
  // CURLINFO_PRIVATE.
  QM_SETOPT(CURLOPT_PRIVATE, static_cast<void*>(this));
  QM_SETOPT(CURLOPT_ERRORBUFFER, error_buffer_);
  QM_SETOPT(CURLOPT_NOSIGNAL, 1L);
  QM_SETOPT(CURLOPT_URL, url_.c_str());
  QM_SETOPT(CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects start switched off; configure_redirects_and_stalls turns them on when the options
  // allow any.
  QM_SETOPT(CURLOPT_FOLLOWLOCATION, 0L);
  // A proxy's CONNECT answer is not the response: keep it from the head a body sink sees.
  QM_SETOPT(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  QM_SETOPT(CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  QM_SETOPT(CURLOPT_WRITEDATA, static_cast<void*>(this));
  QM_SETOPT(CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  QM_SETOPT(CURLOPT_HEADERDATA, static_cast<void*>(this));
  // Rejects early when the announced length is already too large; on_body enforces the rest.
  QM_SETOPT(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes));
  // libcurl takes 0 as "use the default" here and as "no limit" for the total timeout, so a zero
  // duration does not fail at once.
  if (options.connect_timeout) {
    QM_SETOPT(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout->count()));
  }
  if (options.total_timeout) {
    QM_SETOPT(CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout->count()));
  }
  if (options.tcp_keepalive) {
    QM_SETOPT(CURLOPT_TCP_KEEPALIVE, 1L);
    QM_SETOPT(CURLOPT_TCP_KEEPIDLE, static_cast<long>(options.tcp_keepalive->count()));
    QM_SETOPT(CURLOPT_TCP_KEEPINTVL, static_cast<long>(options.tcp_keepalive->count()));
  }
  if (options.max_idle_connection_age) {
    QM_SETOPT(CURLOPT_MAXAGE_CONN, static_cast<long>(options.max_idle_connection_age->count()));
  }
  // Both are needed: the first stops this transfer from taking a pooled connection, the second
  // closes its connection afterwards instead of pooling it.
  if (!options.reuse_connections) {
    QM_SETOPT(CURLOPT_FRESH_CONNECT, 1L);
    QM_SETOPT(CURLOPT_FORBID_REUSE, 1L);
  }
  if (!options.proxy_from_environment) QM_SETOPT(CURLOPT_PROXY, "");

  if (auto trusted = configure_trust(); !trusted) return trusted;
  if (auto shaped = configure_method_and_headers(request); !shaped) return shaped;
  if (auto paced = configure_redirects_and_stalls(); !paced) return paced;
  sink_ = std::move(request.body_sink);

  // Name and password go in separately, since a joined "user:password" is split at the first
  // colon. The member copy of the password is what the destructor wipes.
  if (request.basic_auth) {
    user_ = std::move(request.basic_auth->user);
    password_ = std::move(request.basic_auth->password);
    QM_SETOPT(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    QM_SETOPT(CURLOPT_USERNAME, user_.c_str());
    QM_SETOPT(CURLOPT_PASSWORD, password_.c_str());
  }
  return {};
}

std::expected<void, HttpError> Transfer::configure_trust() {
  // Verification is never switched off: the peer's chain is always checked.
  QM_SETOPT(CURLOPT_SSL_VERIFYPEER, 1L);
  if (config_->pinned_loopback) {
    // libcurl's own host check would tie the rule to the URL's host; the verify callback
    // installed by on_pinned_ssl_ctx requires a loopback name on the leaf instead.
    QM_SETOPT(CURLOPT_SSL_VERIFYHOST, 0L);
    // The const_cast only satisfies curl_blob's non-const pointer. With CURL_BLOB_COPY libcurl
    // takes its own copy, so the local struct may go out of scope.
    curl_blob blob{const_cast<char*>(config_->ca_pem.data()), config_->ca_pem.size(),
                   CURL_BLOB_COPY};
    QM_SETOPT(CURLOPT_CAINFO_BLOB, &blob);
    QM_SETOPT(CURLOPT_CAINFO, static_cast<char*>(nullptr));
    QM_SETOPT(CURLOPT_CAPATH, static_cast<char*>(nullptr));
    QM_SETOPT(CURLOPT_SSL_CTX_FUNCTION, &Transfer::on_pinned_ssl_ctx);
    // libcurl keeps this raw pointer until the handshake; the `config_` member keeps the object
    // alive for it. The callback casts it back to a const ClientConfig.
    QM_SETOPT(CURLOPT_SSL_CTX_DATA, const_cast<void*>(static_cast<const void*>(config_.get())));
  } else {
    // 2 demands that the certificate match the host in the URL, unlike the pinned case above.
    QM_SETOPT(CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl loads nothing itself; on_system_ssl_ctx installs the process-wide store of the
    // system's authorities (plus the extra ones) instead of re-reading the bundle per connection.
    QM_SETOPT(CURLOPT_CAINFO, static_cast<char*>(nullptr));
    QM_SETOPT(CURLOPT_CAPATH, static_cast<char*>(nullptr));
    QM_SETOPT(CURLOPT_SSL_CTX_FUNCTION, &Transfer::on_system_ssl_ctx);
    QM_SETOPT(CURLOPT_SSL_CTX_DATA, const_cast<void*>(static_cast<const void*>(config_.get())));
  }
  return {};
}

std::expected<void, HttpError> Transfer::configure_redirects_and_stalls() {
  const HttpClientOptions& options = config_->options;
  if (options.max_https_redirects > 0) {
    // With a limit of 10, an eleventh redirect ends in CURLE_TOO_MANY_REDIRECTS, reported as
    // `protocol`. So does a redirect to plain http, through CURLE_UNSUPPORTED_PROTOCOL.
    QM_SETOPT(CURLOPT_FOLLOWLOCATION, 1L);
    QM_SETOPT(CURLOPT_MAXREDIRS, static_cast<long>(options.max_https_redirects));
    QM_SETOPT(CURLOPT_REDIR_PROTOCOLS_STR, "https");
  }
  if (options.stall_timeout) {
    // Together these mean: less than 1 byte per second over the whole period counts as a stall and
    // ends in CURLE_OPERATION_TIMEDOUT.
    QM_SETOPT(CURLOPT_LOW_SPEED_LIMIT, 1L);
    QM_SETOPT(CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stall_timeout->count()));
  }
  return {};
}

std::expected<void, HttpError> Transfer::configure_method_and_headers(HttpRequest& request) {
  const std::string method = request.method.empty() ? std::string("GET") : request.method;
  const bool has_body = request.body.has_value();
  // A blank or line break would split the request line.
  if (method.find_first_of(" \r\n") != std::string::npos) {
    return std::unexpected(error_with(HttpErrorKind::protocol, "invalid method"));
  }
  if (has_body) {
    // libcurl does not copy CURLOPT_POSTFIELDS, so the text moves into a member that outlives the
    // transfer. The explicit size lets a body with zero bytes in it go out whole.
    body_ = std::move(*request.body);
    QM_SETOPT(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
    QM_SETOPT(CURLOPT_POSTFIELDS, body_.c_str());
    // POSTFIELDS already implies POST; for a method such as PUT the custom request replaces just
    // the method word and the body is sent the same way.
    if (method != "POST") QM_SETOPT(CURLOPT_CUSTOMREQUEST, method.c_str());
  } else if (method == "GET") {
    QM_SETOPT(CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    // A custom "HEAD" would leave libcurl waiting for the body that the response's length
    // announces; NOBODY tells it that none follows.
    QM_SETOPT(CURLOPT_NOBODY, 1L);
  } else if (method == "POST") {
    // Without post fields libcurl would ask its read callback for the body; the size of 0 makes it
    // a complete, empty one.
    QM_SETOPT(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
    QM_SETOPT(CURLOPT_POSTFIELDS, "");
  } else {
    QM_SETOPT(CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  const auto append = [this](const std::string& line) {
    // On failure curl_slist_append returns null and leaves the old list intact, so `header_list_`
    // is overwritten only on success and the destructor can still free it.
    curl_slist* next = curl_slist_append(header_list_, line.c_str());
    if (next == nullptr) return false;
    header_list_ = next;
    return true;
  };
  bool has_content_type = false;
  for (const auto& [name, value] : request.headers) {
    // A colon, blank or line break in the name would change where the field's name ends. One bad
    // field refuses the whole request instead of being dropped.
    if (name.empty() || name.find_first_of(": \t\r\n") != std::string::npos ||
        has_line_break(value)) {
      return std::unexpected(error_with(HttpErrorKind::protocol, "invalid header field"));
    }
    if (iequals(name, "Content-Type")) has_content_type = true;
    // "Name;" is libcurl's spelling of a field with an empty value ("Name:" would remove it).
    std::string field = name;
    // "X-A" with value "1" becomes "X-A: 1"; with an empty value it becomes "X-A;".
    field += value.empty() ? ";" : ": ";
    field += value;
    if (!append(field)) {
      return std::unexpected(error_with(HttpErrorKind::other, "out of memory"));
    }
  }
  if (has_body && !has_content_type && !append("Content-Type: application/json")) {
    return std::unexpected(error_with(HttpErrorKind::other, "out of memory"));
  }
  // No "Expect: 100-continue" round trip for larger bodies.
  if (!append("Expect:")) return std::unexpected(error_with(HttpErrorKind::other, "out of memory"));
  // Set after the last append, when the head of the list is final. libcurl uses the list in place,
  // so it must live as long as the handle.
  QM_SETOPT(CURLOPT_HTTPHEADER, header_list_);
  return {};
}

#undef QM_SETOPT

size_t Transfer::on_body(char* data, size_t size, size_t count, void* self_ptr) {
  return static_cast<Transfer*>(self_ptr)->take_body(data, size * count);
}

// Returning less than `n` makes libcurl stop with CURLE_WRITE_ERROR.
size_t Transfer::take_body(const char* data, size_t n) {
  // The sink learns the head before its first piece. If it refuses, deliver_head has already set
  // `sink_stopped_`.
  if (sink_ && !head_delivered_ && !deliver_head()) return 0;
  // `received_` stays at or below the cap, so the subtraction cannot wrap. With a cap of 10 and 8
  // received, a piece of 3 is refused because 3 > 2, and none of it is stored or passed on.
  if (n > config_->options.max_body_bytes - received_) {
    body_too_large_ = true;
    return 0;
  }
  received_ += n;
  if (!sink_) {
    response_.body.append(data, n);
    return n;
  }
  if (sink_->on_piece && !sink_->on_piece(std::string_view(data, n))) {
    sink_stopped_ = true;
    return 0;
  }
  return n;
}

// A redirect that libcurl goes on to follow is not the final response.
bool Transfer::is_followed_redirect() const {
  const int status = response_.status;
  const bool redirect =
      status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
  // Depends on the header fields collected so far, so it gives a useful answer only once the head
  // is complete. A 302 without a Location field counts as a final response.
  return redirect && config_->options.max_https_redirects > 0 && response_.header("Location");
}

// The bodies of followed redirects never reach the write callback, so the head seen here is the
// final response's.
bool Transfer::deliver_head() {
  // Set before the callback runs, so the sink hears of the head once, even if it refuses it.
  head_delivered_ = true;
  ResponseHead head;
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  head.status = static_cast<int>(status);
  // -1 stands for an unknown length and leaves `content_length` empty, distinct from a declared 0.
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
      length >= 0) {
    head.content_length = static_cast<std::uint64_t>(length);
  }
  if (sink_->on_head && !sink_->on_head(head)) {
    sink_stopped_ = true;
    return false;
  }
  return true;
}

// libcurl passes one header line per call, including the status line and the blank line that ends
// the head. Returning `n` goes on; returning 0 stops the transfer.
size_t Transfer::on_header(char* data, size_t size, size_t count, void* self_ptr) {
  auto* self = static_cast<Transfer*>(self_ptr);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new response head (a 1xx interim one or a followed redirect may come first): start over.
    self->response_.headers.clear();
    self->response_.status = 0;
    self->head_complete_ = false;
    const auto space = line.find(' ');
    // Needs three characters after the blank. In "HTTP/1.1 404" the blank is at index 8 and the
    // length is 12, so the digits at 9 to 11 are read as 404. Anything unreadable leaves the
    // status at 0.
    if (space != std::string_view::npos && line.size() >= space + 4) {
      int status = 0;
      const char* first = line.data() + space + 1;
      if (std::from_chars(first, first + 3, status).ec == std::errc())
        self->response_.status = status;
    }
    return n;
  }
  if (self->head_complete_) return n;  // trailers are not kept
  const std::string_view content = trim(line);
  if (content.empty()) {
    // An interim 1xx head does not complete the response; its fields are discarded when the next
    // status line arrives.
    if (self->response_.status >= 200) {
      self->head_complete_ = true;
      if (!self->is_followed_redirect()) {
        const int status = self->response_.status;
        // Stops the transfer on purpose. libcurl sees a write error, but the flag makes outcome()
        // return the head as a normal response. A redirect that is not followed ends here too.
        if (!self->config_->options.read_error_bodies && (status < 200 || status > 299)) {
          self->error_body_skipped_ = true;
          return 0;
        }
        // A sink hears of the final head as soon as it is complete, so that it can refuse a
        // status before (or without) any body arriving.
        if (self->sink_ && !self->head_delivered_ && !self->deliver_head()) return 0;
      }
    }
    return n;
  }
  // Splits at the first colon, so later ones stay in the value: "A: b:c" gives "A" and "b:c". A
  // line without a colon is ignored.
  const auto colon = content.find(':');
  if (colon != std::string_view::npos) {
    self->response_.headers.emplace_back(std::string(trim(content.substr(0, colon))),
                                         std::string(trim(content.substr(colon + 1))));
  }
  return n;
}

// Runs after libcurl has set up the context, so the pinned store and verify callback replace what
// libcurl installed. An error here ends the connection and is classified as `tls`.
CURLcode Transfer::on_pinned_ssl_ctx(CURL*, void* ssl_ctx, void* config) {
  const auto* cfg = static_cast<const ClientConfig*>(config);
  auto applied = apply_loopback_trust(static_cast<SSL_CTX*>(ssl_ctx), cfg->pinned_roots);
  return applied ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

CURLcode Transfer::on_system_ssl_ctx(CURL*, void* ssl_ctx, void* config) {
  const auto* cfg = static_cast<const ClientConfig*>(config);
  if (!cfg->system_store) return CURLE_SSL_CACERT_BADFILE;
  // Takes a reference of its own, so the context can be freed without affecting the store other
  // transfers share.
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(ssl_ctx), cfg->system_store.get());
  return CURLE_OK;
}

// Call once, after the transfer has ended: it moves the response out. The order of the checks
// matters, because a stop made by our own callbacks reaches this point as an ordinary libcurl
// write error.
HttpResult Transfer::outcome(CURLcode code) {
  if (error_body_skipped_) return std::move(response_);  // the head alone is the answer
  if (code == CURLE_OK && sink_ && !head_delivered_) (void)deliver_head();  // an empty body
  // Comes after the late deliver_head above, which can set this flag even though libcurl reported
  // success; `curl_code` is then 0.
  if (sink_stopped_) {
    HttpError error = error_with(HttpErrorKind::other, "the receiver stopped the transfer");
    error.curl_code = code;
    return std::unexpected(std::move(error));
  }
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // libcurl's own status is final here and replaces the one parsed from the status line.
    response_.status = static_cast<int>(status);
    return std::move(response_);
  }
  // A declared length over the cap is refused while the head is still being read.
  if (code == CURLE_FILESIZE_EXCEEDED && !config_->options.read_error_bodies &&
      response_.status >= 200 && !response_.success() && !is_followed_redirect()) {
    response_.body.clear();
    return std::move(response_);
  }
  // The flag marks a body that outgrew the cap while arriving; the code marks a declared length
  // that was already too large.
  if (body_too_large_ || code == CURLE_FILESIZE_EXCEEDED) {
    HttpError error = error_with(HttpErrorKind::body_too_large,
                                 "the body is larger than the limit of " +
                                     std::to_string(config_->options.max_body_bytes) + " bytes");
    // libcurl refuses a declared length over the cap while still reading the head: the
    // response did arrive, only its body was refused.
    if (response_.status >= 200) {
      // error_with goes by `head_complete_`, which may still be false at this point, so both
      // fields are set from the parsed status.
      error.response_started = true;
      error.status = response_.status;
    }
    error.curl_code = code;
    return std::unexpected(std::move(error));
  }
  HttpError error =
      error_with(classify(code), error_buffer_[0] != '\0' ? std::string(error_buffer_)
                                                          : std::string(curl_easy_strerror(code)));
  error.curl_code = code;
  return std::unexpected(std::move(error));
}

}  // namespace qm::net::detail
