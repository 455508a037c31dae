#pragma once

// One run of a program binary with HOME and the data folder under a given folder; its standard
// output and error (where the pages' console lines go) collected together.

#include "support/time_scale.hpp"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace qm::updater::testing {

class ProgramRun {
 public:
  ProgramRun(const std::string& binary, const std::filesystem::path& home) {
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
  bool exited() { return reap(), exited_; }
  const std::string& output() {
    read_some(0);
    return output_;
  }

  // Keeps reading the output until `condition` holds, the program ends or the time (stretched by
  // QM_TEST_TIME_SCALE) runs out.
  bool wait_until(const std::function<bool()>& condition, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + qm::testing_support::scaled(timeout);
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= end || exited()) return condition();
      read_some(200);
    }
    return true;
  }

  // Keeps reading the output until `text` shows, the program ends or the time runs out.
  bool wait_for(const std::string& text, std::chrono::seconds timeout) {
    return wait_until([&] { return output_.find(text) != std::string::npos; }, timeout);
  }

  // The exit code, or -1 if the program did not end in time.
  int wait_for_exit(std::chrono::seconds timeout) {
    wait_until([this] { return exited_; }, timeout);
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

}  // namespace qm::updater::testing
