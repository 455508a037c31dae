#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

namespace qm::shell::gtk {

// Answers a page's print request (its own window.print(), or that of a frame it prepared) with
// the system's print dialog for the frame that asked, on A4 portrait paper.
//
// Test builds may pass `print_to_file`: the dialog then comes up set to GTK's print-to-file
// printer writing a PDF there, and is confirmed as soon as that printer is ready, so a check
// under Xvfb gets the printout without anyone pressing a button. An empty path: the plain
// dialog. The path must outlive the view.
void answer_print_requests(WebKitWebView* view, const std::filesystem::path* print_to_file);

}  // namespace qm::shell::gtk
