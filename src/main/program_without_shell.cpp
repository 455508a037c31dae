// The program's start-up where no window shell is built (the Windows build): the backend starts
// as it does under the shell, and the program ends where the shell would take over.
#include "app/runtime.hpp"
#include "context_thread.hpp"
#include "platform/system.hpp"
#include "program.hpp"
#include "program_endpoints.hpp"
#include "program_updater.hpp"
#include "wiring/program.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace qm {

namespace {

// Without a shell nothing serves pages, so none are built into this program.
shell::EmbeddedAssetTable no_pages() {
  static constexpr std::array<std::uint8_t, 1> blob{};
  return shell::EmbeddedAssetTable(blob.data(), {}, shell::AssetIndex{}, {});
}

}  // namespace

void exit_on_close_requested(shell::Shell& shell, std::string_view /*window_label*/) {
  shell.exit(0);
}

std::expected<void, std::string> run_app() {
  auto context = build_context_on_startup_thread(no_pages());
  if (!context) return std::unexpected(context.error());

  auto endpoints = program_endpoints();
  if (!endpoints) return std::unexpected(endpoints.error());
  const app::Services services{std::move(*endpoints), app::Runtime::shared().executor(),
                               platform::make_system_executable_folder()};
  const app::CommandTable commands = app::build_program_command_table(services);

  auto data_folder = platform::make_system_data_folder();
  auto data_dir = platform::resolve_app_data_dir(*data_folder, context->identifier);
  std::string folder_text;
  if (data_dir) {
    auto updater =
        make_program_updater(*data_dir, context->version.text, app::Runtime::shared().executor());
    if (!updater) return std::unexpected(updater.error());
    folder_text = "data folder " + data_dir->string();
  } else {
    folder_text = "no data folder: " + data_dir.error();
  }

  return std::unexpected(context->product_name + " " + context->version.text +
                         ": the backend started (" + std::to_string(commands.size()) +
                         " commands, " + folder_text +
                         "), but this build has no window shell (WebView2 is not part of it), "
                         "so the program ends here");
}

}  // namespace qm
