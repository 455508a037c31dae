/*
 * Reads JSON text into a value tree and prints such a tree back as text. Both directions are
 * recursive: one call handles one value and calls itself for each array element or object member.
 * The reader keeps the position and the nesting depth, while a counter passed by reference limits
 * how many values a whole tree may hold. The first error ends the read and travels up through
 * every level, so a partly filled array or object is dropped.
 */
#include "json/value.hpp"

#include <limits>

namespace qm::json {

namespace {

constexpr std::string_view kTooManyValues = "too many values";

Result<Value> read_budgeted(Reader& r, std::size_t& budget) {
  // Checked before the value is looked at: with a budget of 2, [1,2] spends one on the array and
  // one on the 1, then fails at the 2.
  if (budget == 0) return std::unexpected(r.peek_error(std::string(kTooManyValues)));
  --budget;
  const auto c = r.parse_whitespace();
  if (!c) return std::unexpected(r.peek_error(msg::kEofValue));
  switch (*c) {
    case 'n':
      // The first letter is consumed here, so only the rest of the word is left to match.
      r.eat();
      if (auto e = r.parse_ident("ull"); !e) return std::unexpected(std::move(e.error()));
      return Value(nullptr);
    case 't':
      r.eat();
      if (auto e = r.parse_ident("rue"); !e) return std::unexpected(std::move(e.error()));
      return Value(true);
    case 'f':
      r.eat();
      if (auto e = r.parse_ident("alse"); !e) return std::unexpected(std::move(e.error()));
      return Value(false);
    case '"': {
      r.eat();
      auto s = r.parse_str();
      if (!s) return std::unexpected(std::move(s.error()));
      return Value(std::move(*s));
    }
    case '[': {
      if (auto e = r.enter(); !e) return std::unexpected(std::move(e.error()));
      r.eat();
      Value arr = Value::array();
      // Each array has its own flag, so a nested array starts afresh without disturbing the
      // separator handling of the outer one.
      bool first = true;
      while (true) {
        auto more = r.has_next_element(first);
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) break;
        auto v = read_budgeted(r, budget);
        if (!v) return v;
        arr.push_back(std::move(*v));
      }
      // Pairs with enter() on the path that succeeds; without it, sibling arrays would add up as
      // if they were nested.
      r.leave();
      if (auto e = r.end_seq(); !e) return std::unexpected(std::move(e.error()));
      return arr;
    }
    case '{': {
      if (auto e = r.enter(); !e) return std::unexpected(std::move(e.error()));
      r.eat();
      Value obj = Value::object();
      bool first = true;
      while (true) {
        auto key = r.next_key(first);
        if (!key) return std::unexpected(std::move(key.error()));
        // The result has two layers: an error, or an optional key that is empty once the object
        // has ended. Hence the double dereference below.
        if (!*key) break;
        if (auto e = r.parse_object_colon(); !e) return std::unexpected(std::move(e.error()));
        auto v = read_budgeted(r, budget);
        if (!v) return v;
        obj[std::move(**key)] = std::move(*v);  // a repeated key keeps its last value
      }
      r.leave();
      if (auto e = r.end_map(); !e) return std::unexpected(std::move(e.error()));
      return obj;
    }
    default:
      break;
  }
  const bool negative = *c == '-';
  if (!negative && !(*c >= '0' && *c <= '9'))
    return std::unexpected(r.peek_error(msg::kExpectedValue));
  // The sign is consumed here and handed on as a flag: for -5 the reader stands at the 5 and gets
  // false.
  if (negative) r.eat();
  auto n = r.parse_number(!negative);
  if (!n) return std::unexpected(std::move(n.error()));
  switch (n->kind) {
    case Number::Kind::kUnsigned:
      return Value(n->u);
    case Number::Kind::kSigned:
      return Value(n->i);
    case Number::Kind::kFloat:
      break;
  }
  return Value(n->f);
}

}  // namespace

Result<Value> read_value(Reader& r) {
  // Every value takes at least one byte of text, so this budget cannot run out before the input
  // does.
  std::size_t unlimited = std::numeric_limits<std::size_t>::max();
  return read_budgeted(r, unlimited);
}

std::expected<Value, std::string> parse_value_body(std::string_view body) {
  return parse_body(body, [](Reader& r) { return read_value(r); });
}

std::expected<Value, std::string> parse_value_body(std::string_view body, std::size_t max_values) {
  return parse_body(body, [max_values](Reader& r) {
    // The captured limit is const inside the lambda, so the count runs down on a local copy that
    // the whole recursion shares.
    std::size_t budget = max_values;
    return read_budgeted(r, budget);
  });
}

void write_value(std::string& out, const Value& v) {
  switch (v.type()) {
    case Value::value_t::null:
    // Neither a discarded value nor the binary case below has a JSON text form; null keeps the
    // surrounding array or object well formed.
    case Value::value_t::discarded:
      out += "null";
      return;
    case Value::value_t::boolean:
      write_bool(out, v.get<bool>());
      return;
    case Value::value_t::number_integer:
      write_i64(out, v.get<std::int64_t>());
      return;
    case Value::value_t::number_unsigned:
      write_u64(out, v.get<std::uint64_t>());
      return;
    case Value::value_t::number_float:
      write_f64(out, v.get<double>());
      return;
    case Value::value_t::string:
      write_string(out, v.get_ref<const std::string&>());
      return;
    case Value::value_t::binary:
      out += "null";
      return;
    case Value::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        // The comma goes before each element but the first, so an empty array prints as [] and no
        // comma trails.
        if (!first) out += ',';
        first = false;
        write_value(out, e);
      }
      out += ']';
      return;
    }
    case Value::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [k, e] : v.items()) {
        if (!first) out += ',';
        first = false;
        write_string(out, k);
        out += ':';
        write_value(out, e);
      }
      out += '}';
      return;
    }
  }
}

std::string to_text(const Value& v) {
  std::string out;
  write_value(out, v);
  return out;
}

}  // namespace qm::json
