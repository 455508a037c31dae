/*
 * Joins the identifier onto the user data root, creating no folder itself and passing on a failed
 * lookup's text.
 */
#include "platform/data_folder.hpp"

namespace qm::platform {

std::expected<std::filesystem::path, std::string> resolve_app_data_dir(
    const DataFolder& folder, std::string_view identifier) {
  auto root = folder.user_data_root();
  if (!root) return std::unexpected(root.error());
  return *root / std::filesystem::path(identifier);
}

}  // namespace qm::platform
