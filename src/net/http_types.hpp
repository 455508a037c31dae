#pragma once

#include "net/form_encoding.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::net {

using Header = std::pair<std::string, std::string>;

// Basic authentication. The net layer writes no log line, and no error text it makes ever holds
// the password or the Authorization header built from it; callers must keep it that way (no
// formatter exists for this type on purpose).
struct BasicAuth {
  std::string user;
  std::string password;
};

// The final response's status and the body length it declared, as a body sink sees them.
struct ResponseHead {
  int status = 0;
  std::optional<std::uint64_t> content_length;
};

// Takes a response body piece by piece instead of HttpResponse::body, for downloads too large to
// hold in memory. Both callbacks run on the client's strand, in order, and must not block for
// long; either may answer false to stop the transfer, which then fails with HttpErrorKind::other.
// The client's max_body_bytes still caps the body.
struct BodySink {
  // Once, before the first piece (at the end, for an empty body).
  std::function<bool(const ResponseHead&)> on_head;
  std::function<bool(std::string_view piece)> on_piece;
};

struct HttpRequest {
  std::string method = "GET";
  // Scheme, host, port and path, without query: the query comes from `query`.
  std::string url;
  // Form-encoded like URLSearchParams and appended after "?" in this order (no "?" when empty).
  std::vector<QueryPair> query;
  // Sent as given, in order. The HTTP library adds only what HTTP needs (Host, Accept,
  // Content-Length); with a body and no Content-Type here, "Content-Type: application/json".
  std::vector<Header> headers;
  std::optional<std::string> body;  // JSON text
  std::optional<BasicAuth> basic_auth;
  // When set, the body goes here and the response's `body` stays empty.
  std::optional<BodySink> body_sink;
};

struct HttpResponse {
  int status = 0;
  // The final response's header fields in arrival order, names as the server wrote them.
  std::vector<Header> headers;
  std::string body;  // raw bytes

  bool success() const { return status >= 200 && status <= 299; }
  // The first field of that name, compared case-insensitively.
  std::optional<std::string_view> header(std::string_view name) const;
};

enum class HttpErrorKind {
  connect,         // no connection: refused, unreachable, name lookup failed
  timeout,         // the connect or whole-request deadline passed
  reset,           // the peer reset or closed the connection before the exchange ended
  tls,             // handshake or certificate verification failed
  body_too_large,  // the response body exceeded the client's cap
  cancelled,       // the caller cancelled the operation
  protocol,        // malformed reply or request the HTTP library refused (bad URL, bad framing)
  other,
};

std::string_view to_string(HttpErrorKind kind);

// A request that produced no complete response.
struct HttpError {
  HttpErrorKind kind = HttpErrorKind::other;
  // The cause as libcurl words it (its error buffer), or our own words for the body cap and
  // cancellation. Never holds credentials.
  std::string message;
  // The request address with its encoded query (user information, if any, removed).
  std::string url;
  // True when a response head had arrived before the failure (the body could not be read);
  // false when the request could not be sent or no response arrived.
  bool response_started = false;
  int status = 0;     // the status of that response head, when response_started
  int curl_code = 0;  // CURLcode, 0 when the failure is ours (cap, cancellation)

  // One readable line: "error sending request for url (URL): CAUSE" when no response arrived,
  // "error reading response body for url (URL): CAUSE" when the body failed, and for the cap
  // "response body too large for url (URL): CAUSE".
  std::string text() const;
};

using HttpResult = std::expected<HttpResponse, HttpError>;

// `url` with any "user:password@" of its authority taken out, for texts.
std::string redact_url_userinfo(std::string_view url);

}  // namespace qm::net
