/*
 * Reads JSON text in one forward pass over a byte position, either handing values to callers or
 * skipping them unread. Callers step through arrays and objects with has_next_element and
 * next_key, read the colon after each key, and finish with the matching end call. String routines
 * start just after the opening quote and number routines after a minus sign. A failure is returned
 * as an Error whose line and column come from the current position, so where the position stands
 * when it is raised decides what is reported.
 */
#include "json/reader.hpp"

#include "json/number_format.hpp"
#include "json/utf8.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace qm::json {

std::string Error::text() const {
  if (line == 0) return message;
  return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// Keeps integers and doubles apart in messages: 5 reads as integer `5`, 5.0 as floating point
// `5.0`.
std::string describe_number(const Number& n) {
  switch (n.kind) {
    case Number::Kind::kUnsigned:
      return "integer `" + std::to_string(n.u) + "`";
    case Number::Kind::kSigned:
      return "integer `" + std::to_string(n.i) + "`";
    case Number::Kind::kFloat:
      break;
  }
  std::string s = "floating point `";
  append_f64(s, n.f);
  s += '`';
  return s;
}

std::string describe_string(std::string_view s) {
  // Quoted and escaped the way a debug print of the text shows it. A long text is quoted only in
  // part: error texts travel to the page and the log, and a 30 MB answer must not travel with it.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string_view quoted = s;
  if (quoted.size() > kDescribedStringBytes) {
    // Continuation bytes look like 10xxxxxx. Backing off them puts the cut at the start of a
    // character, so the quoted part does not end in half of one.
    std::size_t cut = kDescribedStringBytes;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    quoted = s.substr(0, cut);
  }
  std::string out = "string \"";
  for (unsigned char c : quoted) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\u{";
          if (c >= 0x10) out += kHex[c >> 4];
          out += kHex[c & 0xf];
          out += '}';
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  if (quoted.size() < s.size()) {
    out += "\u2026\" (" + std::to_string(s.size()) + " bytes)";
    return out;
  }
  out += '"';
  return out;
}

Error Reader::at(std::size_t index, std::string message) const {
  index = std::min(index, in_.size());
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    if (in_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return Error{std::move(message), line, index - line_start};
}

// For errors raised after the offending byte was consumed: the position is already past it, so the
// column counts it.
Error Reader::error(std::string message) const {
  return at(pos_, std::move(message));
}

// For errors raised while the offending byte is still unread. Adding one gives the column error()
// would give after consuming it; at the end of the input it stays there.
Error Reader::peek_error(std::string message) const {
  return at(std::min(in_.size(), pos_ + 1), std::move(message));
}

Error Reader::fix(Error e) const {
  // A position set earlier is closer to the cause than the current one, so it is kept.
  if (e.line != 0) return e;
  return error(std::move(e.message));
}

Error Reader::invalid_type(std::string_view unexpected, std::string_view expected) {
  std::string m = "invalid type: ";
  m.append(unexpected).append(", expected ").append(expected);
  return custom(std::move(m));
}

Error Reader::invalid_value(std::string_view unexpected, std::string_view expected) {
  std::string m = "invalid value: ";
  m.append(unexpected).append(", expected ").append(expected);
  return custom(std::move(m));
}

// Stops at the next significant byte and returns it unread; the caller consumes it once accepted.
// An empty result means the input ended.
std::optional<unsigned char> Reader::parse_whitespace() {
  while (pos_ < in_.size()) {
    const char c = in_[pos_];
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return static_cast<unsigned char>(c);
    ++pos_;
  }
  return std::nullopt;
}

// Called with the first letter already consumed, so "rue" completes true. What follows the word is
// not looked at: in nullx the x is left for the next structural check.
Result<void> Reader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    if (pos_ >= in_.size()) return std::unexpected(error(msg::kEofValue));
    const char c = in_[pos_++];
    if (c != expected) return std::unexpected(error(msg::kExpectedIdent));
  }
  return {};
}

Result<std::uint16_t> Reader::decode_hex_escape() {
  // With fewer than four bytes left the error is an unexpected end, whatever those bytes are, and
  // it is placed at the end of the input.
  if (in_.size() - pos_ < 4) {
    pos_ = in_.size();
    return std::unexpected(error(msg::kEofString));
  }
  std::uint16_t n = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = in_[pos_++];
    int v;
    if (c >= '0' && c <= '9') {
      v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      v = c - 'A' + 10;
    } else {
      // Reported right after the first byte that is not a hex digit.
      return std::unexpected(error(msg::kInvalidEscape));
    }
    // Each digit shifts the earlier ones up four bits: 00e9 runs through 0, 0, 0xE and 0xE9.
    n = static_cast<std::uint16_t>((n << 4) | v);
  }
  return n;
}

