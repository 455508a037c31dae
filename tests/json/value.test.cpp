#include "json/value.hpp"

#include <gtest/gtest.h>

namespace qm::json {
namespace {

TEST(UntypedValue, ObjectsOrderedByKeyLastDuplicateWins) {
  auto v = parse_value_body(R"({"b":1,"a":{"z":[1,2.5,"x"],"y":null},"b":true,"é":0,"A":-3})");
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ(to_text(*v), R"({"A":-3,"a":{"y":null,"z":[1,2.5,"x"]},"b":true,"é":0})");
}

TEST(UntypedValue, NumbersKeepTheirKind) {
  auto v = parse_value_body(
      R"([0,-0,18446744073709551615,-9223372036854775808,18446744073709551616,1.0,1e2,-1.5e-7])");
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ(
      to_text(*v),
      "[0,-0.0,18446744073709551615,-9223372036854775808,1.8446744073709552e19,1.0,100.0,-1.5e-7]");
}

TEST(UntypedValue, NestingLimit) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parse_value_body(nested(127)));
  auto r = parse_value_body(nested(128));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "recursion limit exceeded at line 1 column 128");
  auto deep = parse_value_body(std::string(100000, '{'));
  ASSERT_FALSE(deep);
  EXPECT_TRUE(deep.error().starts_with("key must be a string") ||
              deep.error().starts_with("recursion limit exceeded"))
      << deep.error();
}

// Every scalar, array and object counts one value, keys none; the first value past the budget
// fails where it begins.
TEST(UntypedValue, ValueBudget) {
  struct Case {
    const char* text;
    std::size_t budget;
    const char* error;  // nullptr: read
  };
  const Case cases[] = {
      {"7", 1, nullptr},
      {"7", 0, "too many values at line 1 column 1"},
      {"[1,2,3]", 4, nullptr},
      {"[1,2,3]", 3, "too many values at line 1 column 6"},
      {R"({"a":1,"b":{"c":[]}})", 4, nullptr},
      {R"({"a":1,"b":{"c":[]}})", 3, "too many values at line 1 column 17"},
      {"[[],[],[]]", 3, "too many values at line 1 column 8"},
      {"[1,2,", 5, "EOF while parsing a value at line 1 column 5"},
  };
  for (const auto& c : cases) {
    auto v = parse_value_body(c.text, c.budget);
    if (c.error == nullptr) {
      EXPECT_TRUE(v) << c.text << " within " << c.budget << ": " << v.error();
      if (v) {
        EXPECT_EQ(*v, *parse_value_body(c.text)) << c.text;
      }
    } else {
      ASSERT_FALSE(v) << c.text << " within " << c.budget;
      EXPECT_EQ(v.error(), c.error) << c.text << " within " << c.budget;
    }
  }
}

TEST(UntypedValue, Errors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"[1,2", "EOF while parsing a list at line 1 column 4"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"[1] 2", "trailing characters at line 1 column 5"},
      {"x", "expected value at line 1 column 1"},
      {"1.5e400", "number out of range at line 1 column 7"},
  };
  for (const auto& [body, want] : cases) {
    auto r = parse_value_body(body);
    ASSERT_FALSE(r) << body;
    EXPECT_EQ(r.error(), want) << body;
  }
}

TEST(UntypedValue, TinyNumbersUnderflowToZero) {
  auto v = parse_value_body("[1e-400,-1e-400]");
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ(to_text(*v), "[0.0,-0.0]");
}

// Our reader and nlohmann's agree on what valid documents hold.
TEST(UntypedValue, AgreesWithReferenceParser) {
  const char* docs[] = {
      R"({"activePlayer":{"summonerName":"Ñandú","level":18},"allPlayers":[{"items":[],"scores":{"kills":3,"wardScore":12.5}}],"events":{"Events":[{"EventID":0,"EventName":"GameStart","EventTime":0.02}]},"gameData":{"gameMode":"CLASSIC","gameTime":1234.5678}})",
      R"([true,false,null,"\u00e9\n\t\"",-12,3.25e10,[[[]]],{}])",
      R"({"k":"\ud83d\ude00","n":-0.000001,"big":12345678901234567890})",
  };
  for (const char* doc : docs) {
    auto ours = parse_value_body(doc);
    ASSERT_TRUE(ours) << ours.error();
    auto theirs = nlohmann::json::parse(doc);
    EXPECT_EQ(*ours, theirs) << doc;
    // Writing and reading back is stable.
    auto again = parse_value_body(to_text(*ours));
    ASSERT_TRUE(again);
    EXPECT_EQ(to_text(*again), to_text(*ours));
  }
}

TEST(UntypedValue, FromValueUsesReaderMessagesWithoutPosition) {
  EXPECT_EQ(from_value<std::int32_t>(Value(2.5)).error(),
            "invalid type: floating point `2.5`, expected i32");
  EXPECT_EQ(from_value<std::uint32_t>(Value(-1)).error(),
            "invalid value: integer `-1`, expected u32");
  EXPECT_EQ(from_value<bool>(Value("true")).error(),
            "invalid type: string \"true\", expected a boolean");
  EXPECT_EQ(*from_value<std::vector<std::int64_t>>(Value::parse("[1,-2]")),
            (std::vector<std::int64_t>{1, -2}));
}

}  // namespace
}  // namespace qm::json
