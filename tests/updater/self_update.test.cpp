// The real program under X updates itself: its page checks the update host, downloads and
// installs a newer build of the program signed with minisign, restarts, and the newer build runs
// in the same process, finds nothing newer, and closes normally.
#include "cli_tools.hpp"
#include "peers/test_support.hpp"
#include "program_run.hpp"
#include "published_build.hpp"
#include "update_server.hpp"
#include "x11_windows.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::updater {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

using testing::ProgramRun;

// The position of each line's text in `output`, in order; npos for the first one missing.
std::vector<std::size_t> positions(const std::string& output,
                                   const std::vector<std::string>& lines) {
  std::vector<std::size_t> at;
  for (const auto& line : lines) at.push_back(output.find("quillmere:update " + line));
  return at;
}

class SelfUpdate : public testing::PublishedBuildTest {};

TEST_F(SelfUpdate, AManualUpdateInstallsTheNewerBuildAndTheProgramRestartsIntoIt) {
  const fs::path app_data = this->app_data();
  const auto published = publish(QM_NEXT_BUILD_BINARY, "0.2.0", "Release notes of 0.2.0");
  ASSERT_TRUE(published) << published.error();

  ProgramRun run(QM_UPDATE_TEST_BINARY, home());
  ASSERT_TRUE(run.wait_for("quillmere:update up-to-date", 240s)) << run.output();
  const std::string size = std::to_string(*published);
  const auto at = positions(
      run.output(),
      {"version 0.1.3",
       R"(found {"date":"2026-12-10T09:00:00Z","notes":"Release notes of 0.2.0","version":"0.2.0"})",
       "started " + size, "finished " + size, "installed", "version 0.2.0", "up-to-date"});
  for (std::size_t i = 0; i < at.size(); ++i) {
    ASSERT_NE(at[i], std::string::npos) << "step " << i << " missing:\n" << run.output();
    if (i > 0) {
      EXPECT_LT(at[i - 1], at[i]) << "step " << i << " out of order:\n" << run.output();
    }
  }
  EXPECT_EQ(run.output().find("quillmere:update failed"), std::string::npos) << run.output();

  // The same process now runs the installed build; the switch kept nothing but the new version.
  EXPECT_EQ(fs::read_symlink(app_data / "current"), fs::path("versions/0.2.0"));
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(run.pid()) + "/exe"),
            fs::canonical(app_data / "versions" / "0.2.0" / "quillmere"));
  EXPECT_TRUE(fs::is_empty(app_data / "staging"));

  // And it works as a whole: one main window, which closes the program normally.
  ASSERT_TRUE(peers::testing::eventually(
      [&] { return shell::test::count_closable_windows(run.pid()) == 1; }, 60s));
  ASSERT_EQ(shell::test::send_close_request(run.pid()), 1);
  EXPECT_EQ(run.wait_for_exit(120s), 0) << run.output();
}

}  // namespace
}  // namespace qm::updater
