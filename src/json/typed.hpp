/*
 * Maps C++ types to JSON at compile time. ValueIo selects the reader and writer for a type, and
 * containers and records call ValueIo again for their parts, so the nesting of the C++ type steers
 * the parse. For a record, read_record matches the input against the FieldDesc table in
 * RecordInfo, and write_record walks the same table to produce output. The Reader passed down
 * through each call is the shared state, carrying the position and the remaining depth, and the
 * first error ends the read. parse_body wraps one such read into a check of a complete text.
 */
#pragma once

// Typed reading and writing: records described once by a field table, read in one pass from the
// bytes (object or array form) and written as compact objects in declaration order.

#include "json/reader.hpp"
#include "json/writer.hpp"

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qm::json {

// What a field holds when its key is missing: an error, the member's default value, or nothing
// (an optional member). Null is accepted only where the member's type is optional.
enum class Presence { kRequired, kDefault, kOptional };

// Ties one key to one member of T. Plain function pointers hide the member's type, so fields of
// different types fit in one array. `read` is null for entries made by out_field.
template <class T>
struct FieldDesc {
  std::string_view key;
  Presence presence;
  Result<void> (*read)(Reader&, T&);
  void (*write)(std::string&, const T&);
};

// Specialise for each record: `static constexpr std::string_view name` and
// `static constexpr std::array<FieldDesc<T>, N> fields`.
template <class T>
struct RecordInfo;

// Tests only that a RecordInfo specialisation with both names exists, not what its table holds.
template <class T>
concept JsonRecord = requires {
  RecordInfo<T>::name;
  RecordInfo<T>::fields;
};

// There is no general definition, so a member type without a matching specialisation fails to
// compile.
template <class T>
struct ValueIo;

// --- primitives ---------------------------------------------------------------------------

Result<std::string> read_string(Reader& r);
Result<bool> read_bool(Reader& r);
Result<double> read_f64(Reader& r);
// The next value as a number, or its "invalid type" error against `expected`.
Result<Number> read_number(Reader& r, std::string_view expected);

template <class I>
constexpr std::string_view int_name() {
  if constexpr (std::is_same_v<I, std::int32_t>)
    return "i32";
  else if constexpr (std::is_same_v<I, std::uint32_t>)
    return "u32";
  else if constexpr (std::is_same_v<I, std::int64_t>)
    return "i64";
  else
    return "u64";
}

// Range-checks the parsed number before narrowing it. For i32, 2147483647 is accepted, while
// 2147483648 arrives as unsigned, exceeds the maximum and falls through to the "invalid value"
// error at the bottom.
template <std::integral I>
Result<I> read_int(Reader& r) {
  constexpr std::string_view name = int_name<I>();
  auto n = read_number(r, name);
  if (!n) return std::unexpected(std::move(n.error()));
  switch (n->kind) {
    case Number::Kind::kUnsigned:
      if (n->u <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
        return static_cast<I>(n->u);
      }
      break;
    case Number::Kind::kSigned:
      // The signedness test comes first, so a negative number never converts to an unsigned type:
      // -1 read as u32 is an invalid value.
      if (std::is_signed_v<I> && n->i >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
          n->i <= static_cast<std::int64_t>(std::numeric_limits<I>::max())) {
        return static_cast<I>(n->i);
      }
      break;
    case Number::Kind::kFloat:
      // The kind decides, not the value: 1.0 is refused although it is whole, and so is an integer
      // too large for 64 bits, since both arrive as doubles. The error is built without a
      // position, so fix adds one.
      return std::unexpected(r.fix(Reader::invalid_type(describe_number(*n), name)));
  }
  return std::unexpected(r.fix(Reader::invalid_value(describe_number(*n), name)));
}

template <>
struct ValueIo<std::string> {
  static Result<std::string> read(Reader& r) { return read_string(r); }
  static void write(std::string& out, const std::string& v) { write_string(out, v); }
};
template <>
struct ValueIo<bool> {
  static Result<bool> read(Reader& r) { return read_bool(r); }
  static void write(std::string& out, bool v) { write_bool(out, v); }
};
template <>
struct ValueIo<double> {
  static Result<double> read(Reader& r) { return read_f64(r); }
  static void write(std::string& out, double v) { write_f64(out, v); }
};
template <class I>
requires std::is_same_v<I, std::int32_t> || std::is_same_v<I, std::uint32_t> ||
    std::is_same_v<I, std::int64_t>
struct ValueIo<I> {
  static Result<I> read(Reader& r) { return read_int<I>(r); }
  static void write(std::string& out, I v) {
    if constexpr (std::is_signed_v<I>) {
      write_i64(out, v);
    } else {
      write_u64(out, v);
    }
  }
};

// --- containers ---------------------------------------------------------------------------

template <class U>
struct ValueIo<std::vector<U>> {
  static Result<std::vector<U>> read(Reader& r) {
    const auto c = r.parse_whitespace();
    if (!c) return std::unexpected(r.peek_error(msg::kEofValue));
    if (*c != '[') return std::unexpected(r.peek_invalid_type("a sequence"));
    // The depth is charged before the bracket is consumed, and given back by leave once the
    // elements are done. Since nested vectors and records recurse through ValueIo, this limit also
    // bounds the call stack.
    if (auto e = r.enter(); !e) return std::unexpected(std::move(e.error()));
    r.eat();
    std::vector<U> out;
    bool first = true;
    while (true) {
      auto more = r.has_next_element(first);
      if (!more) return std::unexpected(std::move(more.error()));
      if (!*more) break;
      auto v = ValueIo<U>::read(r);
      if (!v) return std::unexpected(std::move(v.error()));
      out.push_back(std::move(*v));
    }
    r.leave();
    if (auto e = r.end_seq(); !e) return std::unexpected(std::move(e.error()));
    return out;
  }
  static void write(std::string& out, const std::vector<U>& v) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ',';
      ValueIo<U>::write(out, v[i]);
    }
    out += ']';
  }
};

