/*
 * Makes folders named by process id and a counter, so that tests running side by side do not share
 * one.
 */
#include "command_harness.hpp"

#include <unistd.h>
#include <atomic>

namespace qm::testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("qm-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A finished process with the same id may have left this folder behind.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // Taking the error code keeps a failed removal from throwing in a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace qm::testing_support
