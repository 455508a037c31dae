#pragma once

#include "json/error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::json {

// A number as the reader found it: non-negative integers are unsigned, negative ones signed,
// and anything with a fraction or exponent (or out of the 64-bit range) a double.
struct Number {
  enum class Kind { kUnsigned, kSigned, kFloat };
  Kind kind = Kind::kUnsigned;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double f = 0.0;
};

// What a value was, for "invalid type"/"invalid value" messages ("integer `5`", "null", ...).
std::string describe_number(const Number& n);
// A text longer than kDescribedStringBytes is quoted up to there (never inside a character),
// followed by "…" and its whole length: `string "abc…" (31457280 bytes)`.
inline constexpr std::size_t kDescribedStringBytes = 64;
std::string describe_string(std::string_view s);

// The single-pass pull reader the typed readers and the untyped reader are built on. It owns no
// copy of the input; the input must outlive it. Nothing here recurses on the input's depth.
class Reader {
 public:
  static constexpr int kDepthLimit = 128;

  explicit Reader(std::string_view input) : in_(input) {}

  // --- errors ---------------------------------------------------------------------------
  // Position of the last byte consumed.
  Error error(std::string message) const;
  // Position of the next byte to be consumed.
  Error peek_error(std::string message) const;
  // Gives a position-less error the position of the last byte consumed.
  Error fix(Error e) const;
  // A record rule's error (no position yet).
  static Error custom(std::string message) { return Error{std::move(message)}; }
  static Error invalid_type(std::string_view unexpected, std::string_view expected);
  static Error invalid_value(std::string_view unexpected, std::string_view expected);

  // --- bytes ------------------------------------------------------------------------------
  // Skips JSON whitespace and returns the next byte without consuming it.
  std::optional<unsigned char> parse_whitespace();
  std::optional<unsigned char> peek() const {
    if (pos_ < in_.size()) return static_cast<unsigned char>(in_[pos_]);
    return std::nullopt;
  }
  void eat() { ++pos_; }
  std::size_t offset() const { return pos_; }

  // --- tokens ----------------------------------------------------------------------------
  // The rest of a literal whose first byte was consumed ("ull", "rue", "alse").
  Result<void> parse_ident(std::string_view rest);
  // A string whose opening quote was consumed; escapes decoded, UTF-8 checked.
  Result<std::string> parse_str();
  // The same string as a view into the input when it holds no escapes, else decoded into
  // `scratch`.
  Result<std::string_view> parse_str_view(std::string& scratch);
  // A number whose sign (if any) was consumed.
  Result<Number> parse_number(bool positive);
  // Reads whatever value comes next only to name it in an "invalid type" error against
  // `expected`; syntax errors on the way win.
  Error peek_invalid_type(std::string_view expected);
  // Steps over one well-formed value of any depth, storing nothing.
  Result<void> ignore_value();
  // After the top-level value: only whitespace may follow.
  Result<void> end();

  // --- containers ---------------------------------------------------------------------------
  // Depth accounting for a nested '[' or '{' that is about to be consumed.
  Result<void> enter();
  void leave() { ++depth_left_; }
  // Inside a list: is there another element? Consumes the separating comma.
  Result<bool> has_next_element(bool& first);
  Result<void> end_seq();
  // Inside an object: the next key (unescaped), or nothing at '}'. Consumes the comma.
  Result<std::optional<std::string>> next_key(bool& first);
  // Like next_key without copying: the view points into the input, or into `scratch` when the
  // key holds escapes, and stays valid until the next call.
  Result<std::optional<std::string_view>> next_key_view(bool& first, std::string& scratch);
  Result<void> parse_object_colon();
  Result<void> end_map();

 private:
  Error at(std::size_t index, std::string message) const;
  Result<void> parse_escape(std::string& out);
  Result<std::uint16_t> decode_hex_escape();
  Result<void> ignore_str();
  Result<void> ignore_escape();
  Result<void> ignore_number();
  Result<Number> parse_decimal_or_exponent(bool positive, std::size_t start);

  std::string_view in_;
  std::size_t pos_ = 0;
  int depth_left_ = kDepthLimit;
};

}  // namespace qm::json
