#pragma once

#include "lcu/lcu_credentials.hpp"
#include "platform/game_client_locator.hpp"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

namespace qm::lcu {

inline constexpr std::string_view kClientNotFoundText =
    "Cliente de League no detectado. Abre el cliente de League of Legends.";

// Finds the running client's lockfile: the cached path first, then the process query, then the
// default install paths; keeps the path that worked. Synchronous (it may start a process and
// read files); safe to call from several threads at once.
class GameClientFinder {
 public:
  explicit GameClientFinder(std::shared_ptr<const platform::GameClientLocator> locator);

  std::expected<LcuCredentials, std::string> find_game_client();

  std::optional<std::filesystem::path> cached_lockfile_path() const;

 private:
  std::shared_ptr<const platform::GameClientLocator> locator_;
  mutable std::mutex mutex_;  // guards cached_ only, never held during a query or a read
  std::optional<std::filesystem::path> cached_;
};

}  // namespace qm::lcu
