/*
 * Runs the match cache loader against real folders on disk. The fixture builds a temporary tree
 * whose bin folder plays the executable's folder, the tests write files into its cache_matches
 * child, and load_match_cache sorts what it finds into compact games and full matches, keyed by
 * the file name without its suffix. The last test reaches the same loading through the command
 * table, where the first call does it and later calls reuse the result.
 */
#include "cache/match_cache.hpp"
#include "cache/cache_commands.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace qm::cache {
namespace {

namespace fs = std::filesystem;

// Hands back the path it was built with and never an error, so a test decides where the executable
// seems to live, even at an empty path.
class FixedFolder : public platform::ExecutableFolder {
 public:
  explicit FixedFolder(fs::path p) : path_(std::move(p)) {}
  std::expected<fs::path, std::string> path() const override { return path_; }

 private:
  fs::path path_;
};

// Has the 17 members a compact game needs plus `extra`, so loading it also shows that an unknown
// member does not spoil a file.
constexpr const char* kCompact =
    R"({"id":"LA1_1","win":true,"champion_id":157,"champion_name":"Yasuo","kills":9,"deaths":4,)"
    R"("assists":6,"timestamp":1734400000000,"cs":210,"gold":13250,"duration":1875,)"
    R"("total_damage_dealt_to_champions":28411,"vision_score":21,"score":7.5,"role":"MIDDLE",)"
    R"("opponent_champion_name":"Ahri","team_kills":31,"extra":{"nested":[1]}})";

constexpr const char* kMatch =
    R"({"metadata":{"dataVersion":"2","matchId":"LA1_1","participants":["p1","p2"]},)"
    R"("info":{"gameCreation":1734400000000,"gameDuration":1875,"gameId":1,"gameMode":"CLASSIC",)"
    R"("gameVersion":"14.10.1","mapId":11,"queueId":420,"participants":[{"puuid":"p1"}],"teams":[]}})";

class MatchCacheFolder : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test processes that run at the same time out of each
    // other's tree.
    root_ =
        fs::temp_directory_path() / ("qm-cache-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // Only bin is made here. The cache_matches folder stays missing so that a test can see the
    // loader create it.
    fs::create_directories(root_ / "bin");
    exe_ = std::make_shared<FixedFolder>(root_ / "bin");
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path dir() const { return root_ / "bin" / "cache_matches"; }
  void write(const std::string& name, const std::string& text) {
    fs::create_directories(dir());
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before a load.
    std::ofstream(dir() / name, std::ios::binary) << text;
  }
  fs::path root_;
  std::shared_ptr<FixedFolder> exe_;
};

TEST_F(MatchCacheFolder, CreatesTheFolderWhenMissing) {
  auto cache = load_match_cache(*exe_);
  EXPECT_TRUE(fs::is_directory(dir()));
  EXPECT_EQ(cache->matches.size() + cache->compact_games.size(), 0u);
}

TEST_F(MatchCacheFolder, ChoosesTheBranchByName) {
  write("a.compact.json", kCompact);
  write("a.json", kMatch);
  write("b.c.json", kMatch);
  // A bare `.compact.json` counts as a compact game under the empty key, while a bare `.json` does
  // not count as a match.
  write(".compact.json", kCompact);
  write(".json", kMatch);
  // Suffixes are matched by exact case, so neither of these two names is loaded.
  write("a.COMPACT.JSON", kCompact);
  write("c.JSON", kMatch);
  write("broken.compact.json", R"({"id":"x"})");  // lacks 16 keys
  write("notmatch.json", R"({"metadata":{}})");   // not a match document
  // The byte 0xE9 followed by a quote is not valid UTF-8, so this file cannot be parsed; it is
  // skipped and the rest still load.
  write("latin1.json", std::string("{\"k\":\"\xe9\"}"));
  fs::create_directories(dir() / "folder.json");
  auto cache = load_match_cache(*exe_);
  // Of ten files and one folder, four load: compact "a" and "", matches "a" and "b.c". The key "a"
  // may be in both maps at once.
  EXPECT_EQ(cache->compact_games.size(), 2u);
  ASSERT_TRUE(cache->compact_games.find("a"));
  EXPECT_EQ(cache->compact_games.find("a")->value->champion_name, "Yasuo");
  EXPECT_TRUE(cache->compact_games.find(""));
  EXPECT_EQ(cache->matches.size(), 2u);
  EXPECT_TRUE(cache->matches.find("a"));
  EXPECT_TRUE(cache->matches.find("b.c"));
}

TEST_F(MatchCacheFolder, ReadsOnlyFilesInsideTheFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows, and Wine makes none";
#endif
  fs::create_directories(root_ / "outside");
  std::ofstream(root_ / "outside" / "secret.json") << kMatch;
  write("inside.json", kMatch);
  // What decides is where a link leads, not where it lies: this one leaves the folder and is
  // skipped, the next stays inside and loads under its own name.
  fs::create_symlink(root_ / "outside" / "secret.json", dir() / "leak.json");
  fs::create_symlink(dir() / "inside.json", dir() / "alias.json");
  auto cache = load_match_cache(*exe_);
  EXPECT_FALSE(cache->matches.find("leak"));
  EXPECT_TRUE(cache->matches.find("alias"));
  EXPECT_TRUE(cache->matches.find("inside"));
}

TEST_F(MatchCacheFolder, AFileInPlaceOfTheFolderLeavesItEmpty) {
  // The name is taken by a regular file, so no folder can be made there. The load must still
  // return a usable empty cache and leave the file in place.
  std::ofstream(root_ / "bin" / "cache_matches") << "not a folder";
  auto cache = load_match_cache(*exe_);
  EXPECT_EQ(cache->matches.size(), 0u);
  EXPECT_TRUE(fs::is_regular_file(dir()));
}

TEST(MatchCacheDir, NoParentFolder) {
  FixedFolder none{fs::path{}};
  EXPECT_EQ(ensure_match_cache_dir(none).error(), "Failed to get exe parent dir");
}

class NullApp : public app::AppHandle {
 public:
  void emit(std::string_view, std::string) override {}
  void post_to_main(std::function<void()> fn) override { fn(); }
};

TEST_F(MatchCacheFolder, HighEloBuildsAnswersNullAndLoadsOnce) {
  // The context is never run, so a handler that posted its work to it would not answer. The three
  // replies must come without it.
  boost::asio::io_context io;
  app::CommandTable table(io.get_executor());
  add_cache_commands(table, exe_);
  NullApp app;
  std::vector<app::Reply> replies;
  const auto call = [&](const char* args) {
    EXPECT_TRUE(table.dispatch({"get_high_elo_builds", app::CommandArgs::parse(args), "main",
                                [&](app::Reply r) { replies.push_back(std::move(r)); }},
                               app));
  };
  call(R"({"championId":"157"})");
  EXPECT_TRUE(fs::is_directory(dir()));
  fs::remove_all(dir());  // a second call must not look at the folder again
  call(R"({"championId":"157"})");
  EXPECT_FALSE(fs::exists(dir()));
  // The id has to be text. A number is an error reply rather than null, yet dispatch still returns
  // true because the command exists.
  call(R"({"championId":157})");
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0], app::Reply("null"));
  EXPECT_EQ(replies[1], app::Reply("null"));
  EXPECT_FALSE(replies[2].has_value());
}

}  // namespace
}  // namespace qm::cache
