#pragma once

#include <functional>

namespace qm::shell::gtk {

// Queues `fn` on the GLib main loop, from any thread. Needs no shell object, so a late answer
// of a command can still be handed over after the window that asked for it is gone.
void post_to_main_loop(std::function<void()> fn);

}  // namespace qm::shell::gtk
