#include "shell/gtk/gtk_shell_impl.hpp"
#include "shell/gtk/main_loop.hpp"

#include "app/identity.hpp"
#include "platform/linux/gpu_render_node.hpp"
#include "platform/process_restart.hpp"
#include "shell/content_security_policy.hpp"
#include "shell/gtk/scheme_handlers.hpp"
#include "shell/gtk/web_window.hpp"
#include "shell/schemes.hpp"

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

namespace qm::shell::gtk {
namespace {

using Task = std::function<void()>;

gboolean run_task(gpointer task) {
  (*static_cast<Task*>(task))();
  return G_SOURCE_REMOVE;
}

void drop_task(gpointer task) {
  delete static_cast<Task*>(task);
}

}  // namespace

void post_to_main_loop(std::function<void()> fn) {
  g_idle_add_full(G_PRIORITY_DEFAULT, &run_task, new Task(std::move(fn)), &drop_task);
}

std::expected<std::unique_ptr<Shell>, std::string> make_gtk_shell(const AppContext& context,
                                                                  const app::CommandTable& commands,
                                                                  ShellOptions options) {
  // The overlay relies on X11 (input shapes, always-on-top without a compositor's consent), so
  // GTK is told to use it even in a Wayland session.
  ::setenv("GDK_BACKEND", "x11", 1);
  // Without a GPU, GL is rasterised in software: WebKit's composited drawing then costs several
  // cores while anything on the page moves and about twice the memory of its own software
  // drawing, and loading the rasteriser into every process slows the start. GTK and the web
  // views then draw without GL (variables the user set stay as they are).
  const bool software_rendering = !platform::linux_impl::has_gpu_render_node();
  if (software_rendering) {
    ::setenv("GDK_GL", "disable", 0);
    ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  }
  g_set_prgname(std::string(app::kProductName).c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::unexpected(std::string("failed to initialize GTK: cannot open the X11 display"));
  }
  return std::make_unique<GtkShell>(context, commands, std::move(options), software_rendering);
}

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  bool timed_out = false;
  const guint timer = g_timeout_add(
      guint(timeout.count()),
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timed_out);
  while (!done() && !timed_out) g_main_context_iteration(nullptr, TRUE);
  if (!timed_out) g_source_remove(timer);
  return done();
}

GtkShell::GtkShell(const AppContext& context, const app::CommandTable& commands,
                   ShellOptions options, bool software_rendering)
    : context_(context),
      commands_(commands),
      options_(std::move(options)),
      software_rendering_(software_rendering),
      content_security_policy_(shell::content_security_policy(
          context.assets ? context.assets->table().global_script_hashes()
                         : std::vector<std::string>{})) {
  // Both windows share one data manager, so their pages share local storage, kept on disk; with
  // no data folder it is kept in memory only.
  const auto web_data = options_.data_dir / "webview";
  data_manager_.reset(options_.data_dir.empty()
                          ? webkit_website_data_manager_new_ephemeral()
                          : webkit_website_data_manager_new(
                                "base-data-directory", (web_data / "data").c_str(),
                                "base-cache-directory", (web_data / "cache").c_str(), nullptr));
  web_context_.reset(webkit_web_context_new_with_website_data_manager(data_manager_.get()));
  // The pages come from memory: the browser caches would only duplicate them.
  webkit_web_context_set_cache_model(web_context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_schemes();
}

GtkShell::~GtkShell() {
  // The windows go first: their views hold the context.
  windows_.clear();
}

void GtkShell::register_schemes() {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_.get());
  const std::string pages(page_scheme);
  const std::string files(local_file_scheme);
  webkit_security_manager_register_uri_scheme_as_secure(security, pages.c_str());
  webkit_security_manager_register_uri_scheme_as_secure(security, files.c_str());
  webkit_web_context_register_uri_scheme(web_context_.get(), pages.c_str(), &serve_page_request,
                                         this, nullptr);
  webkit_web_context_register_uri_scheme(web_context_.get(), files.c_str(),
                                         &serve_local_file_request, this, nullptr);
}

GObjectPtr<WebKitSettings> GtkShell::make_settings() const {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, options_.console_to_stdout);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  if (software_rendering_) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  return GObjectPtr<WebKitSettings>(settings);
}

