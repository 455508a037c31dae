// The floor under the HUD's CPU figure: a bare GTK window holding a web view set up as the
// overlay window is (transparent, undecorated, kept above, not focused on map, drawing without
// GL where there is no GPU), whose page does nothing but write a clock text once a second.
// None of the program's code runs here. `clock_floor.sh` measures it.
//
// usage: bench_clock_floor [width height]   (default 1920 1080, the overlay's full screen)
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <string>

namespace {

constexpr const char* page = R"(<!doctype html>
<html><body style="background:transparent;margin:0;font:14px sans-serif;color:white">
<div id="clock" style="position:absolute;left:890px;top:12px;background:rgba(0,0,0,.6);padding:4px 8px">00:00</div>
<script>
  let seconds = 0;
  const clock = document.getElementById("clock");
  setInterval(() => {
    seconds += 1;
    clock.textContent = String(Math.floor(seconds / 60)).padStart(2, "0") + ":" + String(seconds % 60).padStart(2, "0");
  }, 1000);
</script>
</body></html>)";

}  // namespace

int main(int argc, char** argv) {
  ::setenv("GDK_BACKEND", "x11", 1);
  // As the program does on a machine without a GPU (this benchmark's machine has none).
  ::setenv("GDK_GL", "disable", 0);
  ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  gtk_init(&argc, &argv);
  const int width = argc > 2 ? std::atoi(argv[1]) : 1920;
  const int height = argc > 2 ? std::atoi(argv[2]) : 1080;

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "clock floor");
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
  gtk_window_set_focus_on_map(GTK_WINDOW(window), FALSE);
  if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window))) {
    gtk_widget_set_visual(window, visual);
  }
  gtk_widget_set_app_paintable(window, TRUE);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, nullptr));
  const GdkRGBA clear{0, 0, 0, 0};
  webkit_web_view_set_background_color(view, &clear);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  webkit_web_view_load_html(view, page, "about:blank");
  gtk_widget_show_all(window);
  g_object_unref(settings);
  gtk_main();
  return 0;
}
