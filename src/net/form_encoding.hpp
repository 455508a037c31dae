#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::net {

// One query pair, key then value, in the order the caller wants them sent.
using QueryPair = std::pair<std::string, std::string>;

// The application/x-www-form-urlencoded byte serializer of the WHATWG URL Standard, which is what
// a browser's URLSearchParams produces: ASCII alphanumerics and "*-._" stay, a space becomes "+",
// every other byte of the UTF-8 text becomes "%XX" with upper-case hex digits ("~" -> "%7E").
// curl_easy_escape is RFC 3986 escaping (space -> %20, "~" kept) and must not be used instead.
std::string form_urlencode(std::string_view text);

// "k1=v1&k2=v2" with each key and value form-encoded, pairs in the given order; "" for no pairs.
std::string form_urlencode_pairs(const std::vector<QueryPair>& pairs);

// `base` immediately followed by `path`, then "?" and the encoded pairs when there are any (no "?"
// for an empty list). Nothing is inserted between base and path.
std::string build_url(std::string_view base, std::string_view path,
                      const std::vector<QueryPair>& pairs);

}  // namespace qm::net
