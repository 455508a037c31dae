/*
 * Implements the small helpers behind the HTTP value types: case-insensitive header lookup, error
 * names and one-line error texts, and removal of user information from addresses meant for
 * display.
 */
#include "net/http_types.hpp"

#include <algorithm>
#include <cctype>

namespace qm::net {

namespace {

// The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can be.
bool iequals(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// The returned view points into this response's `headers`, so it dies with them.
std::optional<std::string_view> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (iequals(key, name)) return std::string_view(value);
  }
  return std::nullopt;
}

std::string_view to_string(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::connect:
      return "connect";
    case HttpErrorKind::timeout:
      return "timeout";
    case HttpErrorKind::reset:
      return "reset";
    case HttpErrorKind::tls:
      return "tls";
    case HttpErrorKind::body_too_large:
      return "body_too_large";
    case HttpErrorKind::cancelled:
      return "cancelled";
    case HttpErrorKind::protocol:
      return "protocol";
    case HttpErrorKind::other:
      return "other";
  }
  return "other";
}

std::string HttpError::text() const {
  std::string out;
  // Tested first because the cap has its own wording, whether or not a response head had arrived.
  if (kind == HttpErrorKind::body_too_large) {
    out = "response body too large";
  } else if (response_started) {
    out = "error reading response body";
  } else {
    out = "error sending request";
  }
  out += " for url (";
  out += url;
  out += ")";
  if (!message.empty()) {
    out += ": ";
    out += message;
  }
  return out;
}

std::string redact_url_userinfo(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return std::string(url);
  const auto authority_begin = scheme_end + 3;
  const auto authority_end = url.find_first_of("/?#", authority_begin);
  const auto authority = url.substr(authority_begin, authority_end == std::string_view::npos
                                                         ? std::string_view::npos
                                                         : authority_end - authority_begin);
  const auto at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, authority_begin));
  out.append(url.substr(authority_begin + at + 1));
  return out;
}

}  // namespace qm::net
