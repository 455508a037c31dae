#pragma once

#include "app/command_table.hpp"
#include "shell/bridge_protocol.hpp"
#include "shell/permission_list.hpp"
#include "shell/updater_area.hpp"
#include "shell/window_control.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace qm::shell {

// The process-wide operations behind the shell's areas. Implemented by the engine.
class ShellHost {
 public:
  virtual ~ShellHost() = default;
  virtual std::string app_version() const = 0;
  virtual void listen(std::string_view window, std::string_view event) = 0;
  virtual void unlisten(std::string_view window, std::string_view event) = 0;
  // Opens an address with the system's default handler.
  virtual std::expected<void, std::string> open_with_system(std::string_view url) = 0;
  // Replaces the running program with a fresh start of it; answers only when that fails.
  virtual std::expected<void, std::string> restart_process() = 0;
  // The updater area, when the program runs with a self-updater.
  virtual UpdaterArea* updater() { return nullptr; }
  // What hands messages to the page of `window` on the channel it opened under `channel` (the
  // updater's download progress). Callable from any thread, also after the shell is gone; a
  // message for a window that no longer exists is dropped.
  virtual UpdaterArea::Progress open_channel(std::string_view /*window*/,
                                             std::uint64_t /*channel*/) {
    return {};
  }
};

// Runs one shell operation for the page of `window_label`, after the permission check.
// Answers JSON text or the shell's error text (refusal, unknown operation, bad argument).
app::Reply run_shell_operation(const BridgeRequest& request, std::string_view window_label,
                               const PermissionList& permissions, WindowControl& window,
                               ShellHost& host);

// Every shell operation, the updater's included: after the same checks, the answer goes to
// `respond`, at once for the local operations, later and from another thread for the updater's
// network work.
void dispatch_shell_operation(const BridgeRequest& request, std::string_view window_label,
                              const PermissionList& permissions, WindowControl& window,
                              ShellHost& host, std::function<void(app::Reply)> respond);

std::string opener_refusal_text(std::string_view url);

}  // namespace qm::shell
