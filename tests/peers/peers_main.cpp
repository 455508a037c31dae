// Runs every simulated peer for the demo and the benchmarks: writes the CA certificate and the
// game client's lockfile to a folder, prints the chosen ports as one JSON line on stdout, and
// plays the scripted account, champion select and game on a loop until SIGINT or SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "peers/backend_sim.hpp"
#include "peers/control_channel.hpp"
#include "peers/emblem_host_sim.hpp"
#include "peers/game_client_sim.hpp"
#include "peers/live_game_sim.hpp"
#include "peers/peers_control.hpp"
#include "peers/roster.hpp"
#include "peers/scripted_match.hpp"
#include "peers/test_ca.hpp"

namespace {

using namespace qm::peers;

// What the command line asks for, with the values used when an option is absent. A port of 0 lets
// the system pick a free one, which is why the ports are printed after the servers start.
struct Settings {
  std::filesystem::path out = "peers-out";
  std::uint16_t game_client_port = 0;
  std::uint16_t live_port = LiveGameSim::kDefaultPort;
  std::uint16_t backend_port = 0;
  std::uint16_t emblem_port = 0;
  int analysis_latency_ms = 0;
  int lookup_latency_ms = 0;
  double game_speed = 10.0;
  bool hide_enemies = false;
  // Empty means the script runs from 0; a value of 0 means it is held there.
  std::optional<double> hold_at;
  std::filesystem::path control;      // the control socket; none when empty
  std::filesystem::path request_log;  // JSON lines of every request; none when empty
  std::vector<std::pair<std::string, std::string>> options;  // --set KEY=VALUE, in order
  int season_games = 60;  // ranked matches of each backend account
  bool accounts = false;  // print the searchable accounts and leave
};

constexpr std::string_view kUsage =
    "usage: peers [--out DIR] [--game-client-port N] [--live-port N] [--backend-port N]\n"
    "             [--emblem-port N] [--analysis-latency-ms N] [--lookup-latency-ms N]\n"
    "             [--game-speed X] [--hide-enemies] [--hold-at SECONDS]\n"
    "             [--control SOCKET] [--request-log FILE] [--set OPTION=VALUE]...\n"
    "             [--season-games N]\n"
    "       peers --accounts\n"
    "       peers ctl SOCKET VERB [ARGUMENTS...]\n"
    "Ports default to ephemeral ones, the live game's to 2999. --hold-at jumps the script to\n"
    "that many seconds into its cycle and stays there (champion select starts at 10, the\n"
    "game at 64). --control listens for control verbs on a Unix socket; `peers ctl` sends one\n"
    "(tests/peers/README.md lists the verbs and options). --accounts prints the accounts the\n"
    "analytics backend finds, one JSON object a line.\n";

// Succeeds only when the whole text is a number that fits T. For a 16-bit port "70000", "-1",
// "80x" and an empty text all fail. With "80x" `into` has already been set to 80, so callers must
// drop the result on false.
template <typename T>
bool parse_number(std::string_view text, T& into) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), into);
  return ec == std::errc{} && ptr == text.data() + text.size();
}

// Returns nothing for an unknown option, a missing value or a value out of range; main then prints
// the usage text and exits with 2.
std::optional<Settings> parse_args(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument and advances the loop's index, so the value is not read again as an
    // option.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    bool ok = true;
    // Options without a value are handled before value() is called, or they would swallow the
    // argument after them.
    if (arg == "--hide-enemies") {
      s.hide_enemies = true;
      continue;
    }
    if (arg == "--accounts") {
      s.accounts = true;
      continue;
    }
    auto v = value();
    if (!v) return std::nullopt;
    if (arg == "--out")
      s.out = std::string(*v);
    else if (arg == "--game-client-port")
      ok = parse_number(*v, s.game_client_port);
    else if (arg == "--live-port")
      ok = parse_number(*v, s.live_port);
    else if (arg == "--backend-port")
      ok = parse_number(*v, s.backend_port);
    else if (arg == "--emblem-port")
      ok = parse_number(*v, s.emblem_port);
    else if (arg == "--analysis-latency-ms")
      ok = parse_number(*v, s.analysis_latency_ms);
    else if (arg == "--lookup-latency-ms")
      ok = parse_number(*v, s.lookup_latency_ms);
    else if (arg == "--game-speed")
      ok = parse_number(*v, s.game_speed) && s.game_speed > 0;
    else if (arg == "--hold-at")
      ok = parse_number(*v, s.hold_at.emplace());
    else if (arg == "--season-games")
      ok = parse_number(*v, s.season_games) && s.season_games >= 0;
    else if (arg == "--control")
      s.control = std::string(*v);
    else if (arg == "--request-log")
      s.request_log = std::string(*v);
    else if (arg == "--set") {
      // Splits at the first '=', so "a=b=c" is option "a" with value "b=c". Whether the option
      // exists and takes the value is decided later by set_option().
      const auto equals = v->find('=');
      ok = equals != std::string_view::npos;
      if (ok) s.options.emplace_back(v->substr(0, equals), v->substr(equals + 1));
    } else
      ok = false;
    if (!ok) return std::nullopt;
  }
  return s;
}

int fail(std::string_view what, const std::string& why) {
  std::cerr << "peers: " << what << ": " << why << '\n';
  return 1;
}

