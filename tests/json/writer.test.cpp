#include "json/writer.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace qm::json {
namespace {

std::string f64(double v) {
  std::string out;
  write_f64(out, v);
  return out;
}

TEST(Writer, FloatForms) {
  const std::pair<double, const char*> cases[] = {
      {50, "50.0"},
      {0, "0.0"},
      {-0.0, "-0.0"},
      {28500, "28500.0"},
      {0.1, "0.1"},
      {-1.5, "-1.5"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1.5e17, "1.5e17"},
      {123456.789, "123456.789"},
      {0.001, "0.001"},
      {1e-5, "0.00001"},
      {1e-6, "1e-6"},
      {1.25e-7, "1.25e-7"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& [v, want] : cases) EXPECT_EQ(f64(v), want) << v;
}

TEST(Writer, FloatsReadBackExactly) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const auto bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    const std::string s = f64(v);
    double back = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), back);
    ASSERT_EQ(r.ec, std::errc()) << s;
    ASSERT_EQ(back, v) << s;
  }
}

TEST(Writer, StringEscapes) {
  std::string out;
  write_string(out, "q\"b\\s/\b\f\n\r\t\x01\x1f\x7f é😀");
  EXPECT_EQ(out, "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f é😀\"");
}

TEST(Writer, Integers) {
  std::string out;
  write_i64(out, std::numeric_limits<std::int64_t>::min());
  out += ',';
  write_u64(out, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(out, "-9223372036854775808,18446744073709551615");
}

}  // namespace
}  // namespace qm::json
