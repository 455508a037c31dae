/*
 * Reports broken properties and checks that a read error points into the text it came from. The
 * error is taken apart from its end, column first, then line, then message, and the position is
 * then looked up in the input. A mismatch goes to fail, which does not return, so each step may
 * rely on the ones before it.
 */
#include "check.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace qm::fuzz {

void fail(std::string_view what, std::string_view detail) {
  // A string_view need not end in a NUL, so the precision bounds each print.
  std::fprintf(stderr, "\n*** %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

namespace {

// Parses the decimal number that ends at `end` (exclusive); `begin` receives where it starts.
bool number_before(std::string_view s, std::size_t end, std::size_t& begin, std::size_t& value) {
  begin = end;
  while (begin > 0 && s[begin - 1] >= '0' && s[begin - 1] <= '9') --begin;
  if (begin == end) return false;
  // A number too large for size_t makes from_chars fail, so it counts as no number.
  const auto r = std::from_chars(s.data() + begin, s.data() + end, value);
  return r.ec == std::errc{} && r.ptr == s.data() + end;
}

}  // namespace

void expect_positioned_error(std::string_view input, std::string_view error) {
  std::size_t column = 0, line = 0, column_start = 0, line_start = 0;
  if (!number_before(error, error.size(), column_start, column)) {
    fail("error text has no column", error);
  }
  constexpr std::string_view kColumn = " column ";
  constexpr std::string_view kLine = " at line ";
  if (!error.substr(0, column_start).ends_with(kColumn)) fail("error text has no column", error);
  const std::size_t line_end = column_start - kColumn.size();
  if (!number_before(error, line_end, line_start, line)) fail("error text has no line", error);
  if (!error.substr(0, line_start).ends_with(kLine)) fail("error text has no line", error);
  if (line_start == kLine.size()) fail("error text has no message", error);

  std::size_t at = 0;
  for (std::size_t l = 1; l < line; ++l) {
    at = input.find('\n', at);
    if (at == std::string_view::npos) fail("error line beyond the input", error);
    ++at;
  }
  if (line == 0) fail("error line 0", error);
  const std::size_t next = input.find('\n', at);
  const std::size_t length = (next == std::string_view::npos ? input.size() : next) - at;
  if (column > length) fail("error column beyond its line", error);
}

}  // namespace qm::fuzz
