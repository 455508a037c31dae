#pragma once

// Untyped JSON values (what the program passes on without a record type). nlohmann::json is only
// the container: our own reader fills it and our own writer prints it. Objects are ordered by key
// (byte order) and a key given twice keeps its last value.

#include "json/reader.hpp"
#include "json/typed.hpp"

#include <nlohmann/json.hpp>

#include <expected>
#include <string>
#include <string_view>

namespace qm::json {

using Value = nlohmann::json;

// Reads one value at the reader's position; nesting deeper than the reader's limit fails with
// "recursion limit exceeded".
Result<Value> read_value(Reader& r);

// A whole body holding exactly one value.
std::expected<Value, std::string> parse_value_body(std::string_view body);

// The same, holding at most `max_values` values (every scalar, array and object counts one,
// keys do not), failing with "too many values" past it. A tree costs several times its text,
// tiny values most of all: the budget bounds the memory an outside answer can take.
std::expected<Value, std::string> parse_value_body(std::string_view body, std::size_t max_values);

// Compact text: members in key order, floats in shortest round-trip form with ".0" for
// integral values, non-finite floats as null.
void write_value(std::string& out, const Value& v);
std::string to_text(const Value& v);

// Reads a typed value out of an untyped one, with the same messages as reading it from text,
// but without a position (the value came from no text).
template <class T>
std::expected<T, std::string> from_value(const Value& v) {
  const std::string text = to_text(v);
  Reader r(text);
  auto out = ValueIo<T>::read(r);
  if (!out) return std::unexpected(std::move(out.error().message));
  return std::move(*out);
}

template <>
struct ValueIo<Value> {
  static Result<Value> read(Reader& r) { return read_value(r); }
  static void write(std::string& out, const Value& v) { write_value(out, v); }
};

}  // namespace qm::json