// Starts after the backslash and appends one decoded character to out.
Result<void> Reader::parse_escape(std::string& out) {
  if (pos_ >= in_.size()) return std::unexpected(error(msg::kEofString));
  const char c = in_[pos_++];
  switch (c) {
    case '"':
      out += '"';
      return {};
    case '\\':
      out += '\\';
      return {};
    case '/':
      out += '/';
      return {};
    case 'b':
      out += '\b';
      return {};
    case 'f':
      out += '\f';
      return {};
    case 'n':
      out += '\n';
      return {};
    case 'r':
      out += '\r';
      return {};
    case 't':
      out += '\t';
      return {};
    case 'u':
      break;
    default:
      return std::unexpected(error(msg::kInvalidEscape));
  }
  auto n = decode_hex_escape();
  if (!n) return std::unexpected(n.error());
  if (*n >= 0xDC00 && *n <= 0xDFFF) return std::unexpected(error(msg::kLoneSurrogate));
  // Outside the surrogate range a single escape is already a whole code point.
  if (*n < 0xD800 || *n > 0xDBFF) {
    append_utf8(out, *n);
    return {};
  }
  // A leading surrogate must be followed by an escaped trailing one.
  for (char expected : {'\\', 'u'}) {
    if (pos_ >= in_.size()) return std::unexpected(error(msg::kEofString));
    const bool match = in_[pos_] == expected;
    ++pos_;
    if (!match) return std::unexpected(error(msg::kEndOfHexEscape));
  }
  auto n2 = decode_hex_escape();
  if (!n2) return std::unexpected(n2.error());
  if (*n2 < 0xDC00 || *n2 > 0xDFFF) return std::unexpected(error(msg::kLoneSurrogate));
  append_utf8(out, 0x10000 + ((static_cast<char32_t>(*n - 0xD800) << 10) | (*n2 - 0xDC00)));
  return {};
}

Result<std::string> Reader::parse_str() {
  std::string out;
  // Start of the raw bytes not yet copied to out; it moves on after each decoded escape.
  std::size_t run = pos_;
  // Escapes always decode to valid UTF-8, so only raw bytes >= 0x80 call for the check.
  unsigned char high = 0;
  while (true) {
    // Copy plain runs in one go.
    while (pos_ < in_.size()) {
      const unsigned char c = static_cast<unsigned char>(in_[pos_]);
      if (c == '"' || c == '\\' || c < 0x20) break;
      // Or-ing the bytes keeps the top bit once one of them has it, so pure ASCII text skips the
      // UTF-8 check.
      high |= c;
      ++pos_;
    }
    if (pos_ >= in_.size()) return std::unexpected(error(msg::kEofString));
    const unsigned char c = static_cast<unsigned char>(in_[pos_]);
    out.append(in_.data() + run, pos_ - run);
    ++pos_;
    if (c == '"') {
      // The check waits for the closing quote, so ill-formed bytes are reported right after that
      // quote and not where they stand.
      if ((high & 0x80) && !is_valid_utf8(out)) {
        return std::unexpected(error(msg::kInvalidCodePoint));
      }
      return out;
    }
    // Just a quote, a backslash or a control byte ends a run, so what remains here is a raw
    // control byte, which must be escaped in JSON.
    if (c != '\\') return std::unexpected(error(msg::kControlChar));
    if (auto r = parse_escape(out); !r) return std::unexpected(r.error());
    run = pos_;
  }
}