template <class U>
struct ValueIo<std::optional<U>> {
  static Result<std::optional<U>> read(Reader& r) {
    // An empty result compares unequal to 'n', so end of input falls through to the inner reader,
    // which reports it. An 'n' commits to null, and anything other than `ull` after it is an
    // error.
    if (r.parse_whitespace() == 'n') {
      r.eat();
      if (auto e = r.parse_ident("ull"); !e) return std::unexpected(std::move(e.error()));
      return std::optional<U>{};
    }
    auto v = ValueIo<U>::read(r);
    if (!v) return std::unexpected(std::move(v.error()));
    return std::optional<U>{std::move(*v)};
  }
  static void write(std::string& out, const std::optional<U>& v) {
    if (v) {
      ValueIo<U>::write(out, *v);
    } else {
      // An empty optional still produces a value, so the key written before it in a record is
      // never left dangling.
      write_null(out);
    }
  }
};

// Integer-keyed maps are written as objects with the keys as decimal text, in map order.
template <std::integral K, class V>
struct ValueIo<std::map<K, V>> {
  // Keys are quoted because JSON object names must be strings: {3: true, 10: false} becomes
  // {"3":true,"10":false}. With no read here, a map member can be listed through out_field but not
  // through field, which would fail to compile.
  static void write(std::string& out, const std::map<K, V>& m) {
    out += '{';
    bool first = true;
    for (const auto& [k, v] : m) {
      if (!first) out += ',';
      first = false;
      out += '"';
      if constexpr (std::is_signed_v<K>) {
        write_i64(out, k);
      } else {
        write_u64(out, k);
      }
      out += "\":";
      ValueIo<V>::write(out, v);
    }
    out += '}';
  }
};

// --- records ------------------------------------------------------------------------------

namespace detail {

template <class T>
std::string struct_expectation() {
  return "struct " + std::string(RecordInfo<T>::name);
}

template <class T>
std::string length_expectation() {
  const std::size_t n = RecordInfo<T>::fields.size();
  return struct_expectation<T>() + " with " + std::to_string(n) +
         (n == 1 ? " element" : " elements");
}

// Fills obj from the keys in whatever order they come, marking each known field in a bit set.
// Members whose key is absent keep the value they had in obj. Stops at the closing brace and
// leaves it to the caller, as it does the position of its own duplicate and missing field errors.
template <class T>
Result<void> visit_map(Reader& r, T& obj) {
  constexpr auto& fields = RecordInfo<T>::fields;
  // One bit per field in a 64-bit word; a shift by 64 or more would be undefined.
  static_assert(fields.size() <= 64);
  std::uint64_t seen = 0;
  bool first = true;
  std::string scratch;
  while (true) {
    // The key may be a view into `scratch`, so it is used only before the next call overwrites it.
    auto key = r.next_key_view(first, scratch);
    if (!key) return std::unexpected(std::move(key.error()));
    if (!*key) break;
    std::size_t index = fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].key == **key) {
        index = i;
        break;
      }
    }
    // Unknown keys are tolerated, but their values must still be well formed. They set no bit, so
    // repeating one is not an error.
    if (index == fields.size()) {
      if (auto e = r.parse_object_colon(); !e) return e;
      if (auto e = r.ignore_value(); !e) return e;
      continue;
    }
    const std::uint64_t bit = std::uint64_t{1} << index;
    // Checked before the value is read, so a second occurrence cannot overwrite the first.
    if (seen & bit)
      return std::unexpected(Reader::custom("duplicate field `" + std::string(**key) + "`"));
    seen |= bit;
    if (auto e = r.parse_object_colon(); !e) return e;
    if (auto e = fields[index].read(r, obj); !e) return e;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!(seen & (std::uint64_t{1} << i)) && fields[i].presence == Presence::kRequired) {
      return std::unexpected(Reader::custom("missing field `" + std::string(fields[i].key) + "`"));
    }
  }
  return {};
}

