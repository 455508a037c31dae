#include "shell/gtk/print_request.hpp"

#include "shell/gtk/glib_ptr.hpp"

#include <gtk/gtkunixprint.h>

#include <cstdio>
#include <string>

namespace qm::shell::gtk {
namespace {

// GTK's file backend names its printer so in the C locale the checks run in.
constexpr const char* file_printer_name = "Print to File";
// How long a confirmation waits for the dialog and its printer before giving up.
constexpr guint confirm_deadline_ms = 120'000;
constexpr guint confirm_poll_ms = 100;

using PaperSizePtr = std::unique_ptr<GtkPaperSize, ReleaseWith<&gtk_paper_size_free>>;
using ListPtr = std::unique_ptr<GList, ReleaseWith<&g_list_free>>;

GObjectPtr<GtkPageSetup> a4_portrait() {
  GObjectPtr<GtkPageSetup> setup(gtk_page_setup_new());
  const PaperSizePtr a4(gtk_paper_size_new(GTK_PAPER_NAME_A4));
  gtk_page_setup_set_paper_size_and_default_margins(setup.get(), a4.get());
  gtk_page_setup_set_orientation(setup.get(), GTK_PAGE_ORIENTATION_PORTRAIT);
  return setup;
}

struct Confirmation {
  guint waited_ms = 0;
};

// Runs inside the dialog's own loop: presses "Print" once the print-to-file printer is the
// chosen one (printers are found asynchronously after the dialog shows).
gboolean confirm_when_ready(gpointer data) {
  auto* confirmation = static_cast<Confirmation*>(data);
  confirmation->waited_ms += confirm_poll_ms;
  const ListPtr toplevels(gtk_window_list_toplevels());
  bool confirmed = false;
  for (GList* item = toplevels.get(); item != nullptr && !confirmed; item = item->next) {
    if (!GTK_IS_PRINT_UNIX_DIALOG(item->data) || !gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      continue;
    }
    auto* dialog = GTK_PRINT_UNIX_DIALOG(item->data);
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
    if (printer != nullptr && std::string(gtk_printer_get_name(printer)) == file_printer_name) {
      gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
      confirmed = true;
    }
  }
  if (confirmed) return G_SOURCE_REMOVE;
  if (confirmation->waited_ms >= confirm_deadline_ms) {
    std::fprintf(stderr, "[print] the print-to-file dialog never offered its printer\n");
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
  const auto setup = a4_portrait();
  webkit_print_operation_set_page_setup(operation, setup.get());

  const auto* print_to_file = static_cast<const std::filesystem::path*>(data);
  if (print_to_file != nullptr && !print_to_file->empty()) {
    GError* raw_error = nullptr;
    const GCharPtr uri(g_filename_to_uri(print_to_file->c_str(), nullptr, &raw_error));
    const GErrorPtr error(raw_error);
    if (uri == nullptr) {
      std::fprintf(stderr, "[print] no file address for the printout: %s\n",
                   error != nullptr ? error->message : "unknown error");
    } else {
      const GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
      gtk_print_settings_set_printer(settings.get(), file_printer_name);
      gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
      gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
      webkit_print_operation_set_print_settings(operation, settings.get());
      g_timeout_add_full(
          G_PRIORITY_DEFAULT, confirm_poll_ms, confirm_when_ready, new Confirmation{},
          [](gpointer confirmation) { delete static_cast<Confirmation*>(confirmation); });
    }
  }
  // Not handled here: WebKit shows the system's print dialog for the frame that asked and
  // prints it with the choices made there.
  return FALSE;
}

}  // namespace

void answer_print_requests(WebKitWebView* view, const std::filesystem::path* print_to_file) {
  g_signal_connect(view, "print", G_CALLBACK(on_print),
                   const_cast<std::filesystem::path*>(print_to_file));
}

}  // namespace qm::shell::gtk
