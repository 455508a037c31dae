// The champion-select session reader (never written, so the typed/untyped oracle is the check).

#include "models/lcu_records.hpp"
#include "typed_oracle.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qm;
  fuzz::checked_typed_read(fuzz::as_text(data, size), &models::parse_lcu_champ_select_session_body);
  return 0;
}
