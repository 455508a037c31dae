// A small program on the real shell and test pages, for checking what outlives the shell's
// immediate exit: `exit_probe write DIR VALUE` stores VALUE in a page's local storage and ends
// the process through the shell's exit at once; `exit_probe read DIR` prints what it finds.
#include "app/command_table.hpp"
#include "app/runtime.hpp"
#include "shell/app_context.hpp"
#include "shell/gtk/gtk_shell.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  using namespace qm;
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  const std::string value = argc > 3 ? argv[3] : "";
  app::Runtime runtime(1);
  const shell::AppContext context = shell::build_app_context(shell::embedded_asset_table());
  app::CommandTable commands(runtime.executor());
  shell::Shell* running = nullptr;
  commands.add_sync("report", [&](const app::CommandArgs& args, app::AppHandle&) {
    std::printf("%s\n", args.get<std::string>("value").value_or("?").c_str());
    running->exit(0);  // straight after the write, as a close request would
    return app::Reply("null");
  });
  auto made = shell::gtk::make_gtk_shell(context, commands, {.data_dir = argv[2]});
  if (!made) {
    std::fprintf(stderr, "%s\n", made.error().c_str());
    return 3;
  }
  running = made->get();
  running->run([&] {
    const std::string page =
        mode == "write" ? "storage.html#write:k:" + value : "storage.html#read:k";
    (void)running->create_window({.label = "main", .page = page, .title = "probe"});
  });
  return 4;
}
