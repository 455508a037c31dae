#include "program.hpp"

#include "app/program.hpp"
#include "app/runtime.hpp"
#include "context_thread.hpp"
#include "platform/system.hpp"
#include "program_endpoints.hpp"
#include "program_updater.hpp"
#include "shell/gtk/gtk_shell.hpp"
#include "shell/schemes.hpp"

#include <cstdio>
#include <exception>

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
  if (!data_dir) return std::unexpected(data_dir.error());

  shell::ShellOptions options{.data_dir = *data_dir,
                              .local_file_root = *data_dir / shell::emblem_folder_name};
  auto updater =
      make_program_updater(*data_dir, context->version.text, app::Runtime::shared().executor());
  if (!updater) return std::unexpected(updater.error());
  options.updater = std::move(*updater);
#ifdef QM_TEST_CONSOLE
  options.console_to_stdout = true;  // test build: the pages' console lines reach the tests
#endif
  auto made = shell::gtk::make_gtk_shell(*context, commands, std::move(options));
  if (!made) return std::unexpected(made.error());
  shell::Shell& shell = **made;

  shell.on_close_requested(
      [&shell](std::string_view label) { exit_on_close_requested(shell, label); });

  std::string failure;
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

int program_entry() {
  try {
    if (auto ran = run_app(); !ran) {
      std::fprintf(stderr, "%s\n", ran.error().c_str());
      return 101;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fatal error: %s\n", error.what());
    return 101;
  }
  return 0;
}

}  // namespace qm
