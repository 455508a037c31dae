/*
 * Writes a double as JSON number text, taking the shortest digits and the exponent from to_chars
 * and placing the decimal point itself.
 */
#include "json/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qm::json {

void append_f64(std::string& out, double value) {
  if (value == 0.0) {
    // -0.0 compares equal to 0.0, so the sign has to come from signbit.
    out += std::signbit(value) ? "-0.0" : "0.0";
    return;
  }
  // Shortest digits and decimal exponent from the standard library, laid out ourselves.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific);
  *r.ptr = '\0';
  const char* p = buf;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  std::string digits;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  const int sci_exp = std::atoi(p + 1);  // value = d.ddd * 10^sci_exp
  const int length = static_cast<int>(digits.size());
  // For 1234.5 the digits are 12345 and sci_exp is 3, so k = -1 and kk = 4: the point goes after
  // four digits.
  const int k = sci_exp - (length - 1);  // value = digits * 10^k
  const int kk = length + k;             // 10^(kk-1) <= value < 10^kk

  if (k >= 0 && kk <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(k), '0');
    out += ".0";
  } else if (kk > 0 && kk <= 16) {
    out.append(digits, 0, static_cast<std::size_t>(kk));
    out += '.';
    out.append(digits, static_cast<std::size_t>(kk));
  } else if (kk > -5 && kk <= 0) {
    // 0.001 has digits 1 and kk = -2, so two zeros precede the digit.
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += digits;
  } else {
    // 1.5e-7 has digits 15 and kk = -6, giving exponent -7.
    out += digits[0];
    if (length > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += std::to_string(kk - 1);
  }
}

}  // namespace qm::json