// Without escapes the result is a view into the input and nothing is copied; otherwise it is a
// view of scratch. It must not be used after the input is gone or scratch is changed.
Result<std::string_view> Reader::parse_str_view(std::string& scratch) {
  const std::size_t start = pos_;
  unsigned char high = 0;
  while (pos_ < in_.size()) {
    const unsigned char c = static_cast<unsigned char>(in_[pos_]);
    if (c == '"' || c == '\\' || c < 0x20) break;
    high |= c;
    ++pos_;
  }
  if (pos_ < in_.size() && in_[pos_] == '"') {
    const std::string_view s = in_.substr(start, pos_ - start);
    ++pos_;
    if ((high & 0x80) && !is_valid_utf8(s)) return std::unexpected(error(msg::kInvalidCodePoint));
    return s;
  }
  // Escapes (or an error): decode the slow way from the start.
  pos_ = start;
  // Reading again from the start also gives errors the same text and position as a direct
  // parse_str call.
  auto s = parse_str();
  if (!s) return std::unexpected(std::move(s.error()));
  scratch = std::move(*s);
  return std::string_view(scratch);
}

Result<void> Reader::ignore_escape() {
  if (pos_ >= in_.size()) return std::unexpected(error(msg::kEofString));
  switch (in_[pos_++]) {
    case '"':
    case '\\':
    case '/':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
      return {};
    case 'u':
      if (auto r = decode_hex_escape(); !r) return std::unexpected(r.error());
      return {};
    default:
      return std::unexpected(error(msg::kInvalidEscape));
  }
}

Result<void> Reader::ignore_str() {
  while (true) {
    while (pos_ < in_.size()) {
      const unsigned char c = static_cast<unsigned char>(in_[pos_]);
      if (c == '"' || c == '\\' || c < 0x20) break;
      ++pos_;
    }
    if (pos_ >= in_.size()) return std::unexpected(error(msg::kEofString));
    const char c = in_[pos_];
    if (c == '"') {
      ++pos_;
      return {};
    }
    if (c != '\\') return std::unexpected(error(msg::kControlChar));
    ++pos_;
    if (auto r = ignore_escape(); !r) return r;
  }
}

namespace {
bool is_digit(std::optional<unsigned char> c) {
  return c && *c >= '0' && *c <= '9';
}
}  // namespace

