/*
 * Reads one JSON string, boolean or number by looking at its first non-blank byte, which decides
 * between the token's own parser and an "invalid type" error; running out of input is reported
 * separately.
 */
#include "json/typed.hpp"

namespace qm::json {

Result<std::string> read_string(Reader& r) {
  const auto c = r.parse_whitespace();
  if (!c) return std::unexpected(r.peek_error(msg::kEofValue));
  if (*c != '"') return std::unexpected(r.peek_invalid_type("a string"));
  r.eat();
  return r.parse_str();
}

Result<bool> read_bool(Reader& r) {
  const auto c = r.parse_whitespace();
  if (!c) return std::unexpected(r.peek_error(msg::kEofValue));
  // The first letter commits the choice: `tru` then fails inside the literal, not as an invalid
  // type.
  if (*c == 't') {
    r.eat();
    if (auto e = r.parse_ident("rue"); !e) return std::unexpected(std::move(e.error()));
    return true;
  }
  if (*c == 'f') {
    r.eat();
    if (auto e = r.parse_ident("alse"); !e) return std::unexpected(std::move(e.error()));
    return false;
  }
  return std::unexpected(r.peek_invalid_type("a boolean"));
}

Result<Number> read_number(Reader& r, std::string_view expected) {
  const auto c = r.parse_whitespace();
  if (!c) return std::unexpected(r.peek_error(msg::kEofValue));
  // The sign is consumed here because parse_number expects it gone, while a leading digit stays
  // for parse_number to read.
  if (*c == '-') {
    r.eat();
    return r.parse_number(false);
  }
  if (*c >= '0' && *c <= '9') return r.parse_number(true);
  return std::unexpected(r.peek_invalid_type(expected));
}

Result<double> read_f64(Reader& r) {
  auto n = read_number(r, "f64");
  if (!n) return std::unexpected(std::move(n.error()));
  switch (n->kind) {
    case Number::Kind::kUnsigned:
      // Integers beyond 2^53 can round: 9007199254740993 becomes 9007199254740992.
      return static_cast<double>(n->u);
    case Number::Kind::kSigned:
      return static_cast<double>(n->i);
    case Number::Kind::kFloat:
      break;
  }
  return n->f;
}

}  // namespace qm::json
