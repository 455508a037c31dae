/*
 * Turns the text of one match file into a typed record or an error.
 */
#include "cache/match_document.hpp"

namespace qm::cache {

std::expected<MatchDocument, std::string> parse_match_document(std::string_view text) {
  return json::parse_body(text,
                          [](json::Reader& r) { return json::read_record<MatchDocument>(r); });
}

}  // namespace qm::cache
