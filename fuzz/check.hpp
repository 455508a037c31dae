#pragma once

// What every harness asserts about a failed read, and how a harness reports a broken property:
// a message on stderr and abort(), which libFuzzer records as a crash with the input saved.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::fuzz {

[[noreturn]] void fail(std::string_view what, std::string_view detail = {});

// A read error must end in " at line L column C", with L and C inside `input` (column C of
// line L counted as the reader counts it: bytes since the line's start, at most the line's
// length).
void expect_positioned_error(std::string_view input, std::string_view error);

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace qm::fuzz
