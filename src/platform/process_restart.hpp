#pragma once

#include <expected>
#include <string>

namespace qm::platform {

// Replaces the running program with a new start of the same executable and arguments.
// Answers only when that fails, with the system's reason.
std::expected<void, std::string> restart_current_process();

}  // namespace qm::platform
