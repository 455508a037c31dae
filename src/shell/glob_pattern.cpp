/*
 * Compiles a label pattern by refusing brackets and keeping the text, then matches by walking
 * pattern and label together.
 */
#include "shell/glob_pattern.hpp"

namespace qm::shell {

std::expected<GlobPattern, std::string> GlobPattern::compile(std::string_view pattern) {
  if (pattern.find_first_of("[]") != std::string_view::npos) {
    return std::unexpected("invalid pattern `" + std::string(pattern) + "`: classes unsupported");
  }
  return GlobPattern(std::string(pattern));
}

bool GlobPattern::matches(std::string_view text) const {
  return glob_matches(pattern_, text);
}

bool glob_matches(std::string_view pattern, std::string_view text) {
  // Iterative match with one backtrack point: linear in practice, no recursion depth to worry
  // about.
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      // Let the last star take one more character and retry what follows it. With "a*c" and
      // "abcc", the c matched at index 2 leaves text over, so the retry starts at index 3 and
      // reaches the end.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace qm::shell
