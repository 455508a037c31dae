#pragma once

#include <cstddef>
#include <expected>
#include <string>

namespace qm::json {

// A read error: the reader's message and where it was found. Errors raised by a record's own
// rules (missing field, invalid type, ...) start without a position; the reader gives them the
// position at which they surface.
struct Error {
  std::string message;
  std::size_t line = 0;  // 0 = no position yet
  std::size_t column = 0;

  // "<message> at line L column C", or the bare message when there is no position (errors
  // about a value that did not come from a text, such as a command argument).
  std::string text() const;
};

template <class T>
using Result = std::expected<T, Error>;

// The fixed message texts.
namespace msg {
inline constexpr const char* kEofValue = "EOF while parsing a value";
inline constexpr const char* kEofList = "EOF while parsing a list";
inline constexpr const char* kEofObject = "EOF while parsing an object";
inline constexpr const char* kEofString = "EOF while parsing a string";
inline constexpr const char* kExpectedColon = "expected `:`";
inline constexpr const char* kExpectedListCommaOrEnd = "expected `,` or `]`";
inline constexpr const char* kExpectedObjectCommaOrEnd = "expected `,` or `}`";
inline constexpr const char* kExpectedIdent = "expected ident";
inline constexpr const char* kExpectedValue = "expected value";
inline constexpr const char* kInvalidEscape = "invalid escape";
inline constexpr const char* kInvalidNumber = "invalid number";
inline constexpr const char* kNumberOutOfRange = "number out of range";
inline constexpr const char* kInvalidCodePoint = "invalid unicode code point";
inline constexpr const char* kControlChar =
    "control character (\\u0000-\\u001F) found while parsing a string";
inline constexpr const char* kKeyMustBeString = "key must be a string";
inline constexpr const char* kLoneSurrogate = "lone leading surrogate in hex escape";
inline constexpr const char* kTrailingComma = "trailing comma";
inline constexpr const char* kTrailingCharacters = "trailing characters";
inline constexpr const char* kEndOfHexEscape = "unexpected end of hex escape";
inline constexpr const char* kRecursionLimit = "recursion limit exceeded";
}  // namespace msg

}  // namespace qm::json
