// One champion select, five against five, with the game client answering each summoner lookup
// after L and the backend each analysis after A. Every lookup runs at once (five permits per
// team) and the analyses in ceil(10 / 4) rounds, so a call cannot beat L + 3 A; it prints how
// close it comes, and the concurrency the peers saw.
#include "champ_select/champ_select_command.hpp"
#include "command_harness.hpp"
#include "peers/backend_sim.hpp"
#include "peers/game_client_sim.hpp"
#include "peers/gen/champ_select_script.hpp"
#include "peers/held_requests.hpp"
#include "peers/lockfile_locator.hpp"
#include "peers/roster.hpp"
#include "peers/test_ca.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <vector>

namespace {

using namespace qm;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// These two latencies set the floor the run is judged against: 80 + 3 * 250 = 830 ms for a call
// that loses no time of its own.
constexpr auto kLookupLatency = 80ms;
constexpr auto kAnalysisLatency = 250ms;
constexpr int kCalls = 30;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> values, double p) {
  std::ranges::sort(values);
  const auto rank = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[rank];
}

// Sets up the peers, warms up, measures kCalls calls one after another and prints the figures. The
// result is the exit code; each failure return uses the comma operator to print its message and
// then yield 1.
int run() {
  testing_support::TempDir dir;
  auto ca = peers::TestCa::create(dir.path() / "ca");
  if (!ca) return std::fprintf(stderr, "CA: %s\n", ca.error().c_str()), 1;

  peers::GameClientSim client(*ca, {.lockfile_folder = dir.path() / "client"});
  peers::BackendSim backend(*ca, {.analysis_latency = kAnalysisLatency});
  if (auto started = client.start(); !started)
    return std::fprintf(stderr, "%s\n", started.error().c_str()), 1;
  if (auto started = backend.start(); !started)
    return std::fprintf(stderr, "%s\n", started.error().c_str()), 1;
  client.set_phase("ChampSelect");
  client.set_session(
      peers::gen::champ_select_session_json(peers::gen::champ_select_moments().back(), false, 1));
  client.set_latency(peers::GameClientSim::kSummonerRoute, kLookupLatency);

  testing_support::CommandHarness harness(0);  // one worker per core, as the program runs
  // Keeps the program's log lines off the output while measuring; they are printed only when a
  // call shows an unexpected number of requests.
  testing_support::LogCapture quiet;
  app::Endpoints endpoints;
  // Both simulators are built from the one test CA, so its certificate is handed over for the
  // backend and for the game client alike.
  endpoints.backend_base_url = backend.base_url();
  endpoints.backend_extra_ca_pem = ca->cert_pem();
  endpoints.game_client_root_pem = ca->cert_pem();
  champ_select::add_champ_select_commands(
      harness.table(), {.finder = std::make_shared<lcu::GameClientFinder>(
                            std::make_shared<peers::LockfileLocator>(client.lockfile_path())),
                        .local_client = std::make_shared<lcu::LocalClient>(
                            harness.runtime().executor(), endpoints.game_client_root_pem),
                        .endpoints = std::make_shared<const app::Endpoints>(endpoints)});

  // Counts a call as good only if a reply arrived, it holds a value and that value is not the JSON
  // text null. An empty answer would otherwise be timed as a very fast call.
  auto call = [&] {
    auto reply = harness.call("get_champ_select", R"({"region":"la1"})");
    return reply && reply->has_value() && reply->value() != "null";
  };
  // The warm-up is left out of the figures. The meters are reset after it, so the handshakes
  // divided by kCalls at the end belong to the measured calls alone.
  if (!call()) return std::fprintf(stderr, "the warm-up call failed\n"), 1;
  client.meters().reset();
  backend.meters().reset();

  // Where a call spends its time beyond the peers' latencies, from when the peers saw each
  // request: before the first lookup, between the last lookup's answer and the first analysis,
  // between analysis rounds (a permit handed on: new client, connection, handshake), and after
  // the last analysis's answer.
  std::vector<double> walls, before_lookups, lookup_spread, to_analyses, between_rounds,
      round_spread, after_last;
  int peak_lookups = 0;
  int peak_analyses = 0;
  for (int i = 0; i < kCalls; ++i) {
    // The request logs are emptied before the clock starts, so what they hold after the call
    // belongs to this call only.
    client.requests().clear();
    backend.clear_requests();
    const auto start = Clock::now();
    if (!call()) return std::fprintf(stderr, "call %d failed\n", i), 1;
    const auto end = Clock::now();
    walls.push_back(ms(end - start));

    std::vector<Clock::time_point> lookups, my_lookups, their_lookups, analyses;
    for (const auto& r : client.requests().all()) {
      if (r.route != peers::GameClientSim::kSummonerRoute) continue;
      lookups.push_back(r.received_at);
      // The route's wildcard is text, so the roster's numeric id is turned into a string for the
      // comparison. A lookup that matches nobody on the player's own team counts for the other
      // team.
      const bool mine = std::ranges::any_of(peers::roster(), [&](const peers::RosterPlayer& p) {
        return p.my_team && std::to_string(p.summoner_id) == r.wildcard;
      });
      (mine ? my_lookups : their_lookups).push_back(r.received_at);
    }
    for (const auto& r : backend.requests_to(peers::BackendSim::kAnalysisPath)) {
      analyses.push_back(r.received_at);
    }
    // Ten of each are required before the code below reads fixed positions such as analyses[8]. A
    // call with fewer or more requests would also not be the workload the bound describes.
    if (lookups.size() != 10 || analyses.size() != 10) {
      for (const auto& line : quiet.lines()) std::fprintf(stderr, "%s\n", line.c_str());
      return std::fprintf(stderr, "call %d: %zu lookups, %zu analyses\n", i, lookups.size(),
                          analyses.size()),
             1;
    }
    // The logs are put in order of arrival, because front(), back() and the round positions below
    // stand for first, last and nth request.
    std::ranges::sort(lookups);
    std::ranges::sort(analyses);
    // Teams are counted apart, since each has its own five permits; one peak over both could reach
    // ten and say nothing about either limit.
    peak_lookups = std::max({peak_lookups, peers::peak_held(my_lookups, kLookupLatency),
                             peers::peak_held(their_lookups, kLookupLatency)});
    peak_analyses = std::max(peak_analyses, peers::peak_held(analyses, kAnalysisLatency));
    before_lookups.push_back(ms(lookups.front() - start));
    lookup_spread.push_back(ms(lookups.back() - lookups.front()));
    // With four analyses at a time, sorted positions 0 to 3 form the first round, 4 to 7 the
    // second, and 8 and 9 the last.
    round_spread.push_back(ms(analyses[3] - analyses[0]));
    // The peers log arrivals, so an answer's time is taken as arrival plus the configured latency.
    to_analyses.push_back(ms(analyses.front() - (lookups.back() + kLookupLatency)));
    // If the first analysis arrives at 90 ms, its answer is due at 340 ms; a fifth arrival at 346
    // ms then gives a gap of 6 ms. Each call adds two such gaps, so this vector ends with 60
    // entries against 30 in the others.
    between_rounds.push_back(ms(analyses[4] - (analyses[0] + kAnalysisLatency)));
    between_rounds.push_back(ms(analyses[8] - (analyses[4] + kAnalysisLatency)));
    after_last.push_back(ms(end - (analyses.back() + kAnalysisLatency)));
  }

  const double bound = ms(kLookupLatency) + 3 * ms(kAnalysisLatency);
  const double p50 = percentile(walls, 0.50);
  std::printf("champion select, 5 v 5, L = %.0f ms, A = %.0f ms, %d calls\n", ms(kLookupLatency),
              ms(kAnalysisLatency), kCalls);
  std::printf("  bound L + ceil(10/4) A  %8.1f ms\n", bound);
  std::printf("  p50                     %8.1f ms  (%+.1f %% of the bound)\n", p50,
              100.0 * (p50 - bound) / bound);
  std::printf("  p95                     %8.1f ms\n", percentile(walls, 0.95));
  std::printf("  min / max               %8.1f / %.1f ms\n", *std::ranges::min_element(walls),
              *std::ranges::max_element(walls));
  std::printf(
      "  beyond the latencies (p50): %.1f ms before the lookups, %.1f ms from the first\n"
      "    to the last lookup, %.1f ms to the first analysis, %.1f ms from the first to\n"
      "    the fourth, %.1f ms between analysis rounds, %.1f ms after the last answer\n",
      percentile(before_lookups, 0.5), percentile(lookup_spread, 0.5), percentile(to_analyses, 0.5),
      percentile(round_spread, 0.5), percentile(between_rounds, 0.5), percentile(after_last, 0.5));
  std::printf("  peak in flight, from arrivals: %d lookups per team, %d analyses\n", peak_lookups,
              peak_analyses);
  std::printf("  new connections per call: %.1f to the game client, %.1f to the backend\n",
              static_cast<double>(client.meters().handshakes_accepted()) / kCalls,
              static_cast<double>(backend.meters().handshakes_accepted()) / kCalls);
  std::printf("  peak in flight, peers' meters: %d + %d lookups, %d analyses\n",
              client.meters().peak_in_flight(peers::GameClientSim::kLookupMyTeam),
              client.meters().peak_in_flight(peers::GameClientSim::kLookupTheirTeam),
              backend.meters().peak_in_flight(peers::BackendSim::kAnalysisPath));
  // With a bound of 830 ms the goal is met up to 871.5 ms. A miss changes only the printed word,
  // not the exit code.
  std::printf("  goal (p50 within 5 %%)   %s\n", p50 <= bound * 1.05 ? "met" : "missed");
  return 0;
}

}  // namespace

int main() {
  return run();
}
