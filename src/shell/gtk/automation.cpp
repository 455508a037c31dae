/*
 * Opens a Unix socket through which a check drives the shell's web views, one JSON object per line
 * each way. Each accepted connection gets a Session, whose read loop looks up the named window and
 * starts a script or a snapshot there; the web view's callback later sends the answer. No list of
 * sessions is kept: each operation in progress holds a shared pointer to its session, which is
 * destroyed when the last of them has finished.
 */
#include "shell/gtk/automation.hpp"

#include "shell/gtk/glib_ptr.hpp"
#include "shell/gtk/gtk_shell_impl.hpp"

#include <gio/gunixsocketaddress.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

namespace qm::shell::gtk {
namespace {

using nlohmann::json;
using SurfacePtr = std::unique_ptr<cairo_surface_t, ReleaseWith<&cairo_surface_destroy>>;

// One connected check. Requests are read one line at a time; answers may come back in any
// order (each carries its request's id), written whole on the main thread.
struct Session : std::enable_shared_from_this<Session> {
  // Borrowed, and used by each request to find its window, so the shell must outlive the session.
  GtkShell* shell = nullptr;
  GObjectPtr<GSocketConnection> connection;
  GObjectPtr<GDataInputStream> input;
  GOutputStream* output = nullptr;  // owned by the connection
  bool closed = false;

  // The input is released before the close because it wraps the connection's own input stream.
  ~Session() {
    input.reset();
    if (connection != nullptr) g_io_stream_close(G_IO_STREAM(connection.get()), nullptr, nullptr);
  }

  void answer(const json& reply) {
    if (closed) return;
    const std::string line = reply.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    // A failed write closes the session: answers still to come are dropped and no further line is
    // asked for.
    if (!g_output_stream_write_all(output, line.data(), line.size(), nullptr, nullptr, nullptr)) {
      closed = true;
    }
  }

  void read_next() {
    if (closed) return;
    // The callback carries one plain pointer, so a shared_ptr on the heap keeps the session alive
    // until on_line takes it back.
    auto* keep = new std::shared_ptr<Session>(shared_from_this());
    g_data_input_stream_read_line_async(input.get(), G_PRIORITY_DEFAULT, nullptr, &on_line, keep);
  }

  static void on_line(GObject* source, GAsyncResult* result, gpointer data) {
    // Frees the owner made in read_next on every path, while the read_next below makes a new one.
    // At the end of input none is made, so the session lasts only until its pending scripts and
    // snapshots have called back.
    std::unique_ptr<std::shared_ptr<Session>> keep(static_cast<std::shared_ptr<Session>*>(data));
    Session& self = **keep;
    gsize length = 0;
    const GCharPtr line(g_data_input_stream_read_line_finish(G_DATA_INPUT_STREAM(source), result,
                                                             &length, nullptr));
    if (line == nullptr) {  // end of input or a broken connection: the check is gone
      self.closed = true;
      return;
    }
    self.handle(std::string(line.get(), length));
    // The next line is asked for once the work has started, not finished, so a quick second
    // request can be answered before a slow first one.
    self.read_next();
  }

  void handle(const std::string& text) {
    // With exceptions off, text that is not JSON gives a discarded value, which is no object and
    // so is refused below with a null id.
    const json request = json::parse(text, nullptr, false);
    const json id = request.is_object() ? request.value("id", json()) : json();
    auto fail = [&](const std::string& why) {
      answer({{"id", id}, {"ok", false}, {"error", why}});
    };
    // A missing member reads as null, so one is_string test covers both absent and mistyped. The
    // object test must come first, because value() throws on other types.
    if (!request.is_object() || !request.value("op", json()).is_string() ||
        !request.value("window", json()).is_string()) {
      return fail("a request is one JSON object with \"op\" and \"window\"");
    }
    const auto op = request["op"].get<std::string>();
    WebKitWebView* view = shell->web_view(request["window"].get<std::string>());
    if (view == nullptr)
      return fail("no window labelled `" + request["window"].get<std::string>() + "`");
    if (op == "eval") {
      if (!request.value("script", json()).is_string()) return fail("eval needs a \"script\"");
      evaluate(view, id, request["script"].get<std::string>());
    } else if (op == "snapshot") {
      if (!request.value("path", json()).is_string()) return fail("snapshot needs a \"path\"");
      snapshot(view, id, request["path"].get<std::string>());
    } else {
      fail("unknown op `" + op + "`");
    }
  }

  // What the answer needs once the web view calls back; path is filled for snapshots only. The
  // callback takes ownership and deletes it, and the session pointer keeps the connection open for
  // the answer even after input has ended.
  struct Pending {
    std::shared_ptr<Session> session;
    json id;
    std::string path;
  };

