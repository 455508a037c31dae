// The untyped reader on arbitrary bytes: a read either fails with a positioned error, or what it
// read writes out as text that reads back to the same value and writes out identically again.

#include "check.hpp"
#include "json/value.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qm;
  const std::string_view input = fuzz::as_text(data, size);
  auto value = json::parse_value_body(input);
  if (!value) {
    fuzz::expect_positioned_error(input, value.error());
    return 0;
  }
  const std::string text = json::to_text(*value);
  auto again = json::parse_value_body(text);
  if (!again) fuzz::fail("written value does not read back", again.error() + "\n" + text);
  if (*again != *value) fuzz::fail("value changed through writing and reading", text);
  const std::string text_again = json::to_text(*again);
  if (text_again != text) fuzz::fail("second write differs", text + "\n" + text_again);
  return 0;
}
