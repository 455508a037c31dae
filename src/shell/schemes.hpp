#pragma once

#include <string_view>

namespace qm::shell {

// The pages' own origin: every embedded page is served from here, and only documents of this
// origin may reach the bridge.
inline constexpr std::string_view page_scheme = "quillmere";
inline constexpr std::string_view page_origin = "quillmere://localhost";
// The read-only scheme that serves the ranked-emblem folder's files to the pages.
inline constexpr std::string_view local_file_scheme = "quillmere-file";
// The folder under the application's data folder that the local-file scheme serves.
inline constexpr std::string_view emblem_folder_name = "ranked-emblem";

}  // namespace qm::shell
