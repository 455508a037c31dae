// The real program under X updates itself: its page checks the update host, downloads and
// installs a newer build of the program signed with minisign, restarts, and the newer build runs
// in the same process, finds nothing newer, and closes normally.
#include "cli_tools.hpp"
#include "peers/test_support.hpp"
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

// One run of a program binary with HOME and the data folder under `home`, its output collected.
class ProgramRun {
 public:
  ProgramRun(const std::string& binary, const fs::path& home) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(out[1], 2);
      close(out[0]);
      close(out[1]);
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
      execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }

  ~ProgramRun() {
    if (!exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

  // Reads the output until `text` shows or the time runs out.
  bool wait_for(const std::string& text, std::chrono::seconds timeout) {
    const auto end = Clock::now() + timeout;
    while (output_.find(text) == std::string::npos && Clock::now() < end && !exited_) {
      read_some(100);
      reap();
    }
    read_some(0);
    return output_.find(text) != std::string::npos;
  }

  // The exit code, or -1 if the program did not end in time.
  int wait_for_exit(std::chrono::seconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!exited_ && Clock::now() < end) {
      read_some(100);
      reap();
    }
    return exited_ ? code_ : -1;
  }

 private:
  void read_some(int wait_ms) {
    pollfd fd{out_, POLLIN, 0};
    if (poll(&fd, 1, wait_ms) <= 0) return;
    char buffer[4096];
    if (const auto n = read(out_, buffer, sizeof buffer); n > 0) output_.append(buffer, size_t(n));
  }

  void reap() {
    int status = 0;
    if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
  bool exited_ = false;
  int code_ = -1;
};

// The position of each line's text in `output`, in order; npos for the first one missing.
std::vector<std::size_t> positions(const std::string& output,
                                   const std::vector<std::string>& lines) {
  std::vector<std::size_t> at;
  for (const auto& line : lines) at.push_back(output.find("quillmere:update " + line));
  return at;
}

TEST(SelfUpdate, AManualUpdateInstallsTheNewerBuildAndTheProgramRestartsIntoIt) {
  peers::testing::TempFolder home;
  const fs::path app_data = home.path() / "data" / "com.velmarra.quillmere";
  fs::create_directories(app_data);

  auto ca = peers::TestCa::create(home.path() / "ca");
  ASSERT_TRUE(ca) << ca.error();
  testing::UpdateServer server(*ca);
  ASSERT_TRUE(server.start());
  auto keys = testing::make_key_pair(home.path() / "keys");
  ASSERT_TRUE(keys) << keys.error();

  // The release: the newer build as the only file of its app folder, without debug sections
  // (they only make the archive large), packed and signed as a release is.
  const fs::path build = home.path() / "release" / "quillmere";
  fs::create_directories(build.parent_path());
  ASSERT_EQ(testing::run_quietly("objcopy --strip-debug '" QM_NEXT_BUILD_BINARY "' '" +
                                 build.string() + "'"),
            0);
  const fs::path archive = home.path() / "quillmere-0.2.0.tar.gz";
  ASSERT_TRUE(testing::tar_folder(build.parent_path(), archive));
  const auto signature = testing::sign_file(*keys, archive, "quillmere 0.2.0");
  ASSERT_TRUE(signature) << signature.error();
  const std::string bytes = testing::read_file(archive);
  server.put_file("quillmere-0.2.0.tar.gz", bytes);
  server.set_manifest({{"version", "0.2.0"},
                       {"notes", "Release notes of 0.2.0"},
                       {"pub_date", "2026-12-10T09:00:00Z"},
                       {"platforms",
                        {{"linux-x86_64",
                          {{"url", server.file_url("quillmere-0.2.0.tar.gz")},
                           {"signature", testing::base64(*signature)}}}}}});
  testing::write_file(app_data / "update-test-host.json",
                      nlohmann::json{{"endpoint", server.manifest_url()},
                                     {"public_key", keys->public_key_base64},
                                     {"ca_pem", ca->cert_pem()}}
                          .dump());

  ProgramRun run(QM_UPDATE_TEST_BINARY, home.path());
  ASSERT_TRUE(run.wait_for("quillmere:update up-to-date", 90s)) << run.output();
  const std::string size = std::to_string(bytes.size());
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
      [&] { return shell::test::count_closable_windows(run.pid()) == 1; }, 10s));
  ASSERT_EQ(shell::test::send_close_request(run.pid()), 1);
  EXPECT_EQ(run.wait_for_exit(20s), 0) << run.output();
}

}  // namespace
}  // namespace qm::updater
