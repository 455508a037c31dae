#pragma once

#include "json/value.hpp"

namespace qm::runes {

// Writes "[swagger] {path}" to the error stream for every key of the document's "paths" object
// whose lower-case form holds "perk", "rune" or "recommend", in ascending byte order of the keys.
void log_rune_paths(const json::Value& api_description);

}  // namespace qm::runes
