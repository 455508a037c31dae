#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qm::emblems {

// Writes `bytes` under a temporary name beside `target` and renames it into place, so a reader
// never finds a half-written file and a failed write leaves nothing behind. An existing target
// is replaced. Errors: the file system's text.
std::expected<void, std::string> write_file_atomically(const std::filesystem::path& target,
                                                       std::string_view bytes);

}  // namespace qm::emblems
