#include "runes/api_description.hpp"

#include "app/log.hpp"

#include "text/text.hpp"

#include <array>
#include <string_view>

namespace qm::runes {

namespace {

constexpr std::array<std::string_view, 3> kWords{"perk", "rune", "recommend"};

}  // namespace

void log_rune_paths(const json::Value& api_description) {
  if (!api_description.is_object()) return;
  const auto paths = api_description.find("paths");
  if (paths == api_description.end() || !paths->is_object()) return;
  // Objects are held ordered by key, so this walk is already in ascending byte order.
  for (const auto& item : paths->items()) {
    const std::string& path = item.key();
    const std::string lowered = text::to_lower_full(path);
    for (const auto word : kWords) {
      if (lowered.find(word) != std::string::npos) {
        app::log_error("[swagger] " + path);
        break;
      }
    }
  }
}

}  // namespace qm::runes
