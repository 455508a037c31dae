#pragma once

#include "platform/game_client_locator.hpp"

#include <atomic>
#include <filesystem>
#include <optional>
#include <vector>

namespace qm::lcu::test {

// The platform seam over temp files: what the process query answers and where the install
// paths are. Counts the process queries, which are the expensive part on the real system.
class FakeLocator : public platform::GameClientLocator {
 public:
  std::optional<std::filesystem::path> running_client_executable() const override {
    ++queries_;
    return executable;
  }
  std::vector<std::filesystem::path> default_lockfile_paths() const override { return drives; }
  int queries() const { return queries_; }

  std::optional<std::filesystem::path> executable;
  std::vector<std::filesystem::path> drives;

 private:
  mutable std::atomic<int> queries_{0};
};

}  // namespace qm::lcu::test
