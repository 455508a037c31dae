/*
 * Accepts an address by its scheme and by the one character after it; the rest is not examined.
 */
#include "updater/https_address.hpp"

namespace qm::updater {

bool is_https_address(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    const char c = url[i];
    if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != kScheme[i]) return false;
  }
  const char first_host_char = url[kScheme.size()];
  return first_host_char != '/' && first_host_char != '?' && first_host_char != '#';
}

}  // namespace qm::updater
