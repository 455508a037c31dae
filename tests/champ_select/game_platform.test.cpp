/*
 * Checks that parse_region accepts the sixteen platform ids in any letter case and answers other
 * text with an error that quotes it unchanged.
 */
#include "champ_select/game_platform.hpp"

#include <gtest/gtest.h>

namespace qm::champ_select {
namespace {

TEST(ParseRegion, MapsEveryPlatformIdInAnyCase) {
  const char* names[] = {"BR1", "EUN1", "EUW1", "JP1", "KR",  "LA1", "LA2", "NA1",
                         "OC1", "RU",   "TR1",  "PH2", "SG2", "TH2", "TW2", "VN2"};
  for (std::string name : names) {
    auto upper = parse_region(name);
    ASSERT_TRUE(upper.has_value()) << name;
    EXPECT_EQ(upper_case_name(*upper), name);
    std::string lower = name;
    // std::tolower is undefined for negative values, so the character goes through unsigned char
    // first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(parse_region(lower), upper);
  }
  EXPECT_EQ(upper_case_name(parse_region("La1").value()), "LA1");
  // The Kelvin sign lower-cases to "k".
  EXPECT_EQ(upper_case_name(parse_region("\u212Ar").value()), "KR");
}

TEST(ParseRegion, RejectsAnythingElseWithTheTextAsSent) {
  // Near misses fail too: spaces and line breaks are not trimmed, `euw` lacks its digit and `kr1`
  // has one too many.
  for (const char* region : {"la3", "", " la1", "LA1 ", "la1\n", "euw", "kr1", "Ñ1", "la\u0131"}) {
    EXPECT_EQ(parse_region(region), std::unexpected("Región desconocida: " + std::string(region)));
  }
}

}  // namespace
}  // namespace qm::champ_select
