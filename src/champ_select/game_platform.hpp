#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace qm::champ_select {

// The game platform a champion-select request is for. Its upper-case name is the "region" the
// analysis requests send.
enum class GamePlatform {
  kBr1,
  kEun1,
  kEuw1,
  kJp1,
  kKr,
  kLa1,
  kLa2,
  kNa1,
  kOc1,
  kRu,
  kTr1,
  kPh2,
  kSg2,
  kTh2,
  kTw2,
  kVn2,
};

// The region text as the page sends it, in any letter case. Anything outside the sixteen
// platform ids fails with "Región desconocida: <the text as sent>".
std::expected<GamePlatform, std::string> parse_region(std::string_view region);

// "LA1" for GamePlatform::kLa1.
std::string_view upper_case_name(GamePlatform platform);

}  // namespace qm::champ_select
