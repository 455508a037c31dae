#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qm::platform {

// The user's per-user application-data folder (the roaming one on Windows, XDG data home here).
class DataFolder {
 public:
  virtual ~DataFolder() = default;
  // Fails with the shell's text "unknown path" when the system reports no such folder.
  virtual std::expected<std::filesystem::path, std::string> user_data_root() const = 0;
};

// The application's own folder: the user data root joined with the application identifier.
std::expected<std::filesystem::path, std::string> resolve_app_data_dir(const DataFolder& folder,
                                                                       std::string_view identifier);

inline constexpr std::string_view unknown_path_text = "unknown path";

}  // namespace qm::platform
