#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm::updater {

// The relative path a tar member names inside the app folder: "." components and repeated or
// trailing slashes dropped; an absolute name or any ".." component refused. Nothing for a name
// that is the folder itself ("." or "./").
std::expected<std::optional<std::filesystem::path>, std::string> member_path(std::string_view name);

}  // namespace qm::updater
