/*
 * Turns an absolute path into a local-file address, and such an address back into a file that may
 * be served. The whole path travels as one percent-encoded segment, so resolving decodes it first,
 * then refuses relative paths and dot segments, and last compares canonical paths. The order
 * matters: checks made before decoding would miss escaped characters.
 */
#include "shell/local_file_path.hpp"

#include <system_error>

namespace qm::shell {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

// Compares whole path components, so root /a/b does not admit /a/bc as a text prefix test would.
// Both paths must already be canonical.
bool is_inside(const std::filesystem::path& root, const std::filesystem::path& target) {
  auto r = root.begin();
  auto t = target.begin();
  for (; r != root.end(); ++r, ++t) {
    if (t == target.end() || *r != *t) return false;
  }
  return t != target.end();  // the folder itself is no file of it
}

}  // namespace

std::string local_file_url(std::string_view scheme, std::string_view absolute_path) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string url = std::string(scheme) + "://localhost/";
  // Bytes are taken unsigned so the shift yields 0 to 15; a slash, 47, becomes %2F from digits 2
  // and 15.
  for (unsigned char c : absolute_path) {
    if (is_unreserved(c)) {
      url.push_back(char(c));
    } else {
      url.push_back('%');
      url.push_back(digits[c >> 4]);
      url.push_back(digits[c & 15]);
    }
  }
  return url;
}

std::expected<std::string, std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must exist: `%2` at the end has i + 2 equal to the size and fails.
    if (i + 2 >= text.size()) return std::unexpected("bad escape");
    const int high = hex_value(text[i + 1]);
    const int low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return std::unexpected("bad escape");
    const char decoded = char(high * 16 + low);
    if (decoded == '\0') return std::unexpected("bad escape");
    out.push_back(decoded);
    i += 2;
  }
  return out;
}

std::expected<std::filesystem::path, std::string> resolve_local_file(
    const std::filesystem::path& root, std::string_view encoded_path) {
  while (!encoded_path.empty() && encoded_path.front() == '/') encoded_path.remove_prefix(1);
  // The address's own slashes are gone by now; the path's leading slash arrives as %2F and so
  // survives to pass the absolute test.
  auto decoded = percent_decode(encoded_path);
  if (!decoded) return std::unexpected("malformed address");
  const std::filesystem::path requested(*decoded);
  if (!requested.is_absolute()) return std::unexpected("not an absolute path");
  // Refuse dot segments outright: even one that resolves back inside is no path a page derives.
  for (const auto& part : requested) {
    if (part == "." || part == "..") return std::unexpected("dot segments are refused");
  }

  std::error_code error;
  const auto canonical_root = std::filesystem::canonical(root, error);
  if (error) return std::unexpected("the folder does not exist");
  // Links are resolved here, so a link inside the folder is judged by where it leads.
  auto canonical_target = std::filesystem::canonical(requested, error);
  if (error) return std::unexpected("no such file");
  if (!is_inside(canonical_root, canonical_target)) {
    return std::unexpected("outside the served folder");
  }
  if (!std::filesystem::is_regular_file(canonical_target, error) || error) {
    return std::unexpected("not a regular file");
  }
  return canonical_target;
}

}  // namespace qm::shell
