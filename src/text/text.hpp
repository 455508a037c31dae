#pragma once

#include <string>
#include <string_view>

namespace qm::text {

// Strips the C locale's white space (space, \t, \n, \v, \f, \r) from both ends.
std::string_view trim_c_space(std::string_view text);

// Full Unicode lower-casing (root locale), so "İ" or "Σ" fold the way players' names need.
std::string to_lower_full(std::string_view text);

}  // namespace qm::text
