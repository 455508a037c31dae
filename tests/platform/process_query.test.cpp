// The process query and the lockfile read against the real system.
#include "command_harness.hpp"
#include "platform/system.hpp"
#include "support/time_scale.hpp"
#include "windows_support.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>
#include <thread>

namespace qm::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::TempDir;

TEST(ProcessQuery, FindsTheRunningClientAndAnswersItsPath) {
  const ChildProcess client{fs::path(QM_STAND_IN_CLIENT)};
  ASSERT_TRUE(client.started());
  const auto locator = make_system_game_client_locator();
  std::optional<fs::path> found;
  // A process just started may not be listed yet, so the query is repeated until it answers or the
  // time is up.
  for (const auto end = std::chrono::steady_clock::now() + testing_support::scaled(60s);
       !found && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(50ms)) {
    found = locator->running_client_executable();
  }
  ASSERT_TRUE(found) << "the stand-in client was never found";
  // Compares the files themselves, since one file can be spelled as several paths.
  EXPECT_TRUE(fs::equivalent(*found, fs::path(QM_STAND_IN_CLIENT))) << found->string();
}

// Holds only while no process of the client's name is running on the machine.
TEST(ProcessQuery, AnswersNothingWithoutTheClient) {
  EXPECT_EQ(make_system_game_client_locator()->running_client_executable(), std::nullopt);
}

TEST(ProcessQuery, DefaultLockfilesAreOnDrivesCToG) {
  const auto paths = make_system_game_client_locator()->default_lockfile_paths();
  ASSERT_EQ(paths.size(), 5u);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // The letter is counted up from C: i = 0 gives C and i = 4 gives G.
    EXPECT_EQ(paths[i].wstring(), std::wstring(1, static_cast<wchar_t>(L'C' + i)) +
                                      L":\\Riot Games\\League of Legends\\lockfile");
  }
}

// CreateFileW reports failure as INVALID_HANDLE_VALUE, which isn't null, so unique_ptr would still
// call the closer. The cases also use that value for holding nothing.
struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle hold_open(const fs::path& path, DWORD share) {
  return Handle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST(LockfileRead, FoundNotFoundUnreadable) {
  const std::string lockfile = "LeagueClient:4242:51234:s3cr3t:https";
  struct Case {
    const char* name;
    // Prepares `path` and answers what must stay alive while it is read.
    std::function<Handle(const fs::path&)> prepare;
    std::optional<std::string> expected;
  };
  const auto write = [](const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  };
  const Case cases[] = {
      {"found",
       [&](const fs::path& p) {
         write(p, lockfile);
         return Handle(INVALID_HANDLE_VALUE);
       },
       lockfile},
      {"found while the client holds it open for writing and deleting",
       [&](const fs::path& p) {
         write(p, lockfile);
         // The holder has write access, so a reader can open the file only if it shares writing in
         // turn.
         return hold_open(p, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
       },
       lockfile},
      {"not found", [](const fs::path&) { return Handle(INVALID_HANDLE_VALUE); }, std::nullopt},
      {"unreadable: held open without sharing",
       [&](const fs::path& p) {
         write(p, lockfile);
         // A share mode of 0 makes any further open fail while the handle lives.
         return hold_open(p, 0);
       },
       std::nullopt},
      {"unreadable: a folder",
       [](const fs::path& p) {
         fs::create_directories(p);
         return Handle(INVALID_HANDLE_VALUE);
       },
       std::nullopt},
      {"unreadable: longer than a lockfile can be",
       [&](const fs::path& p) {
         // The read must answer nothing here, not the first part of the text.
         write(p, std::string(5000, 'x'));
         return Handle(INVALID_HANDLE_VALUE);
       },
       std::nullopt},
  };
  const auto locator = make_system_game_client_locator();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before held, so the handle is closed before the folder is removed; Windows won't
    // delete a file held open without delete sharing.
    const TempDir dir;
    const auto path = dir.path() / "lockfile";
    const Handle held = c.prepare(path);
    EXPECT_EQ(locator->read_lockfile(path), c.expected);
  }
}

}  // namespace
}  // namespace qm::platform
