#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace qm::platform {

// Replaces the running program with `program`, passing on the running program's arguments
// (the first one becomes `program`). Unlike restart_current_process, which starts the same file
// again, this starts whatever `program` names now, such as a newly installed version. Answers
// only when that fails, with the system's reason.
std::expected<void, std::string> exec_program_with_current_arguments(
    const std::filesystem::path& program);

}  // namespace qm::platform
