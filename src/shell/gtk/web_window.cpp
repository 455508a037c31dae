/*
 * Builds a GTK toplevel around one WebKit view and carries traffic between its page and the shell.
 * Page calls enter through on_message and handle_message, which pass them on as shell operations
 * or commands and answer through a shared reply handle. Events leave through deliver, a bounded
 * mailbox and flush_events, with one evaluation of events in flight at a time. A new load or the
 * end of the web process goes through forget_document, which resets the event state so that
 * nothing meant for the old page reaches the next one. Closing is only requested here; the shell
 * decides.
 */
#include "shell/gtk/web_window.hpp"

#include "shell/bridge_protocol.hpp"
#include "shell/gtk/bridge_script.hpp"
#include "shell/gtk/gtk_shell_impl.hpp"
#include "shell/gtk/main_loop.hpp"
#include "shell/gtk/obscured_view.hpp"
#include "shell/gtk/print_request.hpp"
#include "shell/schemes.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

namespace qm::shell::gtk {
namespace {

const std::string own_prefix = std::string(page_origin) + "/";

bool is_own_page(std::string_view uri) {
  return uri.starts_with(own_prefix);
}

// A page call waiting for its answer. The reply object belongs to the main thread, so whatever
// thread drops the last handle, the release happens there.
struct PendingReply {
  std::unique_ptr<WebKitScriptMessageReply, ReleaseWith<&webkit_script_message_reply_unref>> reply;
  // Kept alive with the reply, because the answer's string value has to be created in the context
  // the call came from.
  GObjectPtr<JSCContext> js;
  bool sent = false;

  // Main thread only, so the flag needs no lock. The first answer wins and later ones do nothing,
  // which lets the deleter in hold_reply send its fallback unconditionally.
  void send(const std::string& envelope) {
    if (sent) return;
    sent = true;
    const GObjectPtr<JSCValue> value(jsc_value_new_string(js.get(), envelope.c_str()));
    webkit_script_message_reply_return_value(reply.get(), value.get());
  }
};

std::shared_ptr<PendingReply> hold_reply(WebKitScriptMessageReply* reply, JSCContext* js) {
  // Takes its own references to both objects, since the answer may come long after the signal
  // handler has returned.
  auto* pending = new PendingReply{
      decltype(PendingReply::reply)(webkit_script_message_reply_ref(reply)), add_ref(js)};
  return std::shared_ptr<PendingReply>(pending, [](PendingReply* p) {
    // When the last handle goes, the fallback error is sent before the delete. After a real answer
    // it is a no-op; without one, the page's call still ends with an error.
    post_to_main_loop([p] {
      p->send(reply_envelope(std::unexpected(std::string("the call ended without an answer"))));
      delete p;
    });
  });
}

}  // namespace

// The bridge handler and script are put on the content manager before the view exists, and the
// signals are connected before the load starts, so the first page already finds all of them in
// place.
WebWindow::WebWindow(GtkShell& shell, const WindowConfig& config, WebKitWebContext* context,
                     WebKitSettings* settings, WebKitWebView* related)
    : shell_(shell), label_(config.label) {
  window_.reset(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  GtkWidget* widget = window_.get();
  GtkWindow* window = GTK_WINDOW(widget);
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  gtk_window_set_skip_pager_hint(window, config.skip_taskbar);
  gtk_window_set_focus_on_map(window, config.focused);
  if (config.transparent) {
    // The visual has to be chosen before the widget is realized. A screen without an RGBA visual
    // returns null, and the window keeps its default one.
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget))) {
      gtk_widget_set_visual(widget, visual);
    }
    // Stops GTK from painting the theme's background behind the view.
    gtk_widget_set_app_paintable(widget, TRUE);
    warn_once_without_compositor(gtk_widget_get_screen(widget));
  }

  content_.reset(webkit_user_content_manager_new());
  WebKitUserContentManager* content = content_.get();
  // Registered in the bridge's own script world, so scripts in the page's main world do not see
  // the handler.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, bridge_handler,
                                                                         bridge_world);
  // The detail after the two colons selects the handler by name, so it has to change together with
  // bridge_handler.
  g_signal_connect(content, "script-message-with-reply-received::quillmere", G_CALLBACK(on_message),
                   this);
  // Script injection is limited twice: to addresses under our origin and to the top frame, so an
  // embedded frame gets no bridge script. It runs at document start, ahead of the page's own
  // scripts.
  const std::string allowed = own_prefix + "*";
  const char* allow_list[] = {allowed.c_str(), nullptr};
  const std::string source(bridge_script());  // WebKit reads a C string
  const std::unique_ptr<WebKitUserScript, ReleaseWith<&webkit_user_script_unref>> script(
      webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, bridge_world,
                                       allow_list, nullptr));
  webkit_user_content_manager_add_script(content, script.get());

  // A related view shares its web process: both windows run in one.
  view_ = related != nullptr ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view",
                                                            related, "user-content-manager",
                                                            content, "settings", settings, nullptr))
                             : WEBKIT_WEB_VIEW(g_object_new(
                                   WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                   "user-content-manager", content, "settings", settings, nullptr));
  // The view paints its own opaque background, so a transparent toplevel alone would not let
  // anything show through.
  if (config.transparent) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  answer_print_requests(view_, &shell_.options().print_to_file);
  g_signal_connect(widget, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(widget, "configure-event", G_CALLBACK(on_configure), this);
  gtk_container_add(GTK_CONTAINER(widget), GTK_WIDGET(view_));
  rest_view_while_obscured(widget, GTK_WIDGET(view_));

  // Loading starts even for a window configured as hidden. The view itself is marked shown here,
  // so a later show of the toplevel is enough to reveal both.
  webkit_web_view_load_uri(view_, (own_prefix + config.page).c_str());
  gtk_widget_show(GTK_WIDGET(view_));
  // Asked for before the window is shown, so that it can appear maximized at once.
  if (config.maximized) gtk_window_maximize(window);
  if (config.visible) gtk_widget_show(widget);
}

