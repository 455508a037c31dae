#include "lcu/game_client_finder.hpp"

#include "command_harness.hpp"
#include "fake_locator.hpp"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <fstream>
#include <functional>
#include <future>
#include <vector>

namespace qm::lcu {
namespace {

using testing_support::TempDir;

constexpr std::string_view kBadFormat = "Formato de lockfile inválido";
constexpr std::string_view kBadPort = "Puerto LCU inválido en lockfile";

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string lockfile(int port, std::string_view password) {
  return "LeagueClient:4242:" + std::to_string(port) + ":" + std::string(password) + ":https";
}

// A client folder with its executable, and five drive folders C..G, all under one temp folder.
class Finder : public testing::Test {
 protected:
  Finder() {
    locator_->executable = tmp_.path() / "client" / "LeagueClient.exe";
    for (const char drive : std::string_view("CDEFG")) {
      locator_->drives.push_back(tmp_.path() / std::string(1, drive) / "lockfile");
    }
  }

  std::filesystem::path beside_exe() const { return tmp_.path() / "client" / "lockfile"; }
  std::filesystem::path drive(char letter) const { return locator_->drives.at(letter - 'C'); }

  TempDir tmp_;
  std::shared_ptr<test::FakeLocator> locator_ = std::make_shared<test::FakeLocator>();
  GameClientFinder finder_{locator_};
};

// --- which lockfile decides --------------------------------------------------------------------

struct DiscoveryCase {
  std::string name;
  std::optional<std::string> beside_exe;               // the lockfile beside the executable
  std::vector<std::pair<char, std::string>> drives;    // lockfiles on drives
  std::variant<LcuCredentials, std::string> expected;  // credentials or error text
  std::optional<char> cached;                          // 'X' beside the executable, or a drive
};

class Discovery : public Finder, public testing::WithParamInterface<DiscoveryCase> {};

TEST_P(Discovery, FirstReadableLockfileDecides) {
  const auto& c = GetParam();
  if (c.beside_exe) write_file(beside_exe(), *c.beside_exe);
  for (const auto& [letter, text] : c.drives) write_file(drive(letter), text);

  const auto found = finder_.find_game_client();

  if (const auto* credentials = std::get_if<LcuCredentials>(&c.expected)) {
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(*found, *credentials);
  } else {
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), std::get<std::string>(c.expected));
  }
  std::optional<std::filesystem::path> cached;
  if (c.cached) cached = *c.cached == 'X' ? beside_exe() : drive(*c.cached);
  EXPECT_EQ(finder_.cached_lockfile_path(), cached);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Discovery,
    testing::Values(
        DiscoveryCase{"ProcessQueryFirst",
                      lockfile(50001, "exe"),
                      {{'C', lockfile(50002, "c")}},
                      LcuCredentials{50001, "exe"},
                      'X'},
        DiscoveryCase{"ProcessQueryParseErrorWinsOverValidDriveC",
                      "LeagueClient:4242:50001:pw",
                      {{'C', lockfile(50002, "c")}},
                      std::string(kBadFormat),
                      std::nullopt},
        DiscoveryCase{"ProcessQueryBadPortWins",
                      lockfile(70000, "exe"),
                      {{'C', lockfile(50002, "c")}},
                      std::string(kBadPort),
                      std::nullopt},
        DiscoveryCase{"NoLockfileBesideExecutableFallsBackToDrives",
                      std::nullopt,
                      {{'E', lockfile(50005, "e")}},
                      LcuCredentials{50005, "e"},
                      'E'},
        DiscoveryCase{"InvalidUtf8BesideExecutableCountsAsUnreadable",
                      "LeagueClient:4242:50001:\xff\xfe:https",
                      {{'C', lockfile(50002, "c")}},
                      LcuCredentials{50002, "c"},
                      'C'},
        DiscoveryCase{"DriveCParseErrorWinsOverValidD",
                      std::nullopt,
                      {{'C', "garbage"}, {'D', lockfile(50004, "d")}},
                      std::string(kBadFormat),
                      std::nullopt},
        DiscoveryCase{"DrivesInLetterOrder",
                      std::nullopt,
                      {{'G', lockfile(50007, "g")}, {'D', lockfile(50004, "d")}},
                      LcuCredentials{50004, "d"},
                      'D'},
        DiscoveryCase{"UnreadableDriveIsSkipped",
                      std::nullopt,
                      {{'C', "L:1:50003:\xc3(:https"}, {'F', lockfile(50006, "f")}},
                      LcuCredentials{50006, "f"},
                      'F'},
        DiscoveryCase{
            "NothingAnywhere", std::nullopt, {}, std::string(kClientNotFoundText), std::nullopt}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(Finder, NoRunningClientGoesStraightToDrives) {
  locator_->executable.reset();
  write_file(drive('C'), lockfile(50002, "c"));
  EXPECT_EQ(finder_.find_game_client(), (LcuCredentials{50002, "c"}));
}

TEST_F(Finder, ExecutableThatIsABareRootHasNoLockfileBesideIt) {
  // The root's own "lockfile" must not be taken for the client's.
  locator_->executable = tmp_.path().root_path();
  write_file(drive('D'), lockfile(50004, "d"));
  EXPECT_EQ(finder_.find_game_client(), (LcuCredentials{50004, "d"}));
}

TEST_F(Finder, FolderNamedLockfileIsUnreadable) {
  std::filesystem::create_directories(beside_exe());
  write_file(drive('C'), lockfile(50002, "c"));
  EXPECT_EQ(finder_.find_game_client(), (LcuCredentials{50002, "c"}));
}

// Whatever sits where the client's lockfile belongs and is not a small regular file counts as
// unreadable at once: a FIFO must not block the caller (its open would wait for a writer), a link
// to an endless device must not be read without end, and an oversized file is no lockfile.
struct NotALockfileCase {
  std::string name;
  std::function<void(const std::filesystem::path&)> make;
};

class NotALockfile : public Finder, public testing::WithParamInterface<NotALockfileCase> {};

TEST_P(NotALockfile, IsSkippedWithoutBlockingOrReadingWithoutEnd) {
  GetParam().make(beside_exe());
  write_file(drive('C'), lockfile(50002, "c"));
  auto found = std::async(std::launch::async, [this] { return finder_.find_game_client(); });
  // Generous: a blocked open never ends at all, a read of /dev/zero ends in allocation failure.
  ASSERT_EQ(found.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_EQ(found.get(), (LcuCredentials{50002, "c"}));
}

std::vector<NotALockfileCase> not_a_lockfile_cases() {
  return {
#if !defined(_WIN32)  // FIFOs and /dev/zero are POSIX's; the oversized file stands everywhere
    NotALockfileCase{"Fifo",
                     [](const std::filesystem::path& at) {
                       std::filesystem::create_directories(at.parent_path());
                       ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
                     }},
        NotALockfileCase{"LinkToDevZero",
                         [](const std::filesystem::path& at) {
                           std::filesystem::create_directories(at.parent_path());
                           std::filesystem::create_symlink("/dev/zero", at);
                         }},
#endif
        NotALockfileCase{"OversizedFile", [](const std::filesystem::path& at) {
                           // Parses as a lockfile, but a real one is one short line.
                           write_file(at, lockfile(50001, std::string(8192, 'p')));
                         }},
  };
}

INSTANTIATE_TEST_SUITE_P(Finder, NotALockfile, testing::ValuesIn(not_a_lockfile_cases()),
                         [](const auto& param_info) { return param_info.param.name; });

TEST_F(Finder, LockfileOfAFewKibIsStillRead) {
  const std::string password(2048, 'p');
  write_file(beside_exe(), lockfile(50001, password));
  EXPECT_EQ(finder_.find_game_client(), (LcuCredentials{50001, password}));
}

// --- the cached path ---------------------------------------------------------------------------

TEST_F(Finder, CachedLockfileIsReadAgainWithoutAProcessQuery) {
  write_file(beside_exe(), lockfile(50001, "first"));
  ASSERT_EQ(finder_.find_game_client(), (LcuCredentials{50001, "first"}));
  ASSERT_EQ(locator_->queries(), 1);

  // The client restarted in place: same file, new port and password.
  write_file(beside_exe(), lockfile(50111, "second") + "\n");
  EXPECT_EQ(finder_.find_game_client(), (LcuCredentials{50111, "second"}));
  EXPECT_EQ(finder_.find_game_client(), (LcuCredentials{50111, "second"}));
  EXPECT_EQ(locator_->queries(), 1);
  EXPECT_EQ(finder_.cached_lockfile_path(), beside_exe());
}

TEST_F(Finder, GoneCachedLockfileClearsTheCacheAndDiscoversAgain) {
  write_file(beside_exe(), lockfile(50001, "pw"));
  ASSERT_TRUE(finder_.find_game_client());

  std::filesystem::remove(beside_exe());  // the client was closed
  EXPECT_EQ(finder_.find_game_client(), std::unexpected(std::string(kClientNotFoundText)));
  EXPECT_EQ(locator_->queries(), 2);
  EXPECT_EQ(finder_.cached_lockfile_path(), std::nullopt);

  EXPECT_FALSE(finder_.find_game_client());
  EXPECT_EQ(locator_->queries(), 3);
}

TEST_F(Finder, CachedLockfileThatNoLongerParsesIsNeverTheAnswer) {
  write_file(beside_exe(), lockfile(50001, "pw"));
  ASSERT_TRUE(finder_.find_game_client());

  // Half-written by a restarting client; meanwhile another install answers on drive D.
  write_file(beside_exe(), "LeagueClient:4242");
  locator_->executable.reset();
  write_file(drive('D'), lockfile(50004, "d"));
  EXPECT_EQ(finder_.find_game_client(), (LcuCredentials{50004, "d"}));
  EXPECT_EQ(finder_.cached_lockfile_path(), drive('D'));
}

TEST_F(Finder, CachedLockfileThatNoLongerParsesFallsThroughToNotFound) {
  write_file(drive('C'), lockfile(50002, "c"));
  ASSERT_TRUE(finder_.find_game_client());
  write_file(drive('C'), "");
  locator_->drives.clear();
  EXPECT_EQ(finder_.find_game_client(), std::unexpected(std::string(kClientNotFoundText)));
  EXPECT_EQ(finder_.cached_lockfile_path(), std::nullopt);
}

}  // namespace
}  // namespace qm::lcu
