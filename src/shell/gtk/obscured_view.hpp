#pragma once

#include <gtk/gtk.h>

namespace qm::shell::gtk {

// While `toplevel` is fully covered by other windows (a full-screen game in front, as a rule),
// `view` is taken off the screen, and put back as soon as any part of the toplevel shows again.
// A web view that is not shown stops drawing and slows its timers, and a window nobody can see
// would otherwise keep drawing every change of its page: on a machine that draws without a GPU
// that costs a good part of a core. Needs the X server's visibility reports: where a compositing
// manager runs, windows count as never covered and nothing changes.
void rest_view_while_obscured(GtkWidget* toplevel, GtkWidget* view);

}  // namespace qm::shell::gtk
