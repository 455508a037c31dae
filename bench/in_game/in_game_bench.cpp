// get_in_game_data against the simulated live game on loopback: latency percentiles and CPU time
// per call, and how many TLS handshakes the polling costs. Prints figures; asserts nothing.
//
//   in_game_bench [calls]
#include "commands/analytics_commands.hpp"
#include "in_game/in_game_command.hpp"

#include "command_harness.hpp"
#include "peers/backend_sim.hpp"
#include "peers/live_game_sim.hpp"
#include "peers/test_ca.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Adds user and system time of the whole process, all threads included. The simulators run in this
// process, so their work is part of the figure. The microsecond fields are summed and divided by
// 1e6 to give fractions of a second.
double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Rounds the rank down: with 500 values p = 0.99 gives 494.01, so index 494, and p = 1.0 gives the
// last index, which is how the maximum is printed. v must not be empty.
double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::atoi(argv[1]) : 500;
  qm::testing_support::TempDir dir;
  auto ca = qm::peers::TestCa::create(dir.path() / "ca");
  if (!ca) return std::fprintf(stderr, "%s\n", ca.error().c_str()), 1;
  qm::peers::LiveGameSim game(*ca);
  qm::peers::BackendSim backend(*ca);
  if (!game.start() || !backend.start()) return 1;
  game.set_game_time(1500.0);

  qm::testing_support::CommandHarness harness(4);
  qm::app::Endpoints endpoints;
  endpoints.live_game_base_url = game.base_url();
  endpoints.game_client_root_pem = ca->cert_pem();
  endpoints.backend_base_url = backend.base_url();
  endpoints.backend_extra_ca_pem = ca->cert_pem();
  // Every call is measured as a fetch of its own, not as one answer shared within a poll period.
  qm::in_game::LiveGameRetry retry;
  retry.share_period = std::chrono::milliseconds(0);
  qm::in_game::add_in_game_commands(harness.table(), harness.runtime().executor(), endpoints,
                                    retry);
  qm::commands::add_analytics_commands(harness.table(), harness.runtime().executor(), endpoints);

  // Checks that the game can be read before anything is timed. This call is outside the latency
  // and CPU figures, but its handshake is counted, hence calls + 1 in the output.
  auto first = harness.call("get_in_game_data", R"({"region":"la1"})");
  if (!first || !*first)
    return std::fprintf(stderr, "no game: %s\n", first ? first->error().c_str() : "?"), 1;
  const std::size_t bytes = game.document().dump().size();

  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(calls));
  // Sampled right around the loop, so setup and the first call do not weigh on the CPU time per
  // call.
  const double cpu0 = cpu_seconds();
  for (int i = 0; i < calls; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    auto r = harness.call("get_in_game_data", R"({"region":"la1"})");
    const auto t1 = std::chrono::steady_clock::now();
    // One failed call ends the run, because the time of an error would distort the percentiles.
    if (!r || !*r) return 1;
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  const double cpu = cpu_seconds() - cpu0;

  // The counter is cumulative, so the difference isolates the handshakes of the 20 mastery calls.
  // Their replies are not looked at.
  const std::size_t handshakes_before = backend.meters().handshakes_accepted();
  for (int i = 0; i < 20; ++i)
    harness.call("get_champion_mastery", R"({"region":"la1","puuid":"p"})");
  const std::size_t backend_handshakes = backend.meters().handshakes_accepted() - handshakes_before;

  std::printf("get_in_game_data, %d calls, document %zu bytes (10 players)\n", calls, bytes);
  std::printf("  latency p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", percentile(ms, 0.5),
              percentile(ms, 0.99), percentile(ms, 1.0));
  std::printf("  CPU per call (client and simulator in one process) %.3f ms\n",
              cpu * 1000.0 / calls);
  std::printf("  TLS handshakes at the live game for %d calls: %zu\n", calls + 1,
              game.meters().handshakes_accepted());
  std::printf("analytics backend: 20 calls, %zu TLS handshakes (one per call, never reused)\n",
              backend_handshakes);
  // std::_Exit runs no destructors and does not flush stdio, so the harness and simulators are not
  // torn down and the figures must be flushed by hand first.
  std::fflush(stdout);
  std::_Exit(0);
}