// Expects a minus sign to be consumed and passed as positive = false. Whole numbers stay exact,
// unsigned or signed; a fraction, an exponent or too many digits leads to a double.
Result<Number> Reader::parse_number(bool positive) {
  const std::size_t start = pos_;
  if (pos_ >= in_.size()) return std::unexpected(error(msg::kEofValue));
  const char first = in_[pos_++];
  std::uint64_t significand = 0;
  bool overflow = false;
  if (first == '0') {
    // A leading zero must stand alone: 01 is refused at its second digit.
    if (is_digit(peek())) return std::unexpected(peek_error(msg::kInvalidNumber));
  } else if (first >= '1' && first <= '9') {
    significand = static_cast<std::uint64_t>(first - '0');
    while (is_digit(peek())) {
      const auto digit = static_cast<std::uint64_t>(in_[pos_] - '0');
      // Tested before multiplying, so the sum cannot wrap. 18446744073709551615 still fits; ending
      // in 6 instead it sets overflow, and later digits are then just passed over.
      if (!overflow && significand > (UINT64_MAX - digit) / 10) overflow = true;
      if (!overflow) significand = significand * 10 + digit;
      ++pos_;
    }
  } else {
    return std::unexpected(error(msg::kInvalidNumber));
  }
  const auto next = peek();
  if (overflow || (next && (*next == '.' || *next == 'e' || *next == 'E'))) {
    // Reads again from the first digit, so the double comes from the full text and not from the
    // partly summed significand.
    auto r = parse_decimal_or_exponent(positive, start);
    if (!r) return r;
    return r;
  }
  Number n;
  if (positive) {
    n.kind = Number::Kind::kUnsigned;
    n.u = significand;
  } else if (significand == 0 || significand > (std::uint64_t{1} << 63)) {
    // -0 becomes the double -0.0, since no integer holds a negative zero. Magnitudes above 2^63 do
    // not fit a signed 64-bit integer and become doubles too.
    n.kind = Number::Kind::kFloat;
    n.f = -static_cast<double>(significand);
  } else {
    n.kind = Number::Kind::kSigned;
    // Unsigned subtraction wraps by definition, so a significand of 2^63 gives INT64_MIN without
    // signed overflow.
    n.i = static_cast<std::int64_t>(0 - significand);
  }
  return n;
}

// Takes start at the first digit, past any minus; the sign is applied to the finished value.
Result<Number> Reader::parse_decimal_or_exponent(bool positive, std::size_t start) {
  // Integer digits beyond the 64-bit range have been consumed already.
  while (is_digit(peek())) ++pos_;
  if (peek() == '.') {
    ++pos_;
    if (!is_digit(peek())) {
      // A point needs a digit after it: 1.x is an invalid number, while 1. at the end of the input
      // is an unexpected end.
      if (peek()) return std::unexpected(peek_error(msg::kInvalidNumber));
      return std::unexpected(peek_error(msg::kEofValue));
    }
    while (is_digit(peek())) ++pos_;
  }
  if (peek() == 'e' || peek() == 'E') {
    ++pos_;
    if (peek() == '+' || peek() == '-') ++pos_;
    if (pos_ >= in_.size()) return std::unexpected(error(msg::kEofValue));
    const char c = in_[pos_++];
    if (c < '0' || c > '9') return std::unexpected(error(msg::kInvalidNumber));
    // An exponent beyond the 32-bit range on a non-zero number is out of range as soon as its
    // digits say so; the error points there, not at the number's end.
    const bool positive_exp = in_[pos_ - 2] != '-';
    // Looks at the digits before the exponent alone: 0e99999999999 is accepted as zero, while
    // 1e99999999999 is out of range.
    const char* mantissa_end = std::find_if(in_.data() + start, in_.data() + pos_,
                                            [](char d) { return d == 'e' || d == 'E'; });
    const bool zero_significand =
        std::none_of(in_.data() + start, mantissa_end, [](char d) { return d >= '1' && d <= '9'; });
    std::int64_t exp = c - '0';
    while (is_digit(peek())) {
      // The cap at 2^40 keeps the sum from overflowing on a long digit run, yet stays above
      // INT32_MAX so the test below still holds.
      exp = std::min<std::int64_t>(exp * 10 + (in_[pos_++] - '0'), std::int64_t{1} << 40);
      if (exp > INT32_MAX && positive_exp && !zero_significand) {
        return std::unexpected(error(msg::kNumberOutOfRange));
      }
    }
  }
  const char* b = in_.data() + start;
  const char* e = in_.data() + pos_;
  double value = 0.0;
  // from_chars ignores the locale, so the decimal point is a dot on every system.
  const auto [ptr, ec] = std::from_chars(b, e, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too large, or so small it rounds to zero: tell them apart by the decimal exponent of the
    // first significant digit. 64 bits wide everywhere (`long` has 32 on Windows).
    std::int64_t magnitude = 0;
    // magnitude ends as the count of integer digits from the first non-zero one, or minus the
    // zeros between the point and that digit: 123.4 gives 3 and 0.005 gives -2.
    bool seen_point = false, seen_digit = false;
    const char* p = b;
    for (; p < e && *p != 'e' && *p != 'E'; ++p) {
      if (*p == '.') {
        seen_point = true;
      } else if (!seen_digit && *p == '0') {
        if (seen_point) --magnitude;
      } else {
        seen_digit = true;
        if (!seen_point) ++magnitude;
      }
    }
    std::int64_t exponent = 0;
    if (p < e) {
      ++p;
      bool neg = false;
      if (*p == '+' || *p == '-') neg = *p++ == '-';
      for (; p < e; ++p)
        exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), std::int64_t{1} << 40);
      if (neg) exponent = -exponent;
    }
    // 1e400 gives 1 + 400 = 401 and is refused; 1e-400 gives 1 - 400 = -399 and becomes zero.
    if (seen_digit && magnitude + exponent > 0)
      return std::unexpected(error(msg::kNumberOutOfRange));
    value = 0.0;
  } else if (ec != std::errc() || ptr != e) {
    return std::unexpected(error(msg::kInvalidNumber));
  }
  Number n;
  n.kind = Number::Kind::kFloat;
  // Negating a zero keeps the sign, so -1e-400 is read as -0.0.
  n.f = positive ? value : -value;
  return n;
}

