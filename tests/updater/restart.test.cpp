// Restarting into a newly installed program: the probe execs it as the updater's restart does.
#include "cli_tools.hpp"
#include "peers/test_support.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace qm::updater {
namespace {

namespace fs = std::filesystem;

TEST(Restart, StartsTheNamedProgramWithTheRunningProgramsArguments) {
  peers::testing::TempFolder dir;
  const fs::path marker = dir.path() / "started-with";
  const fs::path program = dir.path() / "current" / "quillmere";
  // Prints its own path and then each argument on a line of its own, so an argument split at its
  // space would show as two lines.
  testing::write_file(program,
                      "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + marker.string() + "'\n");
  fs::permissions(program, fs::perms(0755));

  const int status =
      std::system(("'" QM_RESTART_PROBE "' '" + program.string() + "' --flag 'two words'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The path shows twice: once as $0, and once as the first argument, because the probe passes on
  // its own arguments, which begin with the program's name.
  EXPECT_EQ(testing::read_file(marker),
            program.string() + "\n" + program.string() + "\n--flag\ntwo words\n");
}

TEST(Restart, TheNewProgramInheritsNoDescriptorOfTheOldOne) {
  peers::testing::TempFolder dir;
  const fs::path marker = dir.path() / "descriptor-42";
  const fs::path program = dir.path() / "quillmere";
  // exec keeps the process, so $$ is the process that held descriptor 42 as the probe, and its
  // /proc entry tells whether the descriptor survived.
  testing::write_file(program,
                      "#!/bin/sh\nif [ -e /proc/$$/fd/42 ]; then echo kept; else echo "
                      "closed; fi > '" +
                          marker.string() + "'\n");
  fs::permissions(program, fs::perms(0755));

  const int status = std::system(("'" QM_RESTART_PROBE "' '" + program.string() + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testing::read_file(marker), "closed\n");
}

TEST(Restart, ReportsAProgramThatCannotStart) {
  peers::testing::TempFolder dir;
  const int status = std::system(
      ("'" QM_RESTART_PROBE "' '" + (dir.path() / "missing").string() + "' 2>/dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // The probe returns 3 only after the exec call has come back; its own setup failures return 2 or
  // 4.
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

}  // namespace
}  // namespace qm::updater
