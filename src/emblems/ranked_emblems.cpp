/*
 * Joins the resolved application folder with the fixed emblem folder name, and forms a tier's file
 * name without checking the tier.
 */
#include "emblems/ranked_emblems.hpp"

namespace qm::emblems {

std::expected<std::filesystem::path, std::string> EmblemPlace::folder() const {
  auto app_dir = platform::resolve_app_data_dir(*data_folder, identifier);
  if (!app_dir) return std::unexpected(app_dir.error());
  return *app_dir / kEmblemFolderName;
}

std::string emblem_file_name(std::string_view tier) {
  return "emblem-" + std::string(tier) + ".png";
}

}  // namespace qm::emblems
