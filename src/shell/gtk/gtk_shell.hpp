#pragma once

#include "app/command_table.hpp"
#include "shell/shell.hpp"

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace qm::shell::gtk {

// GTK3 + WebKitGTK shell on X11. Initialises GTK on the calling thread, which becomes the main
// thread; fails with GTK's reason when no display can be opened. `context` and `commands` must
// outlive the shell.
std::expected<std::unique_ptr<Shell>, std::string> make_gtk_shell(const AppContext& context,
                                                                  const app::CommandTable& commands,
                                                                  ShellOptions options);

// Runs the main loop until `done` holds or `timeout` passes; answers `done()`. For tests that
// drive the real loop in process.
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace qm::shell::gtk