// `peers ctl SOCKET VERB [ARGUMENTS...]`: prints the reply line; fails when it is not "ok".
int control_main(int argc, char** argv) {
  // The program name, "ctl", the socket and at least a verb make four arguments.
  if (argc < 4) {
    std::cerr << kUsage;
    return 2;
  }
  std::string line;
  // Rebuilds the control line with single spaces: the arguments "goto" and "40" become "goto 40".
  for (int i = 3; i < argc; ++i) line += (i > 3 ? " " : "") + std::string(argv[i]);
  const auto reply = control_request(argv[2], line, std::chrono::seconds(60));
  if (!reply) return fail("control", reply.error());
  // Printed before it is judged, so the caller also sees the error text of a refused verb; the
  // exit code then tells the two apart. A reply that is not a JSON object counts as a failure.
  std::cout << *reply << std::endl;
  const auto parsed = nlohmann::json::parse(*reply, nullptr, false);
  return parsed.is_object() && parsed.value("ok", false) ? 0 : 1;
}

}  // namespace

// Exit codes: 0 after a signal, 2 for a wrong command line, 1 when a part cannot start or the
// script fails.
int main(int argc, char** argv) {
  // Comes before parse_args(), which knows no "ctl" and would refuse it.
  if (argc > 1 && std::string_view(argv[1]) == "ctl") return control_main(argc, argv);
  const auto settings = parse_args(argc, argv);
  if (!settings) {
    std::cerr << kUsage;
    return 2;
  }
  // Leaves before any folder, certificate or port is touched.
  if (settings->accounts) {
    for (const auto& account : searchable_accounts()) {
      std::cout << nlohmann::json{{"game_name", account.game_name},
                                  {"tag_line", account.tag_line},
                                  {"region", account.region},
                                  {"profile", account.profile}}
                       .dump()
                << '\n';
    }
    return 0;
  }
  // The servers' threads inherit this mask, so only the wait below sees the signals.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Has to come before the first start(): a thread created earlier would keep SIGINT and SIGTERM
  // unblocked, and the default action would end the process without the orderly stop below.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  auto ca = TestCa::create(settings->out);
  if (!ca) return fail("test CA", ca.error());

  GameClientSim client(*ca, {.port = settings->game_client_port, .lockfile_folder = settings->out});
  LiveGameSim live(*ca, {.port = settings->live_port});
  BackendSim backend(*ca,
                     {.port = settings->backend_port,
                      .analysis_latency = std::chrono::milliseconds(settings->analysis_latency_ms),
                      .season_games = settings->season_games});
  EmblemHostSim emblems(*ca, {.port = settings->emblem_port});
  // Delays the client's summoner route only; with 0 the simulator keeps its own setting.
  if (settings->lookup_latency_ms > 0) {
    client.set_latency(GameClientSim::kSummonerRoute,
                       std::chrono::milliseconds(settings->lookup_latency_ms));
  }
  if (auto r = client.start(); !r) return fail("game client", r.error());
  if (auto r = backend.start(); !r) return fail("analytics backend", r.error());
  if (auto r = emblems.start(); !r) return fail("emblem host", r.error());
  // The live game listens only while a game runs; starting it once fixes its port.
  if (auto r = live.start(); !r) return fail("live game", r.error());
  // port() is read after this stop, when the report is built, and still gives the port fixed by
  // the start.
  live.stop();

  const nlohmann::json ports = {
      {"ca_pem", ca->cert_path().string()},     {"lockfile", client.lockfile_path().string()},
      {"game_client_port", client.port()},      {"live_game_port", live.port()},
      {"backend_port", backend.port()},         {"emblem_port", emblems.port()},
      {"backend_base_url", backend.base_url()}, {"live_game_base_url", live.base_url()},
      {"emblem_base_url", emblems.base_url()},
  };

  // The script, the control and the channel each refer to objects declared above them, so this
  // order of declaration also makes them go away first.
  ScriptedMatch script(
      client, live, {.game_speed = settings->game_speed, .hide_enemies = settings->hide_enemies});
  PeersControl control({client, live, backend, emblems, script}, settings->hold_at);
  // Applied in command-line order before the first tick and before the report is printed, so
  // whoever waits for the report finds the options in force.
  for (const auto& [key, value] : settings->options) {
    if (auto set = control.set_option(key, value); !set) return fail("--set", set.error());
  }
  if (!settings->request_log.empty()) {
    if (auto opened = control.log_to(settings->request_log); !opened) {
      return fail("--request-log", opened.error());
    }
  }
  std::unique_ptr<ControlChannel> channel;
  if (!settings->control.empty()) {
    auto opened = ControlChannel::open(settings->control, [&control](std::string_view line) {
      // Compact output keeps the reply on one line. Logged requests can contain bytes that are not
      // valid UTF-8; the replace handler substitutes them, where the default would throw.
      return control.handle(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    });
    if (!opened) return fail("control", opened.error());
    channel = std::move(*opened);
  }
  nlohmann::json report = ports;
  if (channel) report["control"] = settings->control.string();
  // std::endl flushes, so a parent process reading a pipe gets the line at once. It is printed
  // only after the setup has succeeded, which makes it usable as a ready signal.
  std::cout << report.dump() << std::endl;

  const timespec tick{0, 100'000'000};
  for (;;) {
    if (auto r = control.tick(); !r) return fail("script", r.error());
    // Serves as both the loop's pause and its stop check: it returns a blocked signal as soon as
    // one is pending, or -1 after 100 ms, and then the loop ticks again. A script step can thus be
    // applied about a tenth of a second late.
    const int signal = sigtimedwait(&stop_signals, nullptr, &tick);
    if (signal == SIGINT || signal == SIGTERM) break;
  }
  // The channel closes first, so no control verb moves the simulators while they are being
  // stopped.
  channel.reset();
  live.stop();
  emblems.stop();
  backend.stop();
  client.stop();
  return 0;
}