// Checks the grammar without computing a value, so 1e999 passes in a skipped field although
// parse_number refuses it. The minus sign must be consumed already.
Result<void> Reader::ignore_number() {
  if (pos_ >= in_.size()) return std::unexpected(error(msg::kInvalidNumber));
  const char first = in_[pos_];
  if (first == '0') {
    ++pos_;
    if (is_digit(peek())) return std::unexpected(peek_error(msg::kInvalidNumber));
  } else if (first >= '1' && first <= '9') {
    ++pos_;
    while (is_digit(peek())) ++pos_;
  } else {
    ++pos_;
    return std::unexpected(error(msg::kInvalidNumber));
  }
  if (peek() == '.') {
    ++pos_;
    if (!is_digit(peek())) return std::unexpected(peek_error(msg::kInvalidNumber));
    while (is_digit(peek())) ++pos_;
  }
  if (peek() == 'e' || peek() == 'E') {
    ++pos_;
    if (peek() == '+' || peek() == '-') ++pos_;
    if (!is_digit(peek())) {
      // Steps over the offending byte, if there is one, so the error's column counts it.
      if (pos_ < in_.size()) ++pos_;
      return std::unexpected(error(msg::kInvalidNumber));
    }
    while (is_digit(peek())) ++pos_;
  }
  return {};
}

// Explains why the value ahead does not suit the caller. A scalar is read in full, so the message
// can quote it, and a malformed one returns its own syntax error instead. Arrays and objects are
// named without being read.
Error Reader::peek_invalid_type(std::string_view expected) {
  // The end of the input reads as 0 and lands in the default case.
  const auto c = peek().value_or(0);
  std::string unexpected;
  switch (c) {
    case 'n':
      eat();
      if (auto r = parse_ident("ull"); !r) return r.error();
      unexpected = "null";
      break;
    case 't':
      eat();
      if (auto r = parse_ident("rue"); !r) return r.error();
      unexpected = "boolean `true`";
      break;
    case 'f':
      eat();
      if (auto r = parse_ident("alse"); !r) return r.error();
      unexpected = "boolean `false`";
      break;
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
      const bool positive = c != '-';
      if (!positive) eat();
      auto n = parse_number(positive);
      if (!n) return n.error();
      unexpected = describe_number(*n);
      break;
    }
    case '"': {
      eat();
      auto s = parse_str();
      if (!s) return s.error();
      unexpected = describe_string(*s);
      break;
    }
    case '[':
      unexpected = "sequence";
      break;
    case '{':
      unexpected = "map";
      break;
    default:
      return peek_error(msg::kExpectedValue);
  }
  // The position is after a scalar that was read, but before the bracket of an array or object.
  return fix(invalid_type(unexpected, expected));
}

