#pragma once

// One table-driven check for every record reader: a whole body and the exact error text it must
// fail with. Each record's tests instantiate it with their own cases.

#include "json/typed.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace qm::models::fixtures {

// The error text of reading `body`, or nothing when it reads.
using ReadOutcome = std::optional<std::string> (*)(std::string_view body);

// Through a whole-body parser.
template <auto Parse>
std::optional<std::string> parse_error(std::string_view body) {
  auto r = Parse(body);
  if (r) return std::nullopt;
  return r.error();
}

// Through a record reader, given the whole body.
template <auto Read>
std::optional<std::string> read_error(std::string_view body) {
  auto r = json::parse_body(body, Read);
  if (r) return std::nullopt;
  return r.error();
}

struct ErrorCase {
  std::string body;
  std::string error;
  ReadOutcome outcome;

  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.body; }
};

class ReadErrors : public ::testing::TestWithParam<ErrorCase> {};

}  // namespace qm::models::fixtures
