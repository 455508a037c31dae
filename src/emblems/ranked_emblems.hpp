#pragma once

#include "platform/data_folder.hpp"

#include <array>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace qm::emblems {

// The ranked tiers, lower case, in download order.
inline constexpr std::array<std::string_view, 10> kRankedTiers{
    "iron",    "bronze",  "silver", "gold",        "platinum",
    "emerald", "diamond", "master", "grandmaster", "challenger"};

inline constexpr std::string_view kEmblemFolderName = "ranked-emblem";

// Where the emblem files live: the user's data folder joined with the application identifier,
// then "ranked-emblem".
struct EmblemPlace {
  std::shared_ptr<const platform::DataFolder> data_folder;
  std::string identifier;

  // Fails with the data folder's text ("unknown path").
  std::expected<std::filesystem::path, std::string> folder() const;
};

// "emblem-gold.png" for "gold".
std::string emblem_file_name(std::string_view tier);

}  // namespace qm::emblems
