/*
 * Checks how a tier name becomes the path of a locally stored emblem, first through
 * get_emblem_path and then through the command added to a harness table. Tests plant files in a
 * TempHome and compare the answer with the full path or with the exact rejection text. The
 * rejections cover a known tier without a file, text that is no tier, and a data folder that
 * cannot be resolved.
 */
#include "emblems/emblem_path.hpp"

#include "command_harness.hpp"
#include "emblem_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace qm::emblems {
namespace {

class EmblemPath : public testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so planted files do not carry over.
  test::TempHome home_;
};

TEST_F(EmblemPath, AnyLetterCaseAnswersTheSameLowerCaseFile) {
  home_.write(home_.emblem("gold"), "png");
  for (const std::string_view tier : {"gold", "GOLD", "Gold", "gOlD"}) {
    const auto path = get_emblem_path(tier, home_.place());
    ASSERT_TRUE(path) << path.error();
    // The path itself is compared, so an answer that kept the caller's letter case would fail even
    // on a file system that ignores case.
    EXPECT_EQ(*path, home_.emblem("gold").string());
    const std::filesystem::path file(*path);
    EXPECT_EQ(file.filename(), "emblem-gold.png");
    EXPECT_EQ(file.parent_path().filename(), "ranked-emblem");
  }
}

TEST_F(EmblemPath, EmptyFileCountsAsPresent) {
  home_.write(home_.emblem("grandmaster"), "");
  EXPECT_EQ(get_emblem_path("Grandmaster", home_.place()), home_.emblem("grandmaster").string());
}

TEST_F(EmblemPath, MissingFileNamesTheTierAsThePageSentIt) {
  // Another tier's file makes the folder exist, so only the missing gold file can cause the
  // rejection.
  home_.write(home_.emblem("iron"), "png");
  EXPECT_EQ(get_emblem_path("Gold", home_.place()),
            std::unexpected(std::string("El emblema para Gold no existe localmente")));
}

TEST_F(EmblemPath, OnlyTheTenTierNamesReachTheFileSystem) {
  // Files that a path built from the raw text would find.
  const auto folder = home_.emblem_folder();
  home_.write(folder / "emblem-unranked.png", "x");
  home_.write(folder / "emblem-gold.png", "x");
  std::filesystem::create_directories(folder / "emblem-..");
  home_.write(folder / ".." / "secret.png", "x");
  // The tier "." would build exactly this name: "emblem-" + "." + ".png".
  home_.write(folder / "emblem-..png", "x");
  // Names are not trimmed, so " gold" and "gold " are rejected although emblem-gold.png is there,
  // and the message repeats the text unchanged.
  for (const std::string_view tier :
       {"", "UNRANKED", "../../secret", "gold/../gold", "gold\\..\\gold", ".", " gold", "gold ",
        "gold.png", "ＧＯＬＤ"}) {
    EXPECT_EQ(get_emblem_path(tier, home_.place()),
              std::unexpected("El emblema para " + std::string(tier) + " no existe localmente"))
        << tier;
  }
}

TEST_F(EmblemPath, UnknownDataFolderRejectsWithItsText) {
  EXPECT_EQ(get_emblem_path("gold", test::homeless_place()),
            std::unexpected(std::string("unknown path")));
  // A text that is no tier is rejected before the folder is asked for.
  EXPECT_EQ(get_emblem_path("wood", test::homeless_place()),
            std::unexpected(std::string("El emblema para wood no existe localmente")));
}

TEST_F(EmblemPath, CommandAnswersTheFilePathAsJsonText) {
  home_.write(home_.emblem("challenger"), "png");
  testing_support::CommandHarness harness;
  add_emblem_commands(harness.table(), home_.place());
  // dump() adds the quotes and escapes any backslashes, as a Windows path needs.
  EXPECT_EQ(harness.call("get_emblem_path", R"({"tier":"CHALLENGER"})"),
            app::Reply(nlohmann::json(home_.emblem("challenger").string()).dump()));
  EXPECT_EQ(
      harness.call("get_emblem_path", R"({"tier":"Diamond"})"),
      app::Reply(std::unexpected(std::string("El emblema para Diamond no existe localmente"))));
  const auto missing = harness.call("get_emblem_path", "{}");
  // The outer result must hold a reply, and that reply must itself be an error that names the
  // absent argument.
  ASSERT_TRUE(missing);
  ASSERT_FALSE(*missing);
  EXPECT_NE(missing->error().find("tier"), std::string::npos);
}

}  // namespace
}  // namespace qm::emblems