// The toplevel helper goes first because its destructor still uses the GtkWindow. The explicit
// window reset is needed too: left to reverse member order, content_ would be released before
// window_.
WebWindow::~WebWindow() {
  // In this order: the toplevel's helpers, the window (and its view), then the content manager.
  toplevel_.reset();
  window_.reset();
}

void WebWindow::unlisten(std::string_view event) {
  if (auto found = listened_.find(event); found != listened_.end()) listened_.erase(found);
}

// An event without a listener is dropped, not stored, so a page that starts listening later does
// not get earlier ones. A listened event goes out at once when nothing is running; otherwise it
// waits for on_events_evaluated to flush again.
void WebWindow::deliver(std::string_view event, std::string_view envelope_json) {
  if (!listened_.contains(event)) return;
  mailbox_.put(std::string(event), std::string(envelope_json));
  flush_events();
}

namespace {

// Travels with one evaluation and is deleted by its callback. The window pointer may be used only
// after alive has been locked, because the window can be gone by then.
struct EvaluationPass {
  std::weak_ptr<int> alive;
  WebWindow* window;
  std::uint64_t document;
};

}  // namespace

// Batches by itself under load: the first event goes out alone, and if three more arrive while it
// is evaluated, they leave together in the next script.
void WebWindow::flush_events() {
  if (evaluating_ || mailbox_.empty()) return;
  auto batch = mailbox_.take();
  if (batch.dropped > 0) {
    std::fprintf(stderr, "[shell] %zu events for window `%s` dropped: its page did not keep up\n",
                 batch.dropped, label_.c_str());
  }
  std::string script;
  for (const auto& entry : batch.entries) {
    // The envelope is already JSON text; dumping it once more makes it a quoted script string, so
    // {"a":1} is passed as "{\"a\":1}". The replace handler turns invalid UTF-8 into replacement
    // characters, where the default would throw.
    script += "globalThis.__quillmereEvent(" +
              nlohmann::json(entry.envelope)
                  .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
              ");";
  }
  // Cleared by on_events_evaluated, or by forget_document when the page goes away first.
  evaluating_ = true;
  webkit_web_view_evaluate_javascript(view_, script.c_str(), gssize(script.size()), bridge_world,
                                      nullptr, nullptr, &on_events_evaluated,
                                      new EvaluationPass{alive_, this, document_});
}

