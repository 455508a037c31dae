// The engine's floor under the program's CPU, start-up and memory figures: a bare GTK window
// with a web view, drawing without GL where there is no GPU as the program does. None of the
// program's code runs here.
//
// Two set-ups:
// - by default, as the overlay window is (transparent, undecorated, kept above, not focused on
//   map), whose page does nothing but write a clock text once a second (`clock_floor.sh`);
// - with `--main`, as the main window is (opaque, undecorated, 1920 x 1080), whose page is one
//   static line. Its first script is noted on standard error as "[floor] first script", the mark
//   the program's test build writes for its own page's first call into the shell, so start-up is
//   timed to the same kind of event (`bench/real/`).
//
// usage: bench_clock_floor [--main] [width height]   (default 1920 1080)
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr const char* clock_page = R"(<!doctype html>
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

constexpr const char* static_page = R"(<!doctype html>
<html><body style="margin:0;font:14px sans-serif">
<p>floor</p>
<script>window.webkit.messageHandlers.floor.postMessage("first");</script>
</body></html>)";

void on_first_script(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
  std::fprintf(stderr, "[floor] first script\n");
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("GDK_BACKEND", "x11", 1);
  // As the program does on a machine without a GPU (this benchmark's machine has none).
  ::setenv("GDK_GL", "disable", 0);
  ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  gtk_init(&argc, &argv);
  int first_size = 1;
  const bool main_window = argc > 1 && std::string_view(argv[1]) == "--main";
  if (main_window) first_size = 2;
  const int width = argc > first_size + 1 ? std::atoi(argv[first_size]) : 1920;
  const int height = argc > first_size + 1 ? std::atoi(argv[first_size + 1]) : 1080;

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), main_window ? "main floor" : "clock floor");
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings,
                                            "user-content-manager", content, nullptr));
  if (main_window) {
    g_signal_connect(content, "script-message-received::floor", G_CALLBACK(on_first_script),
                     nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "floor");
  } else {
    gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
    gtk_window_set_focus_on_map(GTK_WINDOW(window), FALSE);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window))) {
      gtk_widget_set_visual(window, visual);
    }
    gtk_widget_set_app_paintable(window, TRUE);
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view, &clear);
  }
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  webkit_web_view_load_html(view, main_window ? static_page : clock_page, "about:blank");
  gtk_widget_show_all(window);
  g_object_unref(settings);
  g_object_unref(content);
  gtk_main();
  return 0;
}
