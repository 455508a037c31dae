#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::runes {

// The page written over the client's first editable page.
struct RunePageUpdate {
  std::int64_t primary_style_id = 0;
  std::int64_t sub_style_id = 0;
  std::vector<std::int64_t> selected_perk_ids;
  std::string name;
};

// Compact JSON with "isEditable": true, members in ascending key order (the client's own keys).
std::string write_rune_page_update(const RunePageUpdate& update);

}  // namespace qm::runes
