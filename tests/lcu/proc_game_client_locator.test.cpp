/*
 * Checks how a running LeagueClient.exe is found, first in a fake /proc tree inside a temporary
 * folder and at the end in the real one. add_process lays out the files of one process,
 * environment() answers variable lookups from a fixed map, and FakeProc::locator joins the two
 * with a user id. Further tests cover the mapping of Wine paths to host paths and the list of
 * default lockfile places. The last test starts a real process under the client's name and lets
 * GameClientFinder read the lockfile beside it.
 */
#include "platform/linux/proc_game_client_locator.hpp"

#include "command_harness.hpp"
#include "lcu/game_client_finder.hpp"
#include "platform/system.hpp"
#include "support/time_scale.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

// POSIX leaves this declaration to the program. The real-process test hands the variables on to
// its child.
extern char** environ;

namespace qm::platform::linux_impl {
namespace {

using testing_support::TempDir;
namespace fs = std::filesystem;

// Creates the missing parent folders first, as an ofstream cannot. The stream is a temporary, so
// the file is complete and closed when the statement ends. Writing a string_view keeps the NUL
// bytes inside cmdline and environ.
void write_file(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The part of a /proc/<pid> folder that the locator reads.
struct FakeProcess {
  std::string exe;      // target of the "exe" link; none when empty
  std::string cmdline;  // NUL-separated arguments
  // Linux keeps 15 characters of a command name, so the 16 of "LeagueClient.exe" appear in the
  // cases as "LeagueClient.ex".
  std::string comm;
  std::string environ_text;  // NUL-separated KEY=VALUE
  // Target of the "cwd" link; none when empty.
  std::string cwd;
};

void add_process(const fs::path& proc, int pid, const FakeProcess& p) {
  const fs::path folder = proc / std::to_string(pid);
  fs::create_directories(folder);
  // The target of a symlink need not exist, so the cases can name paths such as /opt/lol that the
  // machine lacks.
  if (!p.exe.empty()) fs::create_symlink(p.exe, folder / "exe");
  if (!p.cwd.empty()) fs::create_symlink(p.cwd, folder / "cwd");
  write_file(folder / "cmdline", p.cmdline);
  write_file(folder / "comm", p.comm + "\n");
  write_file(folder / "environ", p.environ_text);
}

// The map moves into the returned lambda, so the lookup stays usable after this call. A name
// outside the map gives nullopt, which keeps the variables of the machine running the tests out of
// the results.
ProcGameClientLocator::Lookup environment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

using namespace std::string_literals;

struct ProcessCase {
  std::string name;
  FakeProcess process;
  // nullopt: no client may be found.
  std::optional<std::string> executable;
};

class FakeProc : public testing::TestWithParam<ProcessCase> {
 protected:
  // The default id is that of the user running the tests, who also owns the folders made by
  // add_process; another id makes them someone else's. HOME here belongs to the locator's own
  // environment and differs from the HOME values that the cases give to the processes.
  ProcGameClientLocator locator(std::uint32_t uid = ::geteuid()) const {
    return ProcGameClientLocator({tmp_.path() / "proc", environment({{"HOME", "/home/me"}}), uid});
  }
  TempDir tmp_;
};

TEST_P(FakeProc, FindsTheClientExecutable) {
  add_process(tmp_.path() / "proc", 4321, GetParam().process);
  const auto found = locator().running_client_executable();
  if (GetParam().executable) {
    ASSERT_TRUE(found);
    EXPECT_EQ(found->string(), *GetParam().executable);
  } else {
    EXPECT_EQ(found, std::nullopt);
  }
}

// The s suffix keeps the embedded NULs, where a plain literal would end at the first one. A
// process's own WINEPREFIX comes before its HOME: with /games/lol, "C:\Riot Games\..." becomes
// /games/lol/drive_c/Riot Games/... Without it, the prefix is .wine under that process's HOME. A
// relative first argument is joined to the working folder, and when just the command name matches,
// the target of the exe link is the answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeProc,
    testing::Values(
        ProcessCase{"WineClientInItsOwnPrefix",
                    {"/usr/lib/wine/wine64-preloader",
                     "C:\\Riot Games\\League of Legends\\LeagueClient.exe\0--locale=es_ES\0"s,
                     "LeagueClient.ex", "WINEPREFIX=/games/lol\0HOME=/home/me\0"s, ""},
                    "/games/lol/drive_c/Riot Games/League of Legends/LeagueClient.exe"},
        ProcessCase{"WineClientInTheDefaultPrefixOfItsHome",
                    {"/usr/lib/wine/wine64-preloader",
                     "C:\\Riot Games\\League of Legends\\LeagueClient.exe\0"s, "LeagueClient.ex",
                     "HOME=/home/player\0"s, ""},
                    "/home/player/.wine/drive_c/Riot Games/League of Legends/LeagueClient.exe"},
        ProcessCase{"WineClientOnAnotherDriveWithForwardSlashes",
                    {"/usr/lib/wine/wine64-preloader", "d:/Games/LoL/LeagueClient.exe\0"s,
                     "LeagueClient.ex", "WINEPREFIX=/p\0"s, ""},
                    "/p/drive_d/Games/LoL/LeagueClient.exe"},
        ProcessCase{
            "NativeExecutable",
            {"/opt/lol/LeagueClient.exe", "./LeagueClient.exe\0"s, "LeagueClient.ex", "", ""},
            "/opt/lol/LeagueClient.exe"},
        ProcessCase{"AbsoluteFirstArgument",
                    {"/usr/bin/box64", "/opt/lol/LeagueClient.exe\0"s, "box64", "", ""},
                    "/opt/lol/LeagueClient.exe"},
        ProcessCase{"RelativeFirstArgumentAgainstTheWorkingFolder",
                    {"/usr/bin/box64", "LeagueClient.exe\0"s, "box64", "", "/opt/lol"},
                    "/opt/lol/LeagueClient.exe"},
        ProcessCase{"CommandNameOnly",
                    {"/usr/lib/wine/wine64-preloader", "wine64\0"s, "LeagueClient.ex", "", ""},
                    "/usr/lib/wine/wine64-preloader"},
        ProcessCase{"AnotherProgramOfTheClient",
                    {"/usr/lib/wine/wine64-preloader",
                     "C:\\Riot Games\\League of Legends\\LeagueClientUx.exe\0"s, "LeagueClientUx.",
                     "WINEPREFIX=/p\0"s, ""},
                    std::nullopt},
        ProcessCase{"NameMustMatchWhole",
                    {"/opt/x/MyLeagueClient.exe", "/opt/x/MyLeagueClient.exe\0"s, "MyLeagueClient.",
                     "", ""},
                    std::nullopt}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(FakeProc, OtherUsersProcessesAreNotLookedAt) {
  add_process(tmp_.path() / "proc", 77,
              {"/opt/lol/LeagueClient.exe", "", "LeagueClient.ex", "", ""});
  // The id one above matches no owner in the tree, so a process with a fitting name is passed
  // over. The second call, with the true id, shows that the owner alone had hidden it.
  EXPECT_EQ(locator(::geteuid() + 1).running_client_executable(), std::nullopt);
  EXPECT_TRUE(locator().running_client_executable());
}

// Ids must be compared as numbers: as text, "1000" sorts before "999" and /b would win. Process 5
// has the lowest id but is another program, and "self" and "sys" are no ids at all.
TEST_F(FakeProc, LowestProcessIdFirstAndOtherEntriesIgnored) {
  const fs::path proc = tmp_.path() / "proc";
  fs::create_directories(proc / "self");
  fs::create_directories(proc / "sys");
  add_process(proc, 1000, {"/b/LeagueClient.exe", "", "", "", ""});
  add_process(proc, 999, {"/a/LeagueClient.exe", "", "", "", ""});
  add_process(proc, 5, {"/usr/bin/bash", "bash\0"s, "bash", "", ""});
  EXPECT_EQ(locator().running_client_executable(), fs::path("/a/LeagueClient.exe"));
}

// Nothing has created "proc" in the temporary folder here, so a missing folder has to count as an
// empty one and must not throw.
TEST_F(FakeProc, NoProcFolderMeansNoClient) {
  EXPECT_EQ(locator().running_client_executable(), std::nullopt);
}

// The drive letter is lowered and backslashes turn into slashes, so "G:/x" under /w gives
// /w/drive_g/x. The refused forms are a path without a drive, a network share, and
// "C:LeagueClient.exe", which has no slash after the colon and so depends on the drive's current
// folder.
TEST(WinePath, MapsDriveLetterPathsOnly) {
  EXPECT_EQ(map_wine_path("C:\\Riot Games\\League of Legends\\LeagueClient.exe", "/w"),
            fs::path("/w/drive_c/Riot Games/League of Legends/LeagueClient.exe"));
  EXPECT_EQ(map_wine_path("G:/x", "/w"), fs::path("/w/drive_g/x"));
  EXPECT_EQ(map_wine_path("/opt/LeagueClient.exe", "/w"), std::nullopt);
  EXPECT_EQ(map_wine_path("\\\\server\\share\\LeagueClient.exe", "/w"), std::nullopt);
  EXPECT_EQ(map_wine_path("C:LeagueClient.exe", "/w"), std::nullopt);
}

TEST(DefaultLockfilePaths, DrivesCToGInEachKnownPrefix) {
  const fs::path tail = fs::path("Riot Games") / "League of Legends" / "lockfile";
  ProcGameClientLocator both({"/proc", environment({{"WINEPREFIX", "/p"}, {"HOME", "/h"}}), 0});
  std::vector<fs::path> expected;
  // The vectors are compared in order: the drive is the outer loop and the prefix the inner one,
  // so both prefixes are listed for drive_c before either is for drive_d. That makes ten paths in
  // all.
  for (const char drive : std::string_view("cdefg")) {
    expected.push_back(fs::path("/p") / ("drive_"s + drive) / tail);
    expected.push_back(fs::path("/h/.wine") / ("drive_"s + drive) / tail);
  }
  EXPECT_EQ(both.default_lockfile_paths(), expected);

  // WINEPREFIX equals the default prefix under HOME here, so the two merge and five paths remain
  // where ten would hold duplicates.
  ProcGameClientLocator same(
      {"/proc", environment({{"WINEPREFIX", "/h/.wine"}, {"HOME", "/h"}}), 0});
  EXPECT_EQ(same.default_lockfile_paths().size(), 5u);
  EXPECT_EQ(same.default_lockfile_paths().front(), fs::path("/h/.wine/drive_c") / tail);

  // A relative prefix is ignored, and with no HOME there is no default prefix to fall back on.
  ProcGameClientLocator relative({"/proc", environment({{"WINEPREFIX", "rel"}}), 0});
  EXPECT_TRUE(relative.default_lockfile_paths().empty());
}

// The real system: a process named LeagueClient.exe with a lockfile beside it.
TEST(RealProc, FindsARunningLeagueClientExe) {
  TempDir tmp;
  const fs::path executable = tmp.path() / "LeagueClient.exe";
  // A copy of a harmless program under the client's name makes a true process whose exe link and
  // first argument both end in LeagueClient.exe.
  fs::copy_file("/bin/sleep", executable);
  write_file(tmp.path() / "lockfile", "LeagueClient:1:50999:real-proc-test:https\n");

  std::string program = executable.string();
  std::string seconds = "30";
  // posix_spawn takes pointers to non-const characters, so the two strings above provide the
  // storage. The list has to end with a null pointer.
  char* argv[] = {program.data(), seconds.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
  // Kills the child and collects it, also when an ASSERT returns early. It is built after the
  // spawn is known to have worked, because kill with pid 0 would signal this whole process group.
  // Being declared after tmp, it is destroyed first, so the child is gone before the folder
  // holding its executable.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } reaper{child};

  lcu::GameClientFinder finder(platform::make_system_game_client_locator());
  // The exec may not have replaced the spawned image yet.
  std::expected<lcu::LcuCredentials, std::string> found = std::unexpected(std::string());
  // The limit is scaled for slow runs; the loop below leaves as soon as the client is found.
  const auto give_up =
      std::chrono::steady_clock::now() + qm::testing_support::scaled(std::chrono::seconds(30));
  // The assignment inside the condition keeps the latest result, so that after a timeout the
  // assertion below prints the last error and not the empty one set at the start.
  while (!(found = finder.find_game_client()) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(found) << found.error();
  // Only a lockfile beside a running LeagueClient.exe holds these credentials. (The path is not
  // compared: a run of this test from another build folder writes the same beside its own.)
  EXPECT_EQ(*found, (lcu::LcuCredentials{50999, "real-proc-test"}));
}

}  // namespace
}  // namespace qm::platform::linux_impl
