#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace qm::platform {

// Runs `body` on a new thread with a stack of `stack_bytes` and waits for it to end. Fails,
// without running anything, with the system's reason when the thread cannot be created.
std::expected<void, std::string> run_on_thread_with_stack(std::size_t stack_bytes,
                                                          std::function<void()> body);

}  // namespace qm::platform
