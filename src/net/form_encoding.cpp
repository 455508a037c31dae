/*
 * Form-encodes text byte by byte and builds query strings and URLs from the result. build_url
 * encodes only the pairs; base and path go in as given.
 */
#include "net/form_encoding.hpp"

namespace qm::net {

namespace {

bool stays_unescaped(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
         c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string form_urlencode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Worst case: every byte becomes a three-character escape.
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and index outside kHex;
    // unsigned, it gives "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (stays_unescaped(c)) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string form_urlencode_pairs(const std::vector<QueryPair>& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    // Each pair adds at least "=", so `out` is empty only before the first: two empty pairs give
    // "=&=".
    if (!out.empty()) out.push_back('&');
    out += form_urlencode(key);
    out.push_back('=');
    out += form_urlencode(value);
  }
  return out;
}

std::string build_url(std::string_view base, std::string_view path,
                      const std::vector<QueryPair>& pairs) {
  std::string url;
  url.reserve(base.size() + path.size() + 16 * pairs.size());
  url.append(base);
  url.append(path);
  if (!pairs.empty()) {
    url.push_back('?');
    url += form_urlencode_pairs(pairs);
  }
  return url;
}

}  // namespace qm::net
