#include "shell/gtk/scheme_handlers.hpp"

#include "shell/content_security_policy.hpp"
#include "shell/gtk/glib_ptr.hpp"
#include "shell/gtk/gtk_shell_impl.hpp"
#include "shell/local_file_path.hpp"
#include "shell/mime_type.hpp"
#include "shell/schemes.hpp"

#include <fcntl.h>
#include <gio/gunixinputstream.h>
#include <libsoup/soup.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace qm::shell::gtk {
namespace {

// The scheme serves emblem images, tens of KiB each; nothing larger is read for a page.
constexpr std::uintmax_t kMaxLocalFileBytes = std::uintmax_t{2} << 20;

void fail(WebKitURISchemeRequest* request, int code, const std::string& text) {
  const GErrorPtr error(g_error_new_literal(G_IO_ERROR, code, text.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// Answers with `stream` (`size` bytes), which WebKit reads on its own, off the main thread for
// a file.
void finish_stream(WebKitURISchemeRequest* request, GInputStream* stream, gint64 size,
                   std::string_view mime, const std::string* policy) {
  const GObjectPtr<WebKitURISchemeResponse> owned(webkit_uri_scheme_response_new(stream, size));
  WebKitURISchemeResponse* response = owned.get();
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, std::string(mime).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The type goes into the headers too: a response's own headers replace the ones WebKit
  // would derive, and style sheets are refused without a CSS type.
  soup_message_headers_append(headers, "Content-Type", std::string(mime).c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  if (policy != nullptr)
    soup_message_headers_append(headers, "Content-Security-Policy", policy->c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
}

void finish(WebKitURISchemeRequest* request, std::string content, std::string_view mime,
            const std::string* policy) {
  auto* owned = new std::string(std::move(content));
  const GBytesPtr bytes(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
      owned));
  const GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  finish_stream(request, stream.get(), gint64(g_bytes_get_size(bytes.get())), mime, policy);
}

bool from_own_host(WebKitURISchemeRequest* request, std::string_view scheme) {
  const std::string prefix = std::string(scheme) + "://localhost/";
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  return uri != nullptr && std::string_view(uri).starts_with(prefix);
}

}  // namespace

void serve_page_request(WebKitURISchemeRequest* request, gpointer self) {
  auto& shell = *static_cast<GtkShell*>(self);
  if (!from_own_host(request, page_scheme)) {
    fail(request, G_IO_ERROR_NOT_FOUND, "unknown host");
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto decoded = percent_decode(path != nullptr ? path : "");
  auto served = decoded ? shell.context().assets->serve(*decoded) : std::nullopt;
  if (!served) {
    fail(request, G_IO_ERROR_NOT_FOUND, "no such page file");
    return;
  }
  const bool document = served->mime_type == "text/html";
  finish(request, std::move(served->content), served->mime_type,
         document ? &shell.content_security_policy() : nullptr);
}

void serve_local_file_request(WebKitURISchemeRequest* request, gpointer self) {
  auto& shell = *static_cast<GtkShell*>(self);
  const auto& root = shell.options().local_file_root;
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (root.empty() || !from_own_host(request, local_file_scheme)) {
    fail(request, G_IO_ERROR_PERMISSION_DENIED, "not served");
    return;
  }
  auto file = resolve_local_file(root, path != nullptr ? path : "");
  if (!file) {
    fail(request, G_IO_ERROR_PERMISSION_DENIED, file.error());
    return;
  }
  // Opened without blocking and checked on the descriptor itself: whatever replaced the file
  // since it was resolved, only a regular file within the cap is served.
  const int fd = ::open(file->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    fail(request, G_IO_ERROR_FAILED, "unreadable file");
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    fail(request, G_IO_ERROR_PERMISSION_DENIED, "not a regular file");
    return;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxLocalFileBytes) {
    ::close(fd);
    fail(request, G_IO_ERROR_PERMISSION_DENIED, "file too large");
    return;
  }
  // The stream closes the descriptor.
  const GObjectPtr<GInputStream> stream(g_unix_input_stream_new(fd, TRUE));
  finish_stream(request, stream.get(), gint64(info.st_size), mime_type_for(file->string()),
                nullptr);
}

}  // namespace qm::shell::gtk
