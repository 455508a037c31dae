/*
 * Checks how a response body becomes UTF-8 text: body_text takes the character set from the
 * content-type header, and utf8_prefix shortens text without splitting a character. The table
 * cases share one parameterised test, so another character set needs only another BodyCase.
 */
#include "runes/body_text.hpp"

#include <gtest/gtest.h>

namespace qm::runes {
namespace {

struct BodyCase {
  std::string name;
  // nullopt leaves the header out altogether, which is not the same as sending an empty one.
  std::optional<std::string> content_type;
  std::string body;
  std::string text;
};

class BodyText : public testing::TestWithParam<BodyCase> {};

TEST_P(BodyText, DecodesByTheNamedCharacterSet) {
  net::HttpResponse response;
  response.status = 200;
  if (GetParam().content_type)
    response.headers.emplace_back("content-type", *GetParam().content_type);
  response.body = GetParam().body;
  EXPECT_EQ(body_text(response), GetParam().text);
}

// Byte 0xe1 is á in Latin-1 and byte 0x80 is € in windows-1252, so ignoring the charset would show
// in the result. The UTF-16 body states its length, 4, because a string built from the bare
// literal would stop at its first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyText,
    testing::Values(BodyCase{"NoContentTypeIsUtf8", std::nullopt, "[\"página\"]", "[\"página\"]"},
                    BodyCase{"Latin1", "application/json; charset=ISO-8859-1", "[\"p\xe1gina\"]",
                             "[\"página\"]"},
                    BodyCase{"QuotedAndCapitalised", "application/json;CHARSET=\"windows-1252\"",
                             "[\"\x80\"]", "[\"€\"]"},
                    BodyCase{"Utf16", "application/json; charset=utf-16le",
                             std::string("[\0]\0", 4), "[]"},
                    BodyCase{"UnknownCharsetFallsBackToUtf8",
                             "application/json; charset=no-such-set", "[\"é\"]", "[\"é\"]"},
                    BodyCase{"IllFormedUtf8IsReplaced", "application/json", "[\"\xff\"]",
                             "[\"\xef\xbf\xbd\"]"}),
    [](const auto& test_case) { return test_case.param.name; });

TEST(Utf8Prefix, CutsBackToACharacterBoundary) {
  EXPECT_EQ(utf8_prefix("abc", 3), "abc");
  EXPECT_EQ(utf8_prefix("abcd", 3), "abc");
  EXPECT_EQ(utf8_prefix("abñ", 3), "ab");  // "ñ" takes bytes 3 and 4
  EXPECT_EQ(utf8_prefix("a😀", 4), "a");    // four-byte character cut after its third byte
  EXPECT_EQ(utf8_prefix("a😀b", 5), "a😀");
}

}  // namespace
}  // namespace qm::runes
