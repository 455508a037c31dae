#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace qm::shell {

// A label pattern of the permission list: "*" matches any run of characters, "?" any one,
// everything else itself. Bracket classes are not supported, so a pattern holding one is
// refused when it is compiled rather than silently matched as text.
class GlobPattern {
 public:
  static std::expected<GlobPattern, std::string> compile(std::string_view pattern);
  bool matches(std::string_view text) const;
  const std::string& text() const { return pattern_; }

 private:
  explicit GlobPattern(std::string pattern) : pattern_(std::move(pattern)) {}
  std::string pattern_;
};

// The same matching without compiling, for patterns known to be valid.
bool glob_matches(std::string_view pattern, std::string_view text);

}  // namespace qm::shell
