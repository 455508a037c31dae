// Our untyped reader against nlohmann::json's parser on the same bytes: both accept or both
// reject, and on acceptance they hold the same value, numbers down to their kind and bits.
//
// Left out on purpose, where the two readers differ by design rather than by fault:
// - a leading UTF-8 byte order mark: nlohmann skips it, a body of ours must start with the value;
// - nesting deeper than our reader's limit: nlohmann has none;
// - a NUL byte: nlohmann takes it for the end of the input (and so accepts "1\0x"); no JSON text
//   holds a raw NUL, so such inputs only check that we reject them;
// - "-0": nlohmann keeps the integer 0, ours reads it as the float -0.0 (a negative zero is
//   always a float to us); the comparison allows exactly that pair.
// Duplicate keys need no exclusion: both keep the last value.

#include "check.hpp"
#include "json/value.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using qm::json::Value;

bool is_integer(const Value& v) {
  return v.is_number_integer();
}  // signed or unsigned

// Integers as 128-bit so an unsigned and a signed holding the same number compare equal.
__int128 as_int128(const Value& v) {
  if (v.is_number_unsigned()) return static_cast<__int128>(v.get<std::uint64_t>());
  return static_cast<__int128>(v.get<std::int64_t>());
}

bool same(const Value& ours, const Value& theirs) {
  if (is_integer(ours) && is_integer(theirs)) return as_int128(ours) == as_int128(theirs);
  if (ours.is_number_float() && theirs.is_number_float()) {
    const double a = ours.get<double>(), b = theirs.get<double>();
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  if (ours.is_number_float() && is_integer(theirs)) {
    // "-0": see the exclusions above.
    const double a = ours.get<double>();
    return a == 0.0 && std::signbit(a) && as_int128(theirs) == 0;
  }
  if (ours.type() != theirs.type()) return false;
  switch (ours.type()) {
    case Value::value_t::array: {
      if (ours.size() != theirs.size()) return false;
      for (std::size_t i = 0; i < ours.size(); ++i) {
        if (!same(ours[i], theirs[i])) return false;
      }
      return true;
    }
    case Value::value_t::object: {
      if (ours.size() != theirs.size()) return false;
      auto a = ours.begin();
      auto b = theirs.begin();
      for (; a != ours.end(); ++a, ++b) {
        if (a.key() != b.key() || !same(a.value(), b.value())) return false;
      }
      return true;
    }
    default:
      return ours == theirs;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qm;
  const std::string_view input = fuzz::as_text(data, size);
  if (input.starts_with("\xEF\xBB\xBF")) return 0;

  auto ours = json::parse_value_body(input);
  if (input.find('\0') != std::string_view::npos) {
    if (ours) fuzz::fail("we accept a raw NUL byte", input);
    return 0;
  }
  if (!ours && ours.error().starts_with(json::msg::kRecursionLimit)) return 0;
  const Value theirs = Value::parse(data, data + size, nullptr, /*allow_exceptions=*/false,
                                    /*ignore_comments=*/false);
  const bool they_accept = !theirs.is_discarded();

  if (ours && !they_accept) fuzz::fail("we accept what nlohmann rejects", input);
  if (!ours && they_accept) fuzz::fail("we reject what nlohmann accepts", ours.error());
  if (ours && !same(*ours, theirs)) {
    fuzz::fail("values differ", json::to_text(*ours) + "\n" + theirs.dump());
  }
  return 0;
}
