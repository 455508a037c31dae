/*
 * Builds the body of a rune page write by appending to one string, so the order of the statements
 * is the order of the keys.
 */
#include "runes/rune_page_update.hpp"

#include "json/writer.hpp"

namespace qm::runes {

std::string write_rune_page_update(const RunePageUpdate& update) {
  std::string out = R"({"isEditable":true,"name":)";
  json::write_string(out, update.name);
  out += R"(,"primaryStyleId":)";
  json::write_i64(out, update.primary_style_id);
  out += R"(,"selectedPerkIds":[)";
  for (std::size_t i = 0; i < update.selected_perk_ids.size(); ++i) {
    // Putting the comma before later elements makes an empty list come out as [].
    if (i > 0) out += ',';
    json::write_i64(out, update.selected_perk_ids[i]);
  }
  out += R"(],"subStyleId":)";
  json::write_i64(out, update.sub_style_id);
  out += '}';
  return out;
}

}  // namespace qm::runes
