/*
 * Declares the object that owns the windows by label and the web context they share. Operations
 * name a window by its label, which is looked up in the map at the time of use. Events take
 * another path: they wait in a locked mailbox until one main-loop task hands the batch to the
 * windows. The map itself has no lock, so code that touches it belongs on the main thread.
 */
#pragma once

#include "shell/event_mailbox.hpp"
#include "shell/gtk/glib_ptr.hpp"
#include "shell/gtk/gtk_shell.hpp"
#include "shell/shell_operations.hpp"
#include "shell/window_layer.hpp"

#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace qm::shell::gtk {

class WebWindow;

class GtkShell final : public Shell, public ShellHost, public WindowLayer {
 public:
  // `software_rendering`: the machine has no GPU to draw with (see make_gtk_shell).
  GtkShell(const AppContext& context, const app::CommandTable& commands, ShellOptions options,
           bool software_rendering);
  ~GtkShell() override;

  // Shell
  std::expected<void, std::string> create_window(const WindowConfig& config) override;
  bool has_window(std::string_view label) const override;
  void on_close_requested(std::function<void(std::string_view)> handler) override;
  // The ready callback is queued before the loop starts, so it runs inside the loop, not ahead of
  // it.
  void run(std::function<void()> ready) override;
  // Flushes the stdio streams and ends the process at once: no destructors or exit handlers run.
  [[noreturn]] void exit(int code) override;

  // WindowLayer (create_window and has_window above serve it too; gtk_window_layer.cpp)
  std::expected<bool, std::string> is_window_visible(std::string_view label) const override;
  std::expected<void, std::string> show_window(std::string_view label) override;
  std::expected<void, std::string> hide_window(std::string_view label) override;
  std::expected<void, std::string> set_window_always_on_top(std::string_view label,
                                                            bool on) override;
  std::expected<void, std::string> maximize_window(std::string_view label) override;
  std::expected<void, std::string> set_window_click_through(std::string_view label,
                                                            bool on) override;

  // AppHandle
  void emit(std::string_view event, std::string payload_json) override;
  void post_to_main(std::function<void()> fn) override;

  // ShellHost
  std::string app_version() const override { return context_.version.text; }
  void listen(std::string_view window, std::string_view event) override;
  void unlisten(std::string_view window, std::string_view event) override;
  std::expected<void, std::string> open_with_system(std::string_view url) override;
  std::expected<void, std::string> restart_process() override;
  UpdaterArea* updater() override { return options_.updater.get(); }
  // The returned callback keeps the label, not the window, so a message for a window no longer in
  // the map is dropped.
  UpdaterArea::Progress open_channel(std::string_view window, std::uint64_t channel) override;

  // For the windows.
  const AppContext& context() const { return context_; }
  const app::CommandTable& commands() const { return commands_; }
  const ShellOptions& options() const { return options_; }
  const std::string& content_security_policy() const { return content_security_policy_; }
  void close_requested(std::string_view label);
  // The web view of a window, or null; for the test builds' automation channel.
  WebKitWebView* web_view(std::string_view label) const;

 private:
  // The pointer is borrowed: the map keeps ownership.
  std::expected<WebWindow*, std::string> window_labelled(std::string_view label) const;
  void register_schemes();
  GObjectPtr<WebKitSettings> make_settings() const;

  const AppContext& context_;
  const app::CommandTable& commands_;
  ShellOptions options_;
  bool software_rendering_;
  std::string content_security_policy_;
  // Declared before the context built from it, so it is released after it.
  GObjectPtr<WebKitWebsiteDataManager> data_manager_;
  GObjectPtr<WebKitWebContext> web_context_;
  // The transparent comparison lets a string_view be looked up without building a string.
  std::map<std::string, std::unique_ptr<WebWindow>, std::less<>> windows_;
  // Holds one handler: setting another replaces it, and while empty a close request does nothing.
  std::function<void(std::string_view)> close_handler_;
  // Events from any thread on their way to the main loop (emit).
  std::mutex inbox_mutex_;
  EventMailbox inbox_;
  // Guarded by the mutex. Ten events before the loop turns post one task; it clears the flag as it
  // takes the batch, so the next event posts anew.
  bool inbox_task_posted_ = false;
  // Queued tasks hold it weakly: once the shell is destroyed the lock fails and they return
  // without touching it. The number is not read.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qm::shell::gtk
