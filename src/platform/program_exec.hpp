#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace qm::platform {

// Replaces the running program with `program`, passing on the running program's arguments
// (the first one becomes `program`). Unlike restart_current_process, which starts the same file
// again, this starts whatever `program` names now, such as a newly installed version. No
// descriptor of the running program outlives the switch. Answers only when that fails, with the
// system's reason.
std::expected<void, std::string> exec_program_with_current_arguments(
    const std::filesystem::path& program);

// Marks every open descriptor above the standard three close-on-exec. Libraries open some
// without the flag (sockets, wake-up pipes); kept across an exec they would hold connections and
// the web engine's helper processes open for the life of the new program.
void close_descriptors_on_exec();

}  // namespace qm::platform