  // The script is a function body, so it needs a return to hand back a value: "return 1 + 1"
  // answers with the value 2.
  void evaluate(WebKitWebView* view, const json& id, const std::string& script) {
    // The body runs as an async function in the page's own world, so a check may await.
    webkit_web_view_call_async_javascript_function(
        view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        nullptr, &on_evaluated, new Pending{shared_from_this(), id, {}});
  }

  static void on_evaluated(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* raw_error = nullptr;
    const GObjectPtr<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(
        WEBKIT_WEB_VIEW(source), result, &raw_error));
    // Wrapped only after the call, which needs the raw pointer's address to store the error in.
    const GErrorPtr error(raw_error);
    if (value == nullptr) {
      const std::string why = error != nullptr ? error->message : "the script failed";
      pending->session->answer({{"id", pending->id}, {"ok", false}, {"error", why}});
      return;
    }
    json answer = nullptr;
    // undefined has no JSON form, so a script that returns nothing answers null, as does a value
    // that cannot be converted.
    if (!jsc_value_is_undefined(value.get())) {
      if (const GCharPtr text(jsc_value_to_json(value.get(), 0)); text != nullptr) {
        answer = json::parse(text.get(), nullptr, false);
        if (answer.is_discarded()) answer = nullptr;
      }
    }
    pending->session->answer({{"id", pending->id}, {"ok", true}, {"value", answer}});
  }

  void snapshot(WebKitWebView* view, const json& id, const std::string& path) {
    webkit_web_view_get_snapshot(view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                 nullptr, &on_snapshot, new Pending{shared_from_this(), id, path});
  }

  static void on_snapshot(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* raw_error = nullptr;
    const SurfacePtr surface(
        webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &raw_error));
    const GErrorPtr error(raw_error);
    if (surface == nullptr) {
      const std::string why = error != nullptr ? error->message : "no snapshot";
      pending->session->answer({{"id", pending->id}, {"ok", false}, {"error", why}});
      return;
    }
    // This process writes the PNG, so a relative path is resolved against its working directory,
    // not the check's.
    const cairo_status_t written = cairo_surface_write_to_png(surface.get(), pending->path.c_str());
    if (written != CAIRO_STATUS_SUCCESS) {
      pending->session->answer({{"id", pending->id},
                                {"ok", false},
                                {"error", std::string("cannot write ") + pending->path + ": " +
                                              cairo_status_to_string(written)}});
      return;
    }
    pending->session->answer({{"id", pending->id}, {"ok", true}});
  }
};

gboolean on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer shell) {
  auto session = std::make_shared<Session>();
  session->shell = static_cast<GtkShell*>(shell);
  // The session takes its own reference, since it goes on using the connection after this handler
  // returns. The output stream below needs none, because it lives as long as the connection.
  session->connection = add_ref(connection);
  session->input.reset(
      g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(connection))));
  session->output = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  // The pending read now holds the session; without it, the local pointer would be the last and
  // the connection would close on return.
  session->read_next();
  return TRUE;
}

}  // namespace

std::expected<void, std::string> start_automation(Shell& shell,
                                                  const std::filesystem::path& socket_path) {
  auto* gtk_shell = dynamic_cast<GtkShell*>(&shell);
  if (gtk_shell == nullptr) return std::unexpected(std::string("automation needs the GTK shell"));
  // A failed removal is not reported here: a file left in place makes adding the address fail, and
  // that error is returned.
  std::error_code ignored;
  std::filesystem::remove(socket_path, ignored);  // a socket left by an earlier run

  GObjectPtr<GSocketService> service(g_socket_service_new());
  const GObjectPtr<GSocketAddress> address(g_unix_socket_address_new(socket_path.c_str()));
  GError* raw_error = nullptr;
  const gboolean added = g_socket_listener_add_address(
      G_SOCKET_LISTENER(service.get()), address.get(), G_SOCKET_TYPE_STREAM,
      G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &raw_error);
  const GErrorPtr error(raw_error);
  if (!added) {
    const std::string why = error != nullptr ? error->message : "unknown error";
    return std::unexpected("automation socket " + socket_path.string() + ": " + why);
  }
  // Owner-only: whoever can connect runs scripts in the pages. Until this, the folder the
  // check made for the socket (its own temporary folder) keeps others out.
  if (::chmod(socket_path.c_str(), 0600) != 0) {
    // Copied at once, because building the message may change errno.
    const int failed = errno;
    return std::unexpected("automation socket " + socket_path.string() + ": " +
                           std::strerror(failed));
  }
  g_signal_connect(service.get(), "incoming", G_CALLBACK(on_incoming), gtk_shell);
  g_socket_service_start(service.get());
  // The service lives as long as the process: the test ends the program to end it.
  static_cast<void>(service.release());
  return {};
}

}  // namespace qm::shell::gtk
