#pragma once

#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace qm::updater {

// A semantic version (semver.org 2.0). Build metadata is kept for display but takes no part in
// precedence, so two versions that differ only in it are neither newer nor older.
struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers after '-'
  std::string build;                     // after '+', unchecked beyond its syntax
};

// Strict: no leading "v", no leading zeros in numeric identifiers, no empty identifiers.
std::expected<SemVer, std::string> parse_semver(std::string_view text);

// Precedence: numbers first, then a pre-release sorts before its release, identifiers compared
// one by one (numeric ones as numbers and below alphanumeric ones), a longer list winning a tie.
std::strong_ordering precedence(const SemVer& a, const SemVer& b);

}  // namespace qm::updater
