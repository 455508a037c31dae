#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace qm::updater {

// Unpacks a .tar.gz of the app folder into `destination`, an empty folder. Only regular files
// and folders are accepted: any link, device or pipe, an absolute name or a name reaching out
// with ".." fails the whole unpacking. Since nothing but files and folders is ever created,
// nothing can be written outside `destination`. Modes are reduced to 0644 or 0755.
std::expected<void, std::string> unpack_app_archive(const std::filesystem::path& archive,
                                                    const std::filesystem::path& destination);

}  // namespace qm::updater
