// The real program under X: start, a command through the whole stack, close, fatal start-up.
#include "support/time_scale.hpp"
#include "x11_windows.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace qm::shell::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One run of a program binary with its own data folder, its output collected as it comes.
class ProgramRun {
 public:
  // `data_folder_known`: false runs it where the system names no user data folder (no absolute
  // HOME or XDG_DATA_HOME).
  explicit ProgramRun(const std::string& binary, std::vector<std::string> args = {},
                      bool data_folder_known = true) {
    char pattern[] = "/tmp/qm-program-test-XXXXXX";
    home_ = mkdtemp(pattern);
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(err[1], 2);
      close(out[0]);
      close(err[0]);
      setenv("HOME", home_.c_str(), 1);
      setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
      if (!data_folder_known) {
        setenv("HOME", "relative-home", 1);
        unsetenv("XDG_DATA_HOME");
      }
      std::vector<char*> argv{const_cast<char*>(binary.c_str())};
      for (auto& arg : args) {
        if (arg == "{home}") arg = home_.string();
        argv.push_back(arg.data());
      }
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }

  ~ProgramRun() {
    if (!exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
    fs::remove_all(home_);
  }

  pid_t pid() const { return pid_; }
  const fs::path& home() const { return home_; }
  const std::string& out() const { return out_text_; }
  const std::string& err() const { return err_text_; }

  // Reads output until `text` shows among the pages' console lines (the web view writes them
  // to the standard error stream) or the time runs out.
  bool wait_for_console(const std::string& text, std::chrono::seconds timeout) {
    const auto end = Clock::now() + testing_support::scaled(timeout);
    while (err_text_.find(text) == std::string::npos && Clock::now() < end && !exited_) {
      read_some(100);
      reap();
    }
    return err_text_.find(text) != std::string::npos;
  }

  // The exit code, or -1 if the program did not end in time.
  int wait_for_exit(std::chrono::seconds timeout) {
    const auto end = Clock::now() + testing_support::scaled(timeout);
    while (!exited_ && Clock::now() < end) {
      read_some(100);
      reap();
    }
    read_some(0);
    return exited_ ? code_ : -1;
  }

 private:
  void read_some(int wait_ms) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (poll(fds, 2, wait_ms) <= 0) return;
    char buffer[4096];
    if (fds[0].revents & POLLIN) {
      if (auto n = read(out_, buffer, sizeof buffer); n > 0) out_text_.append(buffer, size_t(n));
    }
    if (fds[1].revents & POLLIN) {
      if (auto n = read(err_, buffer, sizeof buffer); n > 0) err_text_.append(buffer, size_t(n));
    }
  }

  void reap() {
    int status = 0;
    if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }

  fs::path home_;
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string out_text_, err_text_;
  bool exited_ = false;
  int code_ = -1;
};

// The page's start registers the overlay shortcut through the command table; typing it then
// opens the overlay window, which only the whole stack (page, bridge, table, hook) can do.
TEST(Program, StartsCallsACommandThroughTheStackAndExitsZeroOnClose) {
  ProgramRun run(QM_TEST_CONSOLE_BINARY);
  // The background update check cannot reach its host here; its console line shows the page runs.
  ASSERT_TRUE(
      run.wait_for_console("Failed to check for updates in background", std::chrono::seconds(240)))
      << run.out() << run.err();
  ASSERT_EQ(count_closable_windows(run.pid()), 1);  // exactly the configured main window

  // Typed again until the overlay shows: the hook may not be listening yet at the first press.
  const auto end = Clock::now() + testing_support::scaled(std::chrono::seconds(120));
  while (count_closable_windows(run.pid()) < 2 && Clock::now() < end) {
    ASSERT_EQ(std::system("xdotool key ctrl+space"), 0);
    const auto shown_by = Clock::now() + std::chrono::seconds(2);
    while (count_closable_windows(run.pid()) < 2 && Clock::now() < shown_by) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ASSERT_EQ(count_closable_windows(run.pid()), 2) << run.err();  // main and overlay

  ASSERT_GE(send_close_request(run.pid()), 1);
  EXPECT_EQ(run.wait_for_exit(std::chrono::seconds(240)), 0) << run.err();
}

// A close request on the overlay window alone ends the whole program, as one on the main window.
TEST(Program, ClosingTheOverlayWindowAloneExitsZero) {
  ProgramRun run(QM_TEST_CONSOLE_BINARY);
  ASSERT_TRUE(
      run.wait_for_console("Failed to check for updates in background", std::chrono::seconds(240)))
      << run.out() << run.err();
  const auto end = Clock::now() + testing_support::scaled(std::chrono::seconds(120));
  while (count_closable_windows(run.pid()) < 2 && Clock::now() < end) {
    ASSERT_EQ(std::system("xdotool key ctrl+space"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ASSERT_EQ(count_closable_windows(run.pid()), 2) << run.err();
  ASSERT_EQ(send_close_request(run.pid(), "Quillmere - In-Game Overlay"), 1);
  EXPECT_EQ(run.wait_for_exit(std::chrono::seconds(240)), 0) << run.err();
}

TEST(Program, RunsWithoutADataFolderAndOnlyItsFeaturesFail) {
  ProgramRun run(QM_TEST_CONSOLE_BINARY, {}, false);
  // The emblem pass fails with the folder's text, and the page runs and reaches the shell. (The
  // web engine keeps the console of a session without storage to itself.)
  ASSERT_TRUE(
      run.wait_for_console("Error descargando emblemas: unknown path", std::chrono::seconds(240)))
      << run.err();
  ASSERT_TRUE(
      run.wait_for_console("[bridge] first page call in window `main`", std::chrono::seconds(240)))
      << run.out() << run.err();
  ASSERT_EQ(count_closable_windows(run.pid()), 1);
  ASSERT_GE(send_close_request(run.pid()), 1);
  EXPECT_EQ(run.wait_for_exit(std::chrono::seconds(240)), 0) << run.err();
}

TEST(Program, AFailedContextStopsWith101AndNoWindow) {
  ProgramRun run(QM_TEST_FAIL_CONTEXT_BINARY);
  EXPECT_EQ(run.wait_for_exit(std::chrono::seconds(120)), 101);
  EXPECT_NE(run.err().find("the application context failed fatally while it was being created"),
            std::string::npos)
      << run.err();
  EXPECT_EQ(std::count(run.err().begin(), run.err().end(), '\n'), 1) << run.err();
  EXPECT_EQ(run.err().find("CONSOLE"), std::string::npos);  // no page ever ran
  EXPECT_EQ(run.out(), "");
}

}  // namespace
}  // namespace qm::shell::test

namespace qm::shell::test {
namespace {

TEST(Program, LocalStorageOutlivesTheImmediateExit) {
  char pattern[] = "/tmp/qm-exit-probe-XXXXXX";
  const fs::path data = mkdtemp(pattern);
  {
    ProgramRun write(QM_TEST_EXIT_PROBE_BINARY, {"write", data.string(), "kept-1"});
    ASSERT_EQ(write.wait_for_exit(std::chrono::seconds(240)), 0) << write.err();
    EXPECT_EQ(write.out(), "kept-1\n");
  }
  ProgramRun read(QM_TEST_EXIT_PROBE_BINARY, {"read", data.string()});
  ASSERT_EQ(read.wait_for_exit(std::chrono::seconds(240)), 0) << read.err();
  EXPECT_EQ(read.out(), "kept-1\n");
  fs::remove_all(data);
}

}  // namespace
}  // namespace qm::shell::test
