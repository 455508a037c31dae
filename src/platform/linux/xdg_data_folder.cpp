/*
 * Picks the user's data root from environment variables through a replaceable lookup, building the
 * path without checking that it exists or creating it.
 */
#include "platform/linux/xdg_data_folder.hpp"

#include <cstdlib>

namespace qm::platform::linux_impl {

XdgDataFolder::XdgDataFolder()
    : lookup_([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // An unset variable must be caught here, since a std::string cannot be built from null.
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      }) {}

std::expected<std::filesystem::path, std::string> XdgDataFolder::user_data_root() const {
  // The base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (auto xdg = lookup_("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
    return std::filesystem::path(*xdg);
  }
  if (auto home = lookup_("HOME"); home && !home->empty() && home->front() == '/') {
    return std::filesystem::path(*home) / ".local" / "share";
  }
  // Reached when both variables are unset, empty or relative.
  return std::unexpected(std::string(unknown_path_text));
}

}  // namespace qm::platform::linux_impl