// Finishes the call and frees its result. An error is not acted on: a failed script still clears
// the mark, so the following events are not held up.
void WebWindow::on_events_evaluated(GObject* view, GAsyncResult* result, gpointer pass) {
  const std::unique_ptr<EvaluationPass> done(static_cast<EvaluationPass*>(pass));
  GError* raw_error = nullptr;
  const GObjectPtr<JSCValue> value(
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
  const GErrorPtr error(raw_error);
  // If the evaluation began in document 3 and a load has made it 4, evaluating_ may already stand
  // for a newer evaluation, so this late callback must leave it alone.
  if (!done->alive.lock() || done->window->document_ != done->document) return;
  done->window->evaluating_ = false;
  done->window->flush_events();
}

// May run twice for one change of page, once when the process ends and again when the reload
// starts. That does no harm, since the document number only has to differ from older ones.
void WebWindow::forget_document() {
  listened_.clear();
  mailbox_.clear();
  evaluating_ = false;
  ++document_;
}

// Unlike events, messages need no listener and skip the mailbox: each is its own evaluation and
// does not wait for an earlier one. message_json is inserted unquoted, so it must be valid JSON:
// channel 7 with {"a":1} gives {"channel":7,"message":{"a":1}}.
void WebWindow::deliver_to_channel(std::uint64_t channel, std::string_view message_json) {
  // Channel messages are pushed to the page that opened the channel; no permission names them.
  const std::string envelope =
      "{\"channel\":" + std::to_string(channel) + ",\"message\":" + std::string(message_json) + "}";
  const std::string script =
      "globalThis.__quillmereChannel(" +
      nlohmann::json(envelope).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ")";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), gssize(script.size()), bridge_world,
                                      nullptr, nullptr, nullptr, nullptr);
}

bool WebWindow::is_own_top_document() const {
  const char* uri = webkit_web_view_get_uri(view_);
  // The address is null until the view has been given something to load.
  return uri != nullptr && is_own_page(uri);
}

// A value that is not a string leaves the text empty and still goes through handle_message, so it
// is answered like any other call. TRUE tells WebKit that the reply is taken care of here,
// possibly later.
gboolean WebWindow::on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  std::string text;
  if (jsc_value_is_string(value)) {
    const GCharPtr raw(jsc_value_to_string(value));
    text = raw.get();
  }
  window->handle_message(text, reply, jsc_value_get_context(value));
  return TRUE;
}

// Runs its checks in order: the page's origin, the form of the request, then the permission for a
// program command. Each refusal answers the page with its reason and stops there.
void WebWindow::handle_message(const std::string& text, WebKitScriptMessageReply* reply,
                               JSCContext* js) {
  auto pending = hold_reply(reply, js);
  // May be called from any thread: the envelope is built on the caller's side, and only the
  // sending is posted to the main loop. Each copy keeps the reply alive, so the fallback error
  // waits for the last one.
  auto respond = [pending](app::Reply answer) {
    post_to_main_loop([pending, envelope = reply_envelope(answer)] { pending->send(envelope); });
  };

  // The bridge world is only injected into our own top-level documents; checking the view's
  // document as well keeps a navigation race from handing the bridge to anything else.
  if (!is_own_top_document()) {
    respond(std::unexpected(std::string("the bridge answers only the application's own pages")));
    return;
  }
  auto request = parse_bridge_request(text);
  if (!request) {
    respond(std::unexpected(request.error()));
    return;
  }
  if (shell_.options().console_to_stdout && !traced_first_call_) {
    // Test builds: the moment a page's script first reaches the shell, for start-up timing.
    traced_first_call_ = true;
    std::fprintf(stderr, "[bridge] first page call in window `%s`: %s\n", label_.c_str(),
                 request->name.c_str());
  }
  const auto& permissions = shell_.context().permissions;
  // Shell operations leave before the check below and take the permissions along to
  // dispatch_shell_operation.
  if (request->kind == BridgeRequest::Kind::shell) {
    dispatch_shell_operation(*request, label_, permissions, *this, shell_, respond);
    return;
  }
  if (permissions.checks_program_commands()) {
    if (auto allowed = permissions.check(request->name, label_); !allowed) {
      respond(std::unexpected(allowed.error()));
      return;
    }
  }
  app::CommandCall call{request->name, app::CommandArgs::parse(request->args_json), label_,
                        respond};
  call.args.set_command(request->name);
  // The call holds copies of the name and of respond, so both are still usable here after the
  // move.
  if (!shell_.commands().dispatch(std::move(call), shell_)) {
    respond(std::unexpected(app::CommandTable::not_found_text(request->name)));
  }
}

