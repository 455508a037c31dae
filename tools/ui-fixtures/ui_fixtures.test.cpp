/*
 * Checks the slug rules with tables of names, and the file helpers on real folders. The tests that
 * touch the disk share a fixture that makes a fresh temporary root before each test and deletes it
 * afterwards, so none sees another's files. Expected difference texts are compared in full, so
 * rewording a message in first_difference breaks them.
 */
#include "account_slug.hpp"
#include "fixture_writer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace qm::ui_fixtures {
namespace {

namespace fs = std::filesystem;

TEST(AccountSlug, NamesEveryKindOfAccount) {
  struct Case {
    std::string_view game_name;
    std::string_view tag_line;
    std::string_view slug;
  };
  // The last row shows the cut: "aspirante-eterno-a-tirad" is exactly 24 characters, and the tag
  // follows outside that limit.
  const Case cases[] = {
      {"Vantrel", "LAN", "vantrel-lan"},
      {"Señor Ñandú", "LAN", "senor-nandu-lan"},
      {"Zoë Ångström", "EUW", "zoe-angstrom-euw"},
      {"ŁUCJA Żółć", "EUNE", "lucja-zolc-eune"},
      {"Ｋｉｔｓｕｎｅ", "JP1", "kitsune-jp1"},
      {"Ahri <3", "LAN", "ahri-3-lan"},
      {"Tom & \"Jerry\"", "EUW", "tom-jerry-euw"},
      {"  --x--  ", "NA1", "x-na1"},
      {"Aspirante Eterno a Tirador de la Grieta", "LAN", "aspirante-eterno-a-tirad-lan"},
  };
  for (const auto& c : cases) EXPECT_EQ(slug_for(c.game_name, c.tag_line), c.slug) << c.game_name;
}

TEST(AccountSlug, NamesScriptsWithoutLatinLettersByAStableHash) {
  const auto korean = slug_for("김민수", "KR1");
  EXPECT_EQ(korean, slug_for("김민수", "KR1"));
  EXPECT_TRUE(korean.starts_with('u') && korean.ends_with("-kr1")) << korean;
  // The tags are equal, so only the hashed names can make these two slugs differ.
  EXPECT_NE(slug_for("Ирина", "RU1"), slug_for("ΣΟΦΙΑ", "RU1"));
  // Only the length is fixed here: u, eight characters of hash, then the tag.
  EXPECT_EQ(slug_for("نور الهدى", "EUW").size(), std::string("u12345678-euw").size());
}

class FixtureTrees : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device device;
    // The random suffix keeps test processes running at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("ui-fixtures-test-" + std::to_string(device()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  static void file(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a comparison reads it.
    std::ofstream(path) << text;
  }

  fs::path root_;
};

TEST_F(FixtureTrees, NamesTheFirstDifferenceInPathOrder) {
  struct Case {
    std::string_view name;
    std::vector<std::pair<std::string, std::string>> committed;
    std::vector<std::pair<std::string, std::string>> generated;
    std::optional<std::string> difference;
  };
  // In "earliest wins" b.json differs and c.json is gone, yet a.json sorts first and is the one
  // reported.
  const std::vector<Case> cases = {
      {"same files",
       {{"a.json", "1"}, {"m/x.json", "2"}},
       {{"a.json", "1"}, {"m/x.json", "2"}},
       std::nullopt},
      {"new file",
       {{"a.json", "1"}},
       {{"a.json", "1"}, {"b/c.json", "2"}},
       "b/c.json is produced but not committed"},
      {"stale file",
       {{"a.json", "1"}, {"z.json", "2"}},
       {{"a.json", "1"}},
       "z.json is no longer produced"},
      {"other bytes",
       {{"a.json", "1"}, {"b.json", "2"}},
       {{"a.json", "1"}, {"b.json", "3"}},
       "b.json differs"},
      {"earliest wins",
       {{"b.json", "1"}, {"c.json", "2"}},
       {{"b.json", "9"}, {"a.json", "2"}},
       "a.json is produced but not committed"},
      {"nothing committed", {}, {{"a.json", "1"}}, "a.json is produced but not committed"},
  };
  for (const auto& c : cases) {
    const auto committed = root_ / std::string(c.name) / "committed";
    const auto generated = root_ / std::string(c.name) / "generated";
    fs::create_directories(committed);
    fs::create_directories(generated);
    for (const auto& [path, text] : c.committed) file(committed / path, text);
    for (const auto& [path, text] : c.generated) file(generated / path, text);
    EXPECT_EQ(first_difference(committed, generated), c.difference) << c.name;
  }
}

TEST_F(FixtureTrees, WritesOnlyInsideItsFolder) {
  const FixtureWriter writer(root_ / "out");
  // Key b goes in before a and must come out first, since ordered_json keeps insertion order.
  ASSERT_TRUE(writer.write("x/answer.json", nlohmann::ordered_json{{"b", 1}, {"a", 2}}));
  std::ifstream written(root_ / "out/x/answer.json");
  std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "{\"b\":1,\"a\":2}\n");
  // From out/, x/../../escape.json would land in the test root; x/./y.json would stay inside but
  // is refused too, for its dot part.
  for (std::string_view refused :
       {"", "/etc/passwd", "../escape.json", "x/../../escape.json", "x/./y.json"}) {
    EXPECT_FALSE(writer.write(refused, nullptr)) << refused;
  }
  EXPECT_FALSE(fs::exists(root_ / "escape.json"));
}

TEST_F(FixtureTrees, ReplacesATreeWhole) {
  file(root_ / "new/a.json", "1");
  file(root_ / "old/stale.json", "2");
  ASSERT_TRUE(replace_tree(root_ / "new", root_ / "old"));
  EXPECT_TRUE(fs::exists(root_ / "old/a.json"));
  // stale.json exists only in the old tree, so a copy that merged would leave it behind.
  EXPECT_FALSE(fs::exists(root_ / "old/stale.json"));
}

}  // namespace
}  // namespace qm::ui_fixtures
