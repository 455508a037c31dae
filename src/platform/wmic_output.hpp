#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::platform {

// The executable path in the output of
// `wmic process where name='LeagueClient.exe' get ExecutablePath /format:list`: the remainder of
// the first line (split at line feeds, one carriage return before each removed, trimmed) that
// begins with "ExecutablePath=" and has something after it. Invalid UTF-8 is replaced by U+FFFD.
std::optional<std::string> executable_path_from_wmic_output(std::string_view output);

// `bytes` with every ill-formed UTF-8 sequence replaced by U+FFFD (one per maximal subpart).
std::string replace_invalid_utf8(std::string_view bytes);

}  // namespace qm::platform
