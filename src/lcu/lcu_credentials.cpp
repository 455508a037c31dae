/*
 * Turns lockfile text into a port and a password. The text is trimmed, split at every colon and
 * read by position; only the port is checked for its form. Fields past the fifth are ignored.
 */
#include "lcu/lcu_credentials.hpp"

#include "text/text.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace qm::lcu {

namespace {

constexpr std::string_view kBadFormatText = "Formato de lockfile inválido";
constexpr std::string_view kBadPortText = "Puerto LCU inválido en lockfile";

std::vector<std::string_view> split_at_colons(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto colon = text.find(':');
    // At the last field colon is npos, and substr then takes the rest. "a::b" gives three parts,
    // the middle one empty; empty text gives one empty part.
    parts.push_back(text.substr(0, colon));
    if (colon == std::string_view::npos) return parts;
    text.remove_prefix(colon + 1);
  }
}

// An optional "+" and one or more ASCII digits, at most 65535; no blanks, no "-".
std::optional<std::uint16_t> parse_port(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    // Checking after each digit keeps the value at 655359 or less, so a long run of digits cannot
    // overflow.
    if (value > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::expected<LcuCredentials, std::string> parse_lockfile(std::string_view text) {
  const auto parts = split_at_colons(text::trim_c_space(text));
  if (parts.size() < 5) return std::unexpected(std::string(kBadFormatText));
  const auto port = parse_port(parts[2]);
  if (!port) return std::unexpected(std::string(kBadPortText));
  // The parts are views into the caller's text, so the password is copied out.
  return LcuCredentials{*port, std::string(parts[3])};
}

}  // namespace qm::lcu
