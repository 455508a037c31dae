#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::json {

// Compact JSON output pieces. Writing into a std::string cannot fail.

// A JSON string: `"`, `\`, and control characters escaped, everything else as UTF-8.
void write_string(std::string& out, std::string_view s);
void write_bool(std::string& out, bool v);
void write_i64(std::string& out, std::int64_t v);
void write_u64(std::string& out, std::uint64_t v);
// Shortest round-trip form, integral values with ".0", non-finite values as null.
void write_f64(std::string& out, double v);
inline void write_null(std::string& out) {
  out += "null";
}

inline void write_optional_string(std::string& out, const std::optional<std::string>& s) {
  if (s) {
    write_string(out, *s);
  } else {
    write_null(out);
  }
}

}  // namespace qm::json