Result<void> Reader::ignore_value() {
  // An explicit stack of open containers (one byte each) instead of recursion, so a hostile
  // depth costs memory proportional to the input and never the call stack.
  std::string stack;
  // Each round reads one scalar or opens one container, then closes whatever ends there. In an
  // object it also skips the next key and colon, so the following round starts at a value.
  while (true) {
    const auto c = parse_whitespace();
    if (!c) return std::unexpected(peek_error(msg::kEofValue));
    // Stays 0 for a scalar; otherwise it holds the opening bracket of the new container.
    char frame = 0;
    switch (*c) {
      case 'n':
        eat();
        if (auto r = parse_ident("ull"); !r) return r;
        break;
      case 't':
        eat();
        if (auto r = parse_ident("rue"); !r) return r;
        break;
      case 'f':
        eat();
        if (auto r = parse_ident("alse"); !r) return r;
        break;
      case '-':
        eat();
        if (auto r = ignore_number(); !r) return r;
        break;
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9':
        if (auto r = ignore_number(); !r) return r;
        break;
      case '"':
        eat();
        if (auto r = ignore_str(); !r) return r;
        break;
      case '[':
      case '{':
        frame = static_cast<char>(*c);
        eat();
        break;
      default:
        return std::unexpected(peek_error(msg::kExpectedValue));
    }
    bool accept_comma;
    if (frame) {
      // A container just opened may close or begin its first element, but a comma cannot come yet.
      accept_comma = false;
    } else {
      if (stack.empty()) return {};
      // Taken off while its element is finished; it is pushed back below if another element
      // follows.
      frame = stack.back();
      stack.pop_back();
      accept_comma = true;
    }
    // Close as many containers as end here; stop at a comma or a new first element.
    while (true) {
      const auto d = parse_whitespace();
      if (!d) return std::unexpected(peek_error(frame == '[' ? msg::kEofList : msg::kEofObject));
      if (*d == ',' && accept_comma) {
        eat();
        // A closing bracket right after this comma is refused later: [1,] fails in the next round
        // with "expected value", and {"a":1,} at the key check below.
        break;
      }
      if ((*d == ']' && frame == '[') || (*d == '}' && frame == '{')) {
        eat();
        if (stack.empty()) return {};
        frame = stack.back();
        stack.pop_back();
        // The container just closed was itself an element of this outer one, so a comma may
        // follow.
        accept_comma = true;
        continue;
      }
      if (accept_comma) {
        return std::unexpected(peek_error(frame == '[' ? msg::kExpectedListCommaOrEnd
                                                       : msg::kExpectedObjectCommaOrEnd));
      }
      break;
    }
    if (frame == '{') {
      const auto q = parse_whitespace();
      if (!q) return std::unexpected(peek_error(msg::kEofObject));
      if (*q != '"') return std::unexpected(peek_error(msg::kKeyMustBeString));
      eat();
      if (auto r = ignore_str(); !r) return r;
      const auto colon = parse_whitespace();
      if (!colon) return std::unexpected(peek_error(msg::kEofObject));
      if (*colon != ':') return std::unexpected(peek_error(msg::kExpectedColon));
      eat();
    }
    // The container waits here while its element is read: in {"a":[1]} the stack is {[ when the 1
    // is reached.
    stack.push_back(frame);
  }
}

// For use after the top-level value: whitespace may remain, anything else is an error.
Result<void> Reader::end() {
  if (parse_whitespace()) return std::unexpected(peek_error(msg::kTrailingCharacters));
  return {};
}

// Bounds how deep containers nest: with depth_left_ at n, n - 1 nested calls pass and the next one
// fails.
Result<void> Reader::enter() {
  if (--depth_left_ == 0) return std::unexpected(peek_error(msg::kRecursionLimit));
  return {};
}

