#pragma once

#include <sys/types.h>

#include <string_view>

namespace qm::shell::test {

// Shown top-level windows of process `pid` on the current X display (found by _NET_WM_PID) that
// accept a close request.
int count_closable_windows(pid_t pid);

// Sends the window manager's close request (WM_DELETE_WINDOW) to each of them; answers how many.
int send_close_request(pid_t pid);

// The same, only to those of them whose title is `title`.
int send_close_request(pid_t pid, std::string_view title);

}  // namespace qm::shell::test
