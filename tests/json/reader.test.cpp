// Typed reading: the message and position of every failure, and the values read on success.
#include "json/typed.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace qm::json {
namespace {

// Nested record with one required and one defaulted field, so that missing-field errors and
// defaults can also be seen below the top level.
struct Inner {
  std::int32_t a = 0;
  std::string b;
};

// Holds one member for each kind the reader handles, so that a single document can reach any of
// them.
struct Sample {
  std::string text;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  double f64 = 0.0;
  bool flag = false;
  Inner inner;
  std::vector<std::int32_t> list;
  std::optional<std::string> maybe;
  std::string tail;  // defaulted
};

}  // namespace

// A specialisation cannot be declared inside the unnamed namespace, so that namespace is closed
// above and opened again below. It also has to come before read_record<Sample> is used in parse.
template <>
struct RecordInfo<Inner> {
  static constexpr std::string_view name = "Inner";
  static constexpr std::array fields = {
      field<&Inner::a>("a", Presence::kRequired),
      field<&Inner::b>("b", Presence::kDefault),
  };
};

template <>
struct RecordInfo<Sample> {
  static constexpr std::string_view name = "Sample";
  // The order here is also the order of the elements in array form, from text first to tail tenth,
  // so moving an entry changes what an array means. In object form a defaulted, optional or
  // unknown member may be missing or skipped, but inner must be present.
  static constexpr std::array fields = {
      field<&Sample::text>("text", Presence::kDefault),
      field<&Sample::i32>("i32", Presence::kDefault),
      field<&Sample::u32>("u32", Presence::kDefault),
      field<&Sample::i64>("i64", Presence::kDefault),
      field<&Sample::f64>("f64", Presence::kDefault),
      field<&Sample::flag>("flag", Presence::kDefault),
      field<&Sample::inner>("inner", Presence::kRequired),
      field<&Sample::list>("list", Presence::kDefault),
      field<&Sample::maybe>("maybe", Presence::kOptional),
      field<&Sample::tail>("tail", Presence::kDefault),
  };
};

