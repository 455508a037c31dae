#include "platform/game_client_locator.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace qm::platform {

std::optional<std::string> GameClientLocator::read_lockfile(
    const std::filesystem::path& path) const {
  // A folder opens as an empty stream here, yet cannot be read as a file.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace qm::platform