// True leaves the position at the element for the caller to read; false leaves the ] for end_seq.
// The caller sets first to true before the loop, and a comma is required from the second element
// on.
Result<bool> Reader::has_next_element(bool& first) {
  const auto c = parse_whitespace();
  if (!c) return std::unexpected(peek_error(msg::kEofList));
  if (*c == ']') return false;
  if (first) {
    first = false;
    return true;
  }
  if (*c != ',') return std::unexpected(peek_error(msg::kExpectedListCommaOrEnd));
  eat();
  const auto d = parse_whitespace();
  if (!d) return std::unexpected(peek_error(msg::kEofValue));
  // Tells [1,] apart from a missing value, which the element's own reader would report.
  if (*d == ']') return std::unexpected(peek_error(msg::kTrailingComma));
  return true;
}

// Leftover elements are an error and are not skipped: after one element, [1,2] gives "trailing
// characters" and [1,] gives "trailing comma".
Result<void> Reader::end_seq() {
  const auto c = parse_whitespace();
  if (!c) return std::unexpected(peek_error(msg::kEofList));
  if (*c == ']') {
    eat();
    return {};
  }
  if (*c == ',') {
    eat();
    if (parse_whitespace() == ']') return std::unexpected(peek_error(msg::kTrailingComma));
  }
  return std::unexpected(peek_error(msg::kTrailingCharacters));
}

// Copies the key, so unlike the view it outlives the local scratch buffer.
Result<std::optional<std::string>> Reader::next_key(bool& first) {
  std::string scratch;
  auto key = next_key_view(first, scratch);
  if (!key) return std::unexpected(std::move(key.error()));
  if (!*key) return std::optional<std::string>{};
  return std::optional<std::string>{std::string(**key)};
}

// An empty optional means the closing brace was reached and left for end_map. With a key, the
// position is past its closing quote, and parse_object_colon has to come before the value is read.
Result<std::optional<std::string_view>> Reader::next_key_view(bool& first, std::string& scratch) {
  auto c = parse_whitespace();
  if (!c) return std::unexpected(peek_error(msg::kEofObject));
  if (*c == '}') return std::optional<std::string_view>{};
  if (*c == ',' && !first) {
    eat();
    c = parse_whitespace();
  } else if (first) {
    // A comma before the first key is not consumed, so {,"a":1} fails below with "key must be a
    // string".
    first = false;
  } else {
    return std::unexpected(peek_error(msg::kExpectedObjectCommaOrEnd));
  }
  if (!c) return std::unexpected(peek_error(msg::kEofValue));
  if (*c == '"') {
    eat();
    auto key = parse_str_view(scratch);
    if (!key) return std::unexpected(key.error());
    return std::optional<std::string_view>{*key};
  }
  // A brace without a comma before it has returned above, so this one follows a comma.
  if (*c == '}') return std::unexpected(peek_error(msg::kTrailingComma));
  return std::unexpected(peek_error(msg::kKeyMustBeString));
}

Result<void> Reader::parse_object_colon() {
  const auto c = parse_whitespace();
  if (!c) return std::unexpected(peek_error(msg::kEofObject));
  if (*c != ':') return std::unexpected(peek_error(msg::kExpectedColon));
  eat();
  return {};
}

// Ends an object after its last value; keys still unread are an error.
Result<void> Reader::end_map() {
  const auto c = parse_whitespace();
  if (!c) return std::unexpected(peek_error(msg::kEofObject));
  if (*c == '}') {
    eat();
    return {};
  }
  // Reported without looking past the comma, unlike end_seq, so the error stands at the comma even
  // when another key follows.
  if (*c == ',') return std::unexpected(peek_error(msg::kTrailingComma));
  return std::unexpected(peek_error(msg::kTrailingCharacters));
}

}  // namespace qm::json
