#include "shell/gtk/obscured_view.hpp"

namespace qm::shell::gtk {
namespace {

gboolean on_visibility(GtkWidget* toplevel, GdkEventVisibility* event, gpointer view) {
  // Unmapping the view without hiding it keeps its size and its place in the window, so the page
  // is not laid out anew either way.
  const bool covered = event->state == GDK_VISIBILITY_FULLY_OBSCURED;
  auto* widget = static_cast<GtkWidget*>(view);
  if (gtk_widget_get_child_visible(widget) != covered) return FALSE;
  gtk_widget_set_child_visible(widget, !covered);
  // Taking a child off the screen also takes the window's keyboard focus from it; without it
  // back, keys typed once the user returns to the window would reach nothing until a click.
  if (!covered && gtk_window_get_focus(GTK_WINDOW(toplevel)) == nullptr)
    gtk_widget_grab_focus(widget);
  return FALSE;
}

}  // namespace

void rest_view_while_obscured(GtkWidget* toplevel, GtkWidget* view) {
  gtk_widget_add_events(toplevel, GDK_VISIBILITY_NOTIFY_MASK);
  // The view lives inside the toplevel and goes with it, so the handler never outlives it.
  g_signal_connect(toplevel, "visibility-notify-event", G_CALLBACK(on_visibility), view);
}

}  // namespace qm::shell::gtk
