#pragma once

#include "app/app_handle.hpp"
#include "shell/app_context.hpp"
#include "shell/updater_area.hpp"

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qm::shell {

// What the engine needs besides the context: where its own data lives.
struct ShellOptions {
  std::filesystem::path data_dir;         // the application's data folder (local storage)
  std::filesystem::path local_file_root;  // the one folder the local-file scheme serves
  bool console_to_stdout = false;         // test builds: page console lines on standard output
  std::filesystem::path print_to_file;    // test builds: print requests go to this PDF unasked
  // The pages' updater operations and the restart into an installed update; none: the shell
  // offers no updater operation and restarts the running program itself.
  std::shared_ptr<UpdaterArea> updater;
};

// The window/web-view shell: windows that show the embedded pages, the page bridge to the
// command table and the shell operations, events to pages and the main-thread loop.
// As an AppHandle it is what command bodies and background tasks see of the application.
class Shell : public app::AppHandle {
 public:
  // Creates a window and loads its page. Main thread only.
  virtual std::expected<void, std::string> create_window(const WindowConfig& config) = 0;
  virtual bool has_window(std::string_view label) const = 0;

  // Window events: the handler sees every window's close request (main thread). Without a
  // handler a close request is ignored and the window stays.
  virtual void on_close_requested(std::function<void(std::string_view label)> handler) = 0;

  // Runs the event loop on the calling (main) thread; `ready` runs once the loop is running.
  // Returns only if the loop is ended without an exit request.
  virtual void run(std::function<void()> ready) = 0;

  // Ends the process now with `code`: nothing is saved on exit, tasks end with the process.
  [[noreturn]] virtual void exit(int code) = 0;
};

}  // namespace qm::shell
