#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace qm::platform::windows_impl {

// The executable path of the first running process whose image is named `image_name` (any case),
// read from the system's process list; nothing when none runs or its path cannot be read.
std::optional<std::filesystem::path> running_process_image(std::wstring_view image_name);

}  // namespace qm::platform::windows_impl
