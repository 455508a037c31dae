#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qm::shell {

// The local-file scheme's address of a file: the absolute path, percent-encoded as one segment.
std::string local_file_url(std::string_view scheme, std::string_view absolute_path);

// The file a local-file address names, if the scheme may serve it: `encoded_path` is the
// address's path (percent-encoded). Only regular files inside `root` are served, judged on
// canonical paths, so "..", encoded dots and links leading out of the folder are all refused.
std::expected<std::filesystem::path, std::string> resolve_local_file(
    const std::filesystem::path& root, std::string_view encoded_path);

// Percent-decoding; fails on a malformed escape or a decoded NUL.
std::expected<std::string, std::string> percent_decode(std::string_view text);

}  // namespace qm::shell
