/*
 * Appends JSON scalars to the caller's string, so a larger document grows in one buffer. Strings
 * are copied in runs between the bytes that need escaping, integers are formatted on the stack,
 * and finite floats are left to append_f64.
 */
#include "json/writer.hpp"

#include "json/number_format.hpp"

#include <charconv>
#include <cmath>

namespace qm::json {

void write_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // Start of the bytes not yet copied; they are appended in one go when an escape or the end is
  // reached.
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const char* esc = nullptr;
    switch (c) {
      case '"':
        esc = "\\\"";
        break;
      case '\\':
        esc = "\\\\";
        break;
      case '\b':
        esc = "\\b";
        break;
      case '\f':
        esc = "\\f";
        break;
      case '\n':
        esc = "\\n";
        break;
      case '\r':
        esc = "\\r";
        break;
      case '\t':
        esc = "\\t";
        break;
      default:
        // Continues the for loop, not the switch: ordinary bytes, those of multi-byte UTF-8
        // included, only lengthen the run.
        if (c >= 0x20) continue;
    }
    out.append(s.data() + run, i - run);
    run = i + 1;
    if (esc) {
      out += esc;
    } else {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

void write_bool(std::string& out, bool v) {
  out += v ? "true" : "false";
}

void write_i64(std::string& out, std::int64_t v) {
  // The longest result, -9223372036854775808, has 20 characters, so to_chars has room.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void write_u64(std::string& out, std::uint64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void write_f64(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  append_f64(out, v);
}

}  // namespace qm::json