std::expected<void, std::string> GtkShell::create_window(const WindowConfig& config) {
  if (windows_.contains(config.label)) {
    return std::unexpected("a window labelled `" + config.label + "` already exists");
  }
  WebKitWebView* related = windows_.empty() ? nullptr : windows_.begin()->second->view();
  const auto settings = make_settings();
  windows_.emplace(config.label, std::make_unique<WebWindow>(*this, config, web_context_.get(),
                                                             settings.get(), related));
  return {};
}

bool GtkShell::has_window(std::string_view label) const {
  return windows_.contains(label);
}

WebKitWebView* GtkShell::web_view(std::string_view label) const {
  const auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second->view();
}

void GtkShell::on_close_requested(std::function<void(std::string_view)> handler) {
  close_handler_ = std::move(handler);
}

void GtkShell::close_requested(std::string_view label) {
  if (close_handler_) close_handler_(label);
}

void GtkShell::run(std::function<void()> ready) {
  post_to_main(std::move(ready));
  gtk_main();
}

void GtkShell::exit(int code) {
  std::fflush(nullptr);
  ::_exit(code);
}

void GtkShell::emit(std::string_view event, std::string payload_json) {
  std::string envelope =
      "{\"event\":" +
      nlohmann::json(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
      ",\"payload\":" + (payload_json.empty() ? std::string("null") : payload_json) + "}";
  // Events wait in one bounded mailbox with at most one main-loop task to hand them on, so a
  // flood from the game client neither fills the main loop with tasks nor memory with payloads.
  std::lock_guard lock(inbox_mutex_);
  inbox_.put(std::string(event), std::move(envelope));
  if (inbox_task_posted_) return;
  inbox_task_posted_ = true;
  // Events may be queued by a task that outlives the shell: they then reach no one.
  post_to_main([this, alive = std::weak_ptr<int>(alive_)] {
    if (!alive.lock()) return;
    EventMailbox::Batch batch;
    {
      std::lock_guard inner(inbox_mutex_);
      batch = inbox_.take();
      inbox_task_posted_ = false;
    }
    if (batch.dropped > 0) {
      std::fprintf(stderr, "[shell] %zu events dropped: the main loop did not keep up\n",
                   batch.dropped);
    }
    for (const auto& entry : batch.entries) {
      for (auto& [label, window] : windows_) window->deliver(entry.event, entry.envelope);
    }
  });
}

void GtkShell::post_to_main(std::function<void()> fn) {
  post_to_main_loop(std::move(fn));
}

void GtkShell::listen(std::string_view window, std::string_view event) {
  if (auto found = windows_.find(window); found != windows_.end()) found->second->listen(event);
}

void GtkShell::unlisten(std::string_view window, std::string_view event) {
  if (auto found = windows_.find(window); found != windows_.end()) found->second->unlisten(event);
}

std::expected<void, std::string> GtkShell::open_with_system(std::string_view url) {
  GError* raw_error = nullptr;
  if (!g_app_info_launch_default_for_uri(std::string(url).c_str(), nullptr, &raw_error)) {
    const GErrorPtr error(raw_error);
    const std::string text = error ? error->message : "no handler";
    return std::unexpected("failed to open `" + std::string(url) + "`: " + text);
  }
  return {};
}

std::expected<void, std::string> GtkShell::restart_process() {
  // After an update the restart goes to the installed version, which only the updater knows.
  if (options_.updater) return options_.updater->restart();
  return platform::restart_current_process();
}

UpdaterArea::Progress GtkShell::open_channel(std::string_view window, std::uint64_t channel) {
  // Like events, channel messages may come from a task that outlives the shell.
  return [this, alive = std::weak_ptr<int>(alive_), label = std::string(window),
          channel](std::string message_json) {
    post_to_main_loop([this, alive, label, channel, message = std::move(message_json)] {
      if (!alive.lock()) return;
      if (auto found = windows_.find(label); found != windows_.end()) {
        found->second->deliver_to_channel(channel, message);
      }
    });
  };
}

}  // namespace qm::shell::gtk
