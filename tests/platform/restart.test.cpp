// The restart against the real system: the program file started again with its arguments.
#include "command_harness.hpp"
#include "support/time_scale.hpp"
#include "windows_support.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace qm::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

int lines_in(const fs::path& path) {
  std::ifstream in(path);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

TEST(Restart, StartsTheProgramFileAgainWithItsArguments) {
  const testing_support::TempDir dir;
  const fs::path starts = dir.path() / "starts.txt";
  testing_support::ChildProcess probe(fs::path(QM_RESTART_PROBE), L"\"" + starts.wstring() + L"\"");
  ASSERT_TRUE(probe.started());
  // The first start leaves with 0 after starting the second, which counts itself and leaves.
  ASSERT_TRUE(probe.wait_for_exit(testing_support::scaled(60s)));
  bool restarted = false;
  for (const auto end = std::chrono::steady_clock::now() + testing_support::scaled(60s);
       !restarted && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(20ms)) {
    restarted = lines_in(starts) == 2;
  }
  EXPECT_TRUE(restarted) << lines_in(starts) << " start(s) counted";
}

}  // namespace
}  // namespace qm::platform
