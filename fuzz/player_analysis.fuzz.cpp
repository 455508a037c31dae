// The analysis reply reader, and its writer on whatever the reader accepted: the written object
// is compact and reads back to the same record, and writing that again gives the same text.

#include "models/player_analysis.hpp"
#include "typed_oracle.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qm;
  const auto record =
      fuzz::checked_typed_read(fuzz::as_text(data, size), &models::parse_player_analysis_body);
  if (!record) return 0;

  std::string text;
  models::write_player_analysis_json(text, *record);
  if (!fuzz::is_compact(text)) fuzz::fail("written analysis is not compact", text);
  auto back = models::parse_player_analysis_body(text);
  if (!back) fuzz::fail("written analysis does not read back", back.error() + "\n" + text);
  if (!(*back == *record)) fuzz::fail("written analysis reads back differently", text);
  std::string again;
  models::write_player_analysis_json(again, *back);
  if (again != text) fuzz::fail("second write differs", text + "\n" + again);
  return 0;
}
