// The match-cache file reader (never written, so the typed/untyped oracle is the check).

#include "models/cached_match.hpp"
#include "typed_oracle.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qm;
  fuzz::checked_typed_read(fuzz::as_text(data, size), &models::parse_compact_recent_game_file);
  return 0;
}