namespace {

// Reads a whole body as one Sample; anything but whitespace after the value is an error.
std::expected<Sample, std::string> parse(std::string_view body) {
  return parse_body(body, [](Reader& r) { return read_record<Sample>(r); });
}

// The error is the complete text with its position. Columns count from 1 up to the last byte
// consumed: in {"inner":{"a":1},"i32":5.0} the first 23 bytes end at the colon and 5.0 fills 24 to
// 26, hence column 26. A list or object in place of a number is refused before it is consumed, so
// those rows report column 23.
struct ErrorCase {
  const char* body;
  const char* error;
};

// Rows run from values of the wrong kind, through the rules for records, to plain syntax errors
// and members that are skipped. Skipped members must still be valid JSON, so a bad literal or
// escape inside the unknown "zz" fails as well.
class SampleErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(SampleErrors, FailsWithExactText) {
  const auto& c = GetParam();
  auto r = parse(c.body);
  ASSERT_FALSE(r.has_value()) << c.body;
  EXPECT_EQ(r.error(), c.error) << c.body;
}

// An integer too large for its field is an invalid value, but 18446744073709551616 is past 64 bits
// and is reported as a floating point number, as is -0. A duplicate is noticed at the end of the
// second key, before its value: column 30 for i32. An array of 6 elements stops short of the
// required inner, and one of 8 stops short of maybe. An exponent fails at the digit that takes it
// past 2147483647, so 1e2147483648400 reports column 35, not its last digit.
INSTANTIATE_TEST_SUITE_P(
    Values, SampleErrors,
    testing::Values(
        // integer widths and kinds
        ErrorCase{R"({"inner":{"a":1},"i32":5.0})",
                  "invalid type: floating point `5.0`, expected i32 at line 1 column 26"},
        ErrorCase{R"({"inner":{"a":1},"i32":2147483648})",
                  "invalid value: integer `2147483648`, expected i32 at line 1 column 33"},
        ErrorCase{R"({"inner":{"a":1},"i32":-2147483649})",
                  "invalid value: integer `-2147483649`, expected i32 at line 1 column 34"},
        ErrorCase{R"({"inner":{"a":1},"u32":-1})",
                  "invalid value: integer `-1`, expected u32 at line 1 column 25"},
        ErrorCase{R"({"inner":{"a":1},"i64":9223372036854775808})",
                  "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 42"},
        ErrorCase{R"({"inner":{"a":1},"i64":18446744073709551616})",
                  "invalid type: floating point `1.8446744073709552e19`, expected i64 at line 1 "
                  "column 43"},
        ErrorCase{R"({"inner":{"a":1},"i32":1e2})",
                  "invalid type: floating point `100.0`, expected i32 at line 1 column 26"},
        ErrorCase{R"({"inner":{"a":1},"i32":-0})",
                  "invalid type: floating point `-0.0`, expected i32 at line 1 column 25"},
        ErrorCase{R"({"inner":{"a":1},"i32":"3"})",
                  "invalid type: string \"3\", expected i32 at line 1 column 26"},
        ErrorCase{R"({"inner":{"a":1},"i32":null})",
                  "invalid type: null, expected i32 at line 1 column 27"},
        ErrorCase{R"({"inner":{"a":1},"i32":true})",
                  "invalid type: boolean `true`, expected i32 at line 1 column 27"},
        ErrorCase{R"({"inner":{"a":1},"i32":[1]})",
                  "invalid type: sequence, expected i32 at line 1 column 23"},
        ErrorCase{R"({"inner":{"a":1},"i32":{}})",
                  "invalid type: map, expected i32 at line 1 column 23"},
        // other kinds
        ErrorCase{R"({"inner":{"a":1},"text":5})",
                  "invalid type: integer `5`, expected a string at line 1 column 25"},
        ErrorCase{R"({"inner":{"a":1},"flag":1})",
                  "invalid type: integer `1`, expected a boolean at line 1 column 25"},
        ErrorCase{R"({"inner":{"a":1},"flag":"true"})",
                  "invalid type: string \"true\", expected a boolean at line 1 column 30"},
        ErrorCase{R"({"inner":{"a":1},"f64":"x"})",
                  "invalid type: string \"x\", expected f64 at line 1 column 26"},
        ErrorCase{R"({"inner":{"a":1},"list":null})",
                  "invalid type: null, expected a sequence at line 1 column 28"},
        ErrorCase{R"({"inner":{"a":1},"list":[1,null]})",
                  "invalid type: null, expected i32 at line 1 column 31"},
        ErrorCase{R"({"inner":null})",
                  "invalid type: null, expected struct Inner at line 1 column 13"},
        ErrorCase{R"({"inner":"x"})",
                  "invalid type: string \"x\", expected struct Inner at line 1 column 12"},
        ErrorCase{R"({"inner":{"a":1},"tail":null})",
                  "invalid type: null, expected a string at line 1 column 28"},
        ErrorCase{R"({"inner":{"a":1},"maybe":7})",
                  "invalid type: integer `7`, expected a string at line 1 column 26"},
        // record rules
        ErrorCase{R"({})", "missing field `inner` at line 1 column 2"},
        ErrorCase{R"({"inner":{}})", "missing field `a` at line 1 column 11"},
        ErrorCase{"{\n  \"Inner\": {\"a\": 1},\n  \"list\": []\n}",
                  "missing field `inner` at line 4 column 1"},
        ErrorCase{R"({"inner":{"a":1},"i32":1,"i32":2})",
                  "duplicate field `i32` at line 1 column 30"},
        ErrorCase{R"({"inner":{"a":1,"a":2}})", "duplicate field `a` at line 1 column 19"},
        ErrorCase{R"(["t",1,2,3,4.5,true])",
                  "invalid length 6, expected struct Sample with 10 elements at line 1 column 20"},
        ErrorCase{R"(["t",1,2,3,4.5,true,[1],[],"m","z","extra"])",
                  "trailing characters at line 1 column 36"},
        ErrorCase{R"(["t",1,2,3,4.5,true,[1],[]])",
                  "invalid length 8, expected struct Sample with 10 elements at line 1 column 27"},
        // syntax
        ErrorCase{"", "EOF while parsing a value at line 1 column 0"},
        ErrorCase{"   ", "EOF while parsing a value at line 1 column 3"},
        ErrorCase{R"({"inner":{"a":1})", "EOF while parsing an object at line 1 column 16"},
        ErrorCase{R"({"inner":{"a":1},"list":[1,2)",
                  "EOF while parsing a list at line 1 column 28"},
        ErrorCase{R"({"inner":{"a":1},"text":"abc)",
                  "EOF while parsing a string at line 1 column 28"},
        ErrorCase{R"({"inner":{"a":1}} x)", "trailing characters at line 1 column 19"},
        ErrorCase{R"({"inner":{"a":1}}{})", "trailing characters at line 1 column 18"},
        ErrorCase{R"({"inner":{"a":1},})", "trailing comma at line 1 column 18"},
        ErrorCase{R"({"inner":{"a":1},"list":[1,]})", "trailing comma at line 1 column 28"},
        ErrorCase{R"({"inner":{"a":1} "x":1})", "expected `,` or `}` at line 1 column 18"},
        ErrorCase{R"({"inner" {"a":1}})", "expected `:` at line 1 column 10"},
        ErrorCase{R"({inner:1})", "key must be a string at line 1 column 2"},
        ErrorCase{R"({"inner":{"a":01}})", "invalid number at line 1 column 16"},
        ErrorCase{R"({"inner":{"a":-x}})", "invalid number at line 1 column 16"},
        ErrorCase{R"({"inner":{"a":1},"f64":1.})", "invalid number at line 1 column 26"},
        ErrorCase{R"({"inner":{"a":1},"f64":1e999})", "number out of range at line 1 column 28"},
        ErrorCase{R"({"inner":{"a":1},"text":nul})", "expected ident at line 1 column 28"},
        ErrorCase{R"({"inner":{"a":1},"text":"a\qb"})", "invalid escape at line 1 column 28"},
        ErrorCase{R"({"inner":{"a":1},"text":"\uDC00"})",
                  "lone leading surrogate in hex escape at line 1 column 31"},
        ErrorCase{R"({"inner":{"a":1},"text":"\uD800x"})",
                  "unexpected end of hex escape at line 1 column 32"},
        ErrorCase{R"({"inner":{"a":1},"text":"\u0]e9"})", "invalid escape at line 1 column 29"},
        ErrorCase{R"({"inner":{"a":1},"text":"a\uD8x0"})", "invalid escape at line 1 column 31"},
        ErrorCase{R"({"inner":{"a":1},"zz":"\u0]e9"})", "invalid escape at line 1 column 27"},
        ErrorCase{R"({"inner":{"a":1},"f64":1e2147483648400})",
                  "number out of range at line 1 column 35"},
        ErrorCase{R"({"inner":{"a":1},"f64":18446744073709551616e2147483648})",
                  "number out of range at line 1 column 54"},
        ErrorCase{R"({"inner":{"a":1},"f64":-1.5E+2147483647})",
                  "number out of range at line 1 column 39"},
        ErrorCase{
            "{\"inner\":{\"a\":1},\"text\":\"a\tb\"}",
            "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 27"},
        ErrorCase{"{\"inner\":{\"a\":1},\"text\":\"\xff\"}",
                  "invalid unicode code point at line 1 column 27"},
        // skipped members are validated
        ErrorCase{R"({"inner":{"a":1},"zz":[1,{"k":[tru]}]})",
                  "expected ident at line 1 column 35"},
        ErrorCase{R"({"inner":{"a":1},"zz":[1 2]})", "expected `,` or `]` at line 1 column 26"},
        ErrorCase{R"({"inner":{"a":1},"zz":{"k" 1}})", "expected `:` at line 1 column 28"},
        ErrorCase{R"({"inner":{"a":1},"zz":{"k":1)",
                  "EOF while parsing an object at line 1 column 28"}));

