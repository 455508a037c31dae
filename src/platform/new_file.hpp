#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace qm::platform {

// Writes `bytes` into a file that this call makes. A name that exists already (someone else made
// it meanwhile) fails and is left as it was; a write that fails removes the file it made.
// Errors: the system's text.
std::expected<void, std::string> write_new_file(const std::filesystem::path& file,
                                                std::string_view bytes);

}  // namespace qm::platform
