#pragma once

#include <webkit2/webkit2.h>

namespace qm::shell::gtk {

class GtkShell;

// The pages' own scheme: embedded assets with the fallback order and the content policy.
void serve_page_request(WebKitURISchemeRequest* request, gpointer shell);
// The local-file scheme: regular files of the emblem folder only.
void serve_local_file_request(WebKitURISchemeRequest* request, gpointer shell);

}  // namespace qm::shell::gtk
