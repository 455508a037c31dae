#pragma once

#include "shell/app_context.hpp"

#include <cstddef>
#include <expected>
#include <string>

namespace qm {

inline constexpr std::size_t context_stack_bytes = 8 * 1024 * 1024;

// Builds the application context on its own thread with the large stack while the caller waits.
// Fails with the fatal stop's message: the thread could not be started, or the build failed.
std::expected<shell::AppContext, std::string> build_context_on_startup_thread(
    shell::EmbeddedAssetTable table);

}  // namespace qm
