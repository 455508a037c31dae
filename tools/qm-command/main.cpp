// Runs one command through the program's real dispatcher and prints its answer.
//
//   qm-command [options] <command> [json-arguments]
//
// Prints the reply's JSON on stdout and exits 0, or the rejection text on stderr and exits 1.
// Page events emitted meanwhile go to stderr as "event <name> <payload>".
//
// Options (the endpoints default to the release build's settings):
//   --backend URL        analytics backend base address
//   --backend-ca FILE    extra authority (PEM) trusted for the backend
//   --game-root FILE     root certificate (PEM) of the game client and the live game
//   --live-game URL      live-game interface base address
//   --emblems URL        ranked-emblem base address
//   --wait SECONDS       after answering, keep running so background events can be printed
#include "app/release_endpoints.hpp"
#include "app/runtime.hpp"
#include "wiring/program.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

class ConsoleApp : public qm::app::AppHandle {
 public:
  void emit(std::string_view event, std::string payload_json) override {
    std::lock_guard lock(mutex_);
    std::cerr << "event " << event << ' ' << payload_json << '\n';
  }
  void post_to_main(std::function<void()> fn) override {
    std::lock_guard lock(mutex_);
    fn();
  }

 private:
  std::mutex mutex_;
};

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

int usage() {
  std::cerr << "usage: qm-command [--backend URL] [--backend-ca FILE] [--game-root FILE]\n"
               "                  [--live-game URL] [--emblems URL] [--wait SECONDS]\n"
               "                  <command> [json-arguments]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  auto endpoints = qm::app::release_endpoints();
  int wait_seconds = 0;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--backend" && has_value) {
      endpoints.backend_base_url = argv[++i];
    } else if (arg == "--backend-ca" && has_value) {
      if (!read_file(argv[++i], endpoints.backend_extra_ca_pem)) return usage();
    } else if (arg == "--game-root" && has_value) {
      if (!read_file(argv[++i], endpoints.game_client_root_pem)) return usage();
    } else if (arg == "--live-game" && has_value) {
      endpoints.live_game_base_url = argv[++i];
    } else if (arg == "--emblems" && has_value) {
      endpoints.emblem_base_url = argv[++i];
    } else if (arg == "--wait" && has_value) {
      wait_seconds = std::atoi(argv[++i]);
    } else if (arg.starts_with("--")) {
      return usage();
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty() || positional.size() > 2) return usage();

  auto& runtime = qm::app::Runtime::shared();
  const qm::app::Services services{endpoints, runtime.executor()};
  static ConsoleApp app;
  const auto table = qm::app::build_program_command_table(services);

  std::promise<qm::app::Reply> answer;
  auto answered = answer.get_future();
  const std::string& name = positional[0];
  const std::string payload = positional.size() > 1 ? positional[1] : "{}";
  const bool handled = table.dispatch(
      qm::app::CommandCall{name, qm::app::CommandArgs::parse(payload), "main",
                           [&answer](qm::app::Reply r) { answer.set_value(std::move(r)); }},
      app);
  if (!handled) {
    std::cerr << qm::app::CommandTable::not_found_text(name) << '\n';
    return 1;
  }
  const auto reply = answered.get();
  if (wait_seconds > 0) std::this_thread::sleep_for(std::chrono::seconds(wait_seconds));
  if (!reply) {
    std::cerr << reply.error() << '\n';
    std::fflush(nullptr);
    std::_Exit(1);
  }
  std::cout << *reply << '\n';
  std::fflush(nullptr);
  // Background tasks end with the process, as in the application.
  std::_Exit(0);
}
