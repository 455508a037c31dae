#pragma once

#include "platform/game_client_locator.hpp"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace qm::peers {

// Finds the simulated client only at its lockfile, as on a system where no process query works.
class LockfileLocator : public platform::GameClientLocator {
 public:
  explicit LockfileLocator(std::filesystem::path lockfile) : lockfile_(std::move(lockfile)) {}
  std::optional<std::filesystem::path> running_client_executable() const override {
    return std::nullopt;
  }
  std::vector<std::filesystem::path> default_lockfile_paths() const override { return {lockfile_}; }

 private:
  std::filesystem::path lockfile_;
};

}  // namespace qm::peers
