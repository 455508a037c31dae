#pragma once

#include "shell/shell.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace qm {

// The process entry: 0 when the application ran and ended normally, 101 after a fatal stop
// (whose message has then been written to the standard error stream).
int program_entry();

// Start-up and the event loop. Answers a fatal stop's message instead of returning normally.
std::expected<void, std::string> run_app();

// Window events of every window: a close request ends the whole application with code 0.
void exit_on_close_requested(shell::Shell& shell, std::string_view window_label);

}  // namespace qm