// Takes elements by position, in table order. If the list ends early, only kDefault fields may be
// absent; unlike in object form, a kOptional one is an error too. With three required fields and
// one element, the message is "invalid length 1" with "3 elements" expected. Elements beyond the
// table are not read here but left to end_seq.
template <class T>
Result<void> visit_seq(Reader& r, T& obj) {
  constexpr auto& fields = RecordInfo<T>::fields;
  bool first = true;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    auto more = r.has_next_element(first);
    if (!more) return std::unexpected(std::move(more.error()));
    if (*more) {
      if (auto e = fields[i].read(r, obj); !e) return e;
    } else if (fields[i].presence != Presence::kDefault) {
      return std::unexpected(Reader::custom("invalid length " + std::to_string(i) + ", expected " +
                                            length_expectation<T>()));
    }
  }
  return {};
}

}  // namespace detail

// Accepts either form and starts from a value-initialised T, which supplies the defaults for
// absent fields.
template <JsonRecord T>
Result<T> read_record(Reader& r) {
  const auto c = r.parse_whitespace();
  if (!c) return std::unexpected(r.peek_error(msg::kEofValue));
  if (*c != '[' && *c != '{') {
    return std::unexpected(r.peek_invalid_type(detail::struct_expectation<T>()));
  }
  if (auto e = r.enter(); !e) return std::unexpected(std::move(e.error()));
  r.eat();
  T obj{};
  const bool is_seq = *c == '[';
  Result<void> visited = is_seq ? detail::visit_seq(r, obj) : detail::visit_map(r, obj);
  r.leave();
  // Closing is attempted even after a failed visit, and before fix, so an error without a position
  // gets the one reached after this step. The visit's error is then returned ahead of the closing
  // one.
  const Result<void> closed = is_seq ? r.end_seq() : r.end_map();
  if (!visited) return std::unexpected(r.fix(std::move(visited.error())));
  if (!closed) return std::unexpected(closed.error());
  return obj;
}

// Presence plays no part in writing: every field in the table appears, empty optionals as null.
template <JsonRecord T>
void write_record(std::string& out, const T& obj) {
  out += '{';
  bool first = true;
  for (const auto& f : RecordInfo<T>::fields) {
    if (!first) out += ',';
    first = false;
    write_string(out, f.key);
    out += ':';
    f.write(out, obj);
  }
  out += '}';
}

template <JsonRecord T>
struct ValueIo<T> {
  static Result<T> read(Reader& r) { return read_record<T>(r); }
  static void write(std::string& out, const T& v) { write_record(out, v); }
};

// --- field tables ---------------------------------------------------------------------------

template <class M>
struct MemberPointer;
// Splits a pointer to member into its class and member types, so a table entry needs to name only
// the pointer.
template <class C, class M>
struct MemberPointer<M C::*> {
  using Class = C;
  using Member = M;
};

// A field read and written through ValueIo of the member's type.
template <auto Member>
constexpr auto field(std::string_view key, Presence presence) {
  using C = typename MemberPointer<decltype(Member)>::Class;
  using M = typename MemberPointer<decltype(Member)>::Member;
  // Member is a template argument, so the lambdas capture nothing and convert to plain function
  // pointers. The member is assigned only after its value was read successfully.
  return FieldDesc<C>{key, presence,
                      [](Reader& r, C& obj) -> Result<void> {
                        auto v = ValueIo<M>::read(r);
                        if (!v) return std::unexpected(std::move(v.error()));
                        obj.*Member = std::move(*v);
                        return {};
                      },
                      [](std::string& out, const C& obj) { ValueIo<M>::write(out, obj.*Member); }};
}

// A write-only field (records the program never reads).
template <auto Member>
constexpr auto out_field(std::string_view key) {
  using C = typename MemberPointer<decltype(Member)>::Class;
  using M = typename MemberPointer<decltype(Member)>::Member;
  // With a null `read`, a record holding such a field must not go through read_record, which calls
  // that pointer without a test. The presence given here has no effect on writing.
  return FieldDesc<C>{key, Presence::kRequired, nullptr,
                      [](std::string& out, const C& obj) { ValueIo<M>::write(out, obj.*Member); }};
}

// --- whole bodies ---------------------------------------------------------------------------

// Reads exactly one value with `read`, then allows only whitespace. Errors as their full text.
template <class F>
auto parse_body(std::string_view body, F&& read)
    -> std::expected<typename std::invoke_result_t<F, Reader&>::value_type, std::string> {
  // The reader only views `body`, which must stay alive during the call. A good value followed by
  // other text, such as `1 2`, still fails at end.
  Reader r(body);
  auto v = read(r);
  if (!v) return std::unexpected(v.error().text());
  if (auto e = r.end(); !e) return std::unexpected(e.error().text());
  return std::move(*v);
}

}  // namespace qm::json
