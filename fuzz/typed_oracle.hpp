#pragma once

// The check every typed reader's harness makes. A typed read either fails with a positioned
// error, or:
// - the untyped reader accepts the same bytes (skipping an undeclared member must not let
//   malformed JSON through). Two kinds of untyped failure are let pass: its nesting limit,
//   which skipped members do not count against, and the checks beyond the grammar (UTF-8,
//   surrogate pairs in escapes, numbers beyond the double range): the typed readers step over
//   undeclared members checking the grammar only, like serde-style readers. What the records
//   keep is always fully checked, and the untyped harnesses check those rules against nlohmann;
// - the document normalised by the untyped reader and writer (members sorted, escapes and
//   numbers in canonical form) reads to an equal record, so keys are matched after unescaping
//   and values do not depend on how they were spelled.

#include "check.hpp"
#include "json/value.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qm::fuzz {

// The untyped reader's failures that are not about JSON's grammar (see above).
inline bool beyond_grammar(std::string_view error) {
  for (const char* m :
       {json::msg::kRecursionLimit, json::msg::kInvalidCodePoint, json::msg::kLoneSurrogate,
        json::msg::kEndOfHexEscape, json::msg::kNumberOutOfRange}) {
    if (error.starts_with(m)) return true;
  }
  return false;
}

template <class Parse>
auto checked_typed_read(std::string_view input, Parse parse)
    -> std::optional<typename decltype(parse(input))::value_type> {
  auto record = parse(input);
  if (!record) {
    expect_positioned_error(input, record.error());
    return std::nullopt;
  }
  auto value = json::parse_value_body(input);
  if (!value) {
    if (beyond_grammar(value.error())) return std::move(*record);
    fail("typed reader accepts what the untyped reader rejects", value.error());
  }
  if (!value->is_object() && !value->is_array()) fail("typed reader accepts a scalar");
  const std::string normal = json::to_text(*value);
  auto again = parse(normal);
  if (!again) fail("normalised document does not read", again.error() + "\n" + normal);
  if (!(*again == *record)) fail("normalised document reads to another record", normal);
  return std::move(*record);
}

// True when `text` has no whitespace outside its strings.
bool is_compact(std::string_view text);

}  // namespace qm::fuzz
