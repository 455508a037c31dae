#pragma once

#include "shell/app_context.hpp"
#include "shell/crash_reload.hpp"
#include "shell/event_mailbox.hpp"
#include "shell/gtk/glib_ptr.hpp"
#include "shell/gtk/x11_toplevel.hpp"
#include "shell/window_control.hpp"

#include <webkit2/webkit2.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace qm::shell::gtk {

class GtkShell;

// One native window with its web view, its own bridge handler and its navigation guard.
class WebWindow final : public WindowControl {
 public:
  WebWindow(GtkShell& shell, const WindowConfig& config, WebKitWebContext* context,
            WebKitSettings* settings, WebKitWebView* related);
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  const std::string& label() const { return label_; }
  WebKitWebView* view() const { return view_; }

  void listen(std::string_view event) { listened_.emplace(event); }
  void unlisten(std::string_view event);
  // Hands a backend event to the page if it listens to it. Main thread.
  void deliver(std::string_view event, std::string_view envelope_json);
  // Hands a message to the page on a channel it opened for an operation. Main thread.
  void deliver_to_channel(std::uint64_t channel, std::string_view message_json);

  // WindowControl
  bool is_maximized() const override;
  void minimize() override;
  void maximize() override;
  void toggle_maximize() override;
  void close() override;
  void start_dragging() override;
  void set_size(int width, int height) override;

  // The window layer's operations on a window made at run time (the overlay).
  X11Toplevel& toplevel();

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                        gpointer self);
  static void on_events_evaluated(GObject* view, GAsyncResult* result, gpointer pass);

  void handle_message(const std::string& text, WebKitScriptMessageReply* reply, JSCContext* js);
  bool is_own_top_document() const;
  // Hands the waiting events to the page in one evaluation, unless one is still running.
  void flush_events();
  // The document is gone: what waited for it is dropped, and a running evaluation no longer
  // holds back the next document's events.
  void forget_document();

  GtkShell& shell_;
  std::string label_;
  bool traced_first_call_ = false;
  // The toplevel is GTK's until destroyed; the view inside it belongs to the window.
  std::unique_ptr<GtkWidget, ReleaseWith<&gtk_widget_destroy>> window_;
  GObjectPtr<WebKitUserContentManager> content_;
  WebKitWebView* view_ = nullptr;
  std::set<std::string, std::less<>> listened_;
  // At most one evaluation of events runs at a time; what comes meanwhile waits here, bounded.
  EventMailbox mailbox_;
  bool evaluating_ = false;
  std::uint64_t document_ = 0;  // counts documents, so a late evaluation of an old one is known
  CrashReload crash_reload_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<X11Toplevel> toplevel_;
};

}  // namespace qm::shell::gtk
