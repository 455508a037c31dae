#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm::platform {

// Where the game client may be found on this system.
class GameClientLocator {
 public:
  virtual ~GameClientLocator() = default;

  // The process query: the executable path of the running "LeagueClient.exe", as a path this
  // system can open (a client run under Wine is mapped through its prefix); nothing when no
  // such process is found or the query cannot run.
  virtual std::optional<std::filesystem::path> running_client_executable() const = 0;

  // The client's default install lockfiles on drives C to G, in that order.
  virtual std::vector<std::filesystem::path> default_lockfile_paths() const = 0;

  // The whole file as bytes, or nothing when it cannot be opened or read, is not a regular file
  // or holds more than a few KiB (opened without blocking). The client keeps its
  // lockfile open and deletes it on exit, so the read must not get in the way of either (the
  // Windows implementation shares read, write and delete access).
  virtual std::optional<std::string> read_lockfile(const std::filesystem::path& path) const;
};

}  // namespace qm::platform