TEST(TypedReader, ReadsEveryKindInObjectForm) {
  // The skipped "zz" has an escaped quote and a brace inside a string, so skipping must follow
  // strings and not just count brackets. The integers sit on the limits of their types, f64 takes
  // a number without a fraction, and inner comes in array form with b left out.
  auto r =
      parse(R"( { "zz": {"deep": [1, {"x": null}], "s": "\"}"}, "text": "caf\u00e9 \ud83d\ude00",
      "i32": -2147483648, "u32": 4294967295, "i64": 9223372036854775807, "f64": 50,
      "flag": true, "inner": [7], "list": [1, 2, 3], "maybe": null } )");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->text, "café 😀");
  EXPECT_EQ(r->i32, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(r->u32, std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(r->i64, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(r->f64, 50.0);
  EXPECT_TRUE(r->flag);
  EXPECT_EQ(r->inner.a, 7);
  EXPECT_EQ(r->inner.b, "");
  EXPECT_EQ(r->list, (std::vector<std::int32_t>{1, 2, 3}));
  // An explicit null leaves the optional empty, whereas null for a defaulted field is an error.
  EXPECT_FALSE(r->maybe.has_value());
}

TEST(TypedReader, AbsentOptionalAndDefaultsInArrayForm) {
  // Defaulted trailing fields may be left out of the array; the optional one may not.
  auto r = parse(R"(["t",1,2,3,4.5,true,[1,"b"],[9],"m"])");
  ASSERT_TRUE(r) << r.error();
  // The nested array gives both elements here, so b is read and not defaulted.
  EXPECT_EQ(r->inner.b, "b");
  EXPECT_EQ(r->maybe, "m");
  // The array has nine elements, so only the tenth, tail, falls back to its default.
  EXPECT_EQ(r->tail, "");
}

TEST(TypedReader, NoRecursionOnSkippedDepth) {
  std::string deep = R"({"inner":{"a":1},"zz":)";
  // With 200000 levels, a skipper that called itself once per bracket would risk running out of
  // stack, so the depth has to be tracked some other way.
  deep += std::string(200000, '[') + std::string(200000, ']') + "}";
  EXPECT_TRUE(parse(deep));
  std::string broken = R"({"inner":{"a":1},"zz":)" + std::string(200000, '[');
  auto r = parse(broken);
  ASSERT_FALSE(r);
  // Only the start is compared; the innermost open container decides the wording, here a list and
  // not the outer object.
  EXPECT_TRUE(r.error().starts_with("EOF while parsing a list")) << r.error();
}

TEST(TypedReader, FirstErrorInDocumentOrderWins) {
  // The bad i32 comes before the missing required field is noticed.
  auto r = parse(R"({"i32":1.5})");
  ASSERT_FALSE(r);
  // The value 1.5 ends at column 10, while the missing inner could only be noticed at the closing
  // brace after it.
  EXPECT_EQ(r.error(), "invalid type: floating point `1.5`, expected i32 at line 1 column 10");
}

TEST(TypedReader, LineAndColumnCountBytesAfterNewline) {
  auto r = parse("{\n\"inner\":{\"a\":1},\n\"i32\":  \"é\"}");
  ASSERT_FALSE(r);
  // On the third line the opening quote is byte 9, "é" takes bytes 10 and 11, and the closing
  // quote is byte 12. Counting characters would give 11.
  EXPECT_EQ(r.error(), "invalid type: string \"é\", expected i32 at line 3 column 12");
}

// A long text in an error is quoted only in part, and never cut inside a character.
TEST(TypedReader, ErrorsQuoteAShortExcerptOfALongText) {
  // The quoted part is what stands between "invalid type: " and ", expected" in the error.
  struct Case {
    std::string text;
    std::string quoted;
  };
  // 64 bytes is the longest text quoted whole; one byte more brings the ellipsis and the full size
  // in bytes.
  const std::string a64(64, 'a');
  const Case cases[] = {
      {a64, "string \"" + a64 + "\""},
      {a64 + "b", "string \"" + a64 + "\u2026\" (65 bytes)"},
      // "é" is two bytes: one at byte 63 and one at 64 would be cut, so it stays out whole.
      {std::string(63, 'a') + "\u00e9", "string \"" + std::string(63, 'a') + "\u2026\" (65 bytes)"},
      {std::string(30 << 20, 'x'),
       "string \"" + std::string(64, 'x') + "\u2026\" (31457280 bytes)"},
  };
  for (const Case& c : cases) {
    // The required inner is left out on purpose of brevity: reading fails at i32 before its
    // absence could matter.
    auto r = parse("{\"i32\":\"" + c.text + "\"}");
    ASSERT_FALSE(r);
    // Cutting at ", expected" leaves out the position, which differs with the length of each text.
    EXPECT_EQ(r.error().substr(0, r.error().find(", expected")), "invalid type: " + c.quoted)
        << c.text.size();
  }
}

}  // namespace
}  // namespace qm::json
