#include "program.hpp"

#include "app/runtime.hpp"
#include "context_thread.hpp"
#include "platform/system.hpp"
#include "program_endpoints.hpp"
#include "program_updater.hpp"
#include "shell/gtk/gtk_shell.hpp"
#include "shell/schemes.hpp"
#include "wiring/program.hpp"

#include <cstdio>

#ifdef QM_TEST_AUTOMATION
#include "shell/gtk/automation.hpp"

#include <cstdlib>
#endif

namespace qm {

void exit_on_close_requested(shell::Shell& shell, std::string_view /*window_label*/) {
  shell.exit(0);
}

std::expected<void, std::string> run_app() {
  // The asset table is constant data: only its handles move to the context.
  auto context = build_context_on_startup_thread(shell::embedded_asset_table());
  if (!context) return std::unexpected(context.error());

  auto endpoints = program_endpoints();
  if (!endpoints) return std::unexpected(endpoints.error());
  const app::Services services{std::move(*endpoints), app::Runtime::shared().executor(),
                               platform::make_system_executable_folder()};
  const app::CommandTable commands = app::build_program_command_table(services);

  auto data_folder = platform::make_system_data_folder();
  auto data_dir = platform::resolve_app_data_dir(*data_folder, context->identifier);
  shell::ShellOptions options;
  if (data_dir) {
    options.data_dir = *data_dir;
    options.local_file_root = *data_dir / shell::emblem_folder_name;
    auto updater =
        make_program_updater(*data_dir, context->version.text, app::Runtime::shared().executor());
    if (!updater) return std::unexpected(updater.error());
    options.updater = std::move(*updater);
  } else {
    // Without a data folder the program still runs: the emblems, the emblem path and the
    // updater each fail with the folder's text when used, and the pages keep no storage.
    options.updater = make_unavailable_updater(data_dir.error(), app::Runtime::shared().executor());
  }
#ifdef QM_TEST_CONSOLE
  options.console_to_stdout = true;  // test build: the pages' console lines reach the tests
#endif
#ifdef QM_TEST_AUTOMATION
  // Test build: a check that prints names the PDF the printout is written to, without a dialog.
  if (const char* pdf = std::getenv("QM_PRINT_TO_FILE"); pdf != nullptr && *pdf) {
    options.print_to_file = pdf;
  }
#endif
  auto made = shell::gtk::make_gtk_shell(*context, commands, std::move(options));
  if (!made) return std::unexpected(made.error());
  shell::Shell& shell = **made;
#ifdef QM_TEST_AUTOMATION
  // Test build: the check that started the program names the socket it drives the pages by.
  if (const char* socket = std::getenv("QM_AUTOMATION_SOCKET"); socket != nullptr && *socket) {
    if (auto started = shell::gtk::start_automation(shell, socket); !started) {
      return std::unexpected(started.error());
    }
  }
#endif

  shell.on_close_requested(
      [&shell](std::string_view label) { exit_on_close_requested(shell, label); });

  shell.run([&] {
    // The configured windows first, then the setup hook: it may rely on the main window.
    for (const auto& window : context->windows) {
      if (auto created = shell.create_window(window); !created) {
        std::fprintf(stderr, "%s\n", created.error().c_str());
        shell.exit(101);
      }
    }
    app::setup_app(shell, services);
  });
  return {};
}

}  // namespace qm
