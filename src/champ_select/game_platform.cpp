#include "champ_select/game_platform.hpp"

#include <array>
#include <utility>

namespace qm::champ_select {

namespace {

struct PlatformRow {
  std::string_view id;  // lower case
  std::string_view name;
  GamePlatform platform;
};

constexpr std::array<PlatformRow, 16> kPlatforms = {{
    {"br1", "BR1", GamePlatform::kBr1},
    {"eun1", "EUN1", GamePlatform::kEun1},
    {"euw1", "EUW1", GamePlatform::kEuw1},
    {"jp1", "JP1", GamePlatform::kJp1},
    {"kr", "KR", GamePlatform::kKr},
    {"la1", "LA1", GamePlatform::kLa1},
    {"la2", "LA2", GamePlatform::kLa2},
    {"na1", "NA1", GamePlatform::kNa1},
    {"oc1", "OC1", GamePlatform::kOc1},
    {"ru", "RU", GamePlatform::kRu},
    {"tr1", "TR1", GamePlatform::kTr1},
    {"ph2", "PH2", GamePlatform::kPh2},
    {"sg2", "SG2", GamePlatform::kSg2},
    {"th2", "TH2", GamePlatform::kTh2},
    {"tw2", "TW2", GamePlatform::kTw2},
    {"vn2", "VN2", GamePlatform::kVn2},
}};

// Full Unicode lower-casing, as far as it can produce a platform id: ASCII letters, plus the
// Kelvin sign, the one non-ASCII character whose lower case is an ASCII letter ("k"). Every
// other non-ASCII character lower-cases to something non-ASCII and cannot match anyway.
std::string lower_case(std::string_view text) {
  constexpr std::string_view kKelvinSign = "\xE2\x84\xAA";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, kKelvinSign.size()) == kKelvinSign) {
      out += 'k';
      i += kKelvinSign.size() - 1;
      continue;
    }
    const char c = text[i];
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

}  // namespace

std::expected<GamePlatform, std::string> parse_region(std::string_view region) {
  const std::string id = lower_case(region);
  for (const auto& row : kPlatforms) {
    if (row.id == id) return row.platform;
  }
  return std::unexpected("Región desconocida: " + std::string(region));
}

std::string_view upper_case_name(GamePlatform platform) {
  for (const auto& row : kPlatforms) {
    if (row.platform == platform) return row.name;
  }
  return {};
}

}  // namespace qm::champ_select