// FALSE leaves the decision to WebKit's default, TRUE means it was made here. An own page loads in
// place only as an ordinary navigation; the same address asked for in a new window goes through
// the opener's scope like a foreign one.
gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
  // This must come before the cast below: a response decision is a different class and carries no
  // navigation action.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* window = static_cast<WebWindow*>(self);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool inline_document = uri == "about:blank" || uri == "about:srcdoc";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (is_own_page(uri) || inline_document)) {
    return FALSE;
  }
  // Leaving our origin is never done in the window: a link the user followed opens with the
  // system's handler when the opener's scope allows it; anything else is dropped.
  const bool followed =
      type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  // Both conditions are needed: a script that changes the location without a user gesture is
  // dropped without opening anything.
  if (followed && webkit_navigation_action_is_user_gesture(action)) {
    const UrlScope* scope = window->shell_.context().permissions.area_scope("opener");
    if (scope != nullptr && scope->permits(uri)) {
      if (auto opened = window->shell_.open_with_system(uri); !opened) {
        std::fprintf(stderr, "[shell] %s\n", opened.error().c_str());
      }
    }
  }
  // Reached whether or not the system handler took the address, so the view stays on its current
  // page either way.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Resets at the start of the load; waiting for its finish would wipe listeners the new page had
// already registered.
void WebWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // A new document registers its own listeners.
  if (event == WEBKIT_LOAD_STARTED) static_cast<WebWindow*>(self)->forget_document();
}

void WebWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                          gpointer self) {
  // Without a new load the window keeps its last frame and answers nothing.
  auto* window = static_cast<WebWindow*>(self);
  const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED ? "it crashed"
                    : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                        ? "it went over its memory limit"
                        : "it was ended";
  // Done before the reload is decided, so the old page's state is gone even when the page is not
  // loaded again.
  window->forget_document();
  // Keeps a page that brings its process down on every load from being reloaded in an endless
  // loop.
  if (!window->crash_reload_.reload_after_end_at(CrashReload::Clock::now())) {
    std::fprintf(stderr,
                 "[shell] the web process of window `%s` ended again (%s) within %lld s of "
                 "its last reload: its page is not loaded again\n",
                 window->label_.c_str(), why, static_cast<long long>(CrashReload::kQuiet.count()));
    return;
  }
  std::fprintf(stderr,
               "[shell] the web process of window `%s` ended (%s): loading its page again\n",
               window->label_.c_str(), why);
  window->traced_first_call_ = false;
  webkit_web_view_reload(window->view_);
}

// GTK sends this event for moves as well, so the size is compared first: dragging an 800 by 600
// window delivers nothing. The stored size starts at 0 by 0, so the first real size counts as a
// change. FALSE lets GTK go on with its own handling.
gboolean WebWindow::on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  // The page's "resized" event: only its own window's size, in logical pixels.
  auto* window = static_cast<WebWindow*>(self);
  if (event->width != window->width_ || event->height != window->height_) {
    window->width_ = event->width;
    window->height_ = event->height;
    const std::string envelope = R"({"event":"window:resized","payload":{"width":)" +
                                 std::to_string(event->width) + R"(,"height":)" +
                                 std::to_string(event->height) + "}}";
    window->deliver("window:resized", envelope);
  }
  return FALSE;
}

// TRUE stops GTK's default, which would destroy the window under this object.
gboolean WebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  window->shell_.close_requested(window->label_);
  return TRUE;
}

// Reflects the state GTK was last told of, so it can lag briefly behind a request just made.
bool WebWindow::is_maximized() const {
  return gtk_window_is_maximized(GTK_WINDOW(window_.get()));
}
void WebWindow::minimize() {
  gtk_window_iconify(GTK_WINDOW(window_.get()));
}
void WebWindow::maximize() {
  gtk_window_maximize(GTK_WINDOW(window_.get()));
}

void WebWindow::toggle_maximize() {
  if (is_maximized()) {
    gtk_window_unmaximize(GTK_WINDOW(window_.get()));
  } else {
    gtk_window_maximize(GTK_WINDOW(window_.get()));
  }
}

void WebWindow::close() {
  shell_.close_requested(label_);
}

// The request comes from the page and brings no GDK event, so the pointer is asked for its
// position in root coordinates. The drag is started as if button 1 were held.
void WebWindow::start_dragging() {
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(window_.get())));
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(GTK_WINDOW(window_.get()), 1, x, y, GDK_CURRENT_TIME);
}

// GTK accepts only sizes above zero.
void WebWindow::set_size(int width, int height) {
  gtk_window_resize(GTK_WINDOW(window_.get()), width, height);
}

// Created on first use, when it reads the window's current visibility. The reference holds until
// this window is destroyed.
X11Toplevel& WebWindow::toplevel() {
  if (!toplevel_) toplevel_ = std::make_unique<X11Toplevel>(GTK_WINDOW(window_.get()));
  return *toplevel_;
}

}  // namespace qm::shell::gtk
