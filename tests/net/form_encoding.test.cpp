/*
 * Checks query encoding at three levels: a single string, a list of pairs, and a whole URL made
 * from a base, a path and pairs. The upper two repeat the escapes of the first, so a wrong escape
 * can show up in all three tests.
 */
#include "net/form_encoding.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qm::net {
namespace {

// Expected values are what a browser's `new URLSearchParams([["k", v]]).toString()` gives.
TEST(FormEncoding, MatchesUrlSearchParams) {
  // Encoding goes byte by byte: ñ is two bytes in UTF-8 and gives two escapes, and a lone 0xFF,
  // which is not valid UTF-8, still gives %FF. The NUL case needs the explicit length, since a
  // plain literal would end at the NUL and be empty.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"abcXYZ019", "abcXYZ019"},
      {"a b", "a+b"},
      {"+", "%2B"},
      {"&", "%26"},
      {"=", "%3D"},
      {"#", "%23"},
      {"ñ", "%C3%B1"},
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},  // U+1F600 grinning face
      {"*-._", "*-._"},
      {"~", "%7E"},
      {"*-._~", "*-._%7E"},
      {"/?:@!$'()", "%2F%3F%3A%40%21%24%27%28%29"},
      {"%", "%25"},
      {"\t\n", "%09%0A"},
      {std::string("\0", 1), "%00"},
      {"\xFF", "%FF"},
      {"Ana Pérez#LA1", "Ana+P%C3%A9rez%23LA1"},
      {"  ", "++"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(form_urlencode(input), expected) << input;
}

TEST(FormEncoding, PairsKeepOrderAndEncodeKeysToo) {
  const std::vector<QueryPair> pairs = {
      {"region", "la1"}, {"gameName", "Ana B"}, {"tagLine", "#LA1"}, {"a b", "x=y&z"}, {"e", ""}};
  EXPECT_EQ(form_urlencode_pairs(pairs),
            "region=la1&gameName=Ana+B&tagLine=%23LA1&a+b=x%3Dy%26z&e=");
  EXPECT_EQ(form_urlencode_pairs({}), "");
  // One pair of empty strings still yields its equals sign, unlike an empty list.
  EXPECT_EQ(form_urlencode_pairs({{"", ""}}), "=");
}

TEST(FormEncoding, BuildUrl) {
  EXPECT_EQ(build_url("https://api.example", "/api/summoner",
                      {{"region", "la1"}, {"gameName", "Ana B"}, {"tagLine", "LA1"}}),
            "https://api.example/api/summoner?region=la1&gameName=Ana+B&tagLine=LA1");
  // Without pairs no question mark is added.
  EXPECT_EQ(build_url("https://127.0.0.1:2999", "/liveclientdata/allgamedata", {}),
            "https://127.0.0.1:2999/liveclientdata/allgamedata");
  EXPECT_EQ(build_url("https://api.example", "/api/dashboard",
                      {{"matchCount", "-1"}, {"year", "0"}, {"split", "0"}}),
            "https://api.example/api/dashboard?matchCount=-1&year=0&split=0");
  EXPECT_EQ(build_url("https://h", "/p", {{"locale", ""}}), "https://h/p?locale=");
}

}  // namespace
}  // namespace qm::net
