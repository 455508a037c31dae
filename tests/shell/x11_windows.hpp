#pragma once

#include <sys/types.h>

namespace qm::shell::test {

// Shown top-level windows of process `pid` on the current X display (found by _NET_WM_PID) that
// accept a close request.
int count_closable_windows(pid_t pid);

// Sends the window manager's close request (WM_DELETE_WINDOW) to each of them; answers how many.
int send_close_request(pid_t pid);

}  // namespace qm::shell::test
