// How fast the simulated analytics backend answers a long season: the analytics answer of a
// 400-game season over HTTPS, the first time (the season is played then) and again (it is
// kept), and where the time goes. Prints the figures; the goal is under 200 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "peers/backend_sim.hpp"
#include "peers/gen/match_gen.hpp"
#include "peers/gen/season_json.hpp"
#include "peers/roster.hpp"
#include "peers/test_ca.hpp"
#include "peers/test_client.hpp"

namespace {

using namespace qm::peers;
using Clock = std::chrono::steady_clock;

constexpr int kGames = 400;
// Requests timed after the first one, for the median.
constexpr int kRepeats = 9;
// A fixed clock, used by the in-process part and the backend alike, so runs on different days ask
// about the same moment.
constexpr std::int64_t kNow = 1'797'454'800'000;  // 16 December 2026, 21:00 UTC

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy because it sorts. The list must not be empty; nine values give index 4, the true
// middle, while an even count would give the upper of the two middle ones.
double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

int run() {
  const auto folder = std::filesystem::temp_directory_path() / "qm-bench-peers-season";
  std::filesystem::create_directories(folder);
  auto ca = TestCa::create(folder);
  // The comma prints the message and then yields 1 as the exit code; the other failures below do
  // the same.
  if (!ca) return std::fprintf(stderr, "CA: %s\n", ca.error().c_str()), 1;

  // Where the time of a cold answer goes, without the network.
  {
    const auto& who = local_player();
    auto profile = gen::profile_for(who.game_name, who.tag_line);
    const auto start = Clock::now();
    const auto matches = gen::season_matches(profile, "LA1", kNow, kGames);
    const auto played = Clock::now();
    // Settling comes before the answer is built from the same profile. Its time, and that of
    // season_filter, counts as "build answer".
    gen::settle_record(profile, matches, kNow);
    const auto answer = gen::dashboard_json(profile, gen::season_filter(matches, 0, 4, kNow), true);
    const auto built = Clock::now();
    const auto text = answer.dump();
    const auto dumped = Clock::now();
    std::printf("in process: play %d games %.1f ms, build answer %.1f ms, write %.1f ms (%zu KB)\n",
                kGames, ms(played - start), ms(built - played), ms(dumped - built),
                text.size() / 1024);
  }

  BackendSim backend(*ca, {.now_ms = kNow, .season_games = kGames});
  // The port is asked for further down, so a backend that fails to start ends the run here.
  if (auto started = backend.start(); !started) {
    return std::fprintf(stderr, "%s\n", started.error().c_str()), 1;
  }
  const std::string who = "region=la1&puuid=" + local_player().puuid;
  struct Query {
    const char* what;
    std::string target;
  };
  const std::vector<Query> queries{
      {"whole season (split 4)", "/api/analytics?" + who + "&matchCount=-1&year=0&split=4"},
      {"running split (split 0)", "/api/analytics?" + who + "&matchCount=-1&year=0&split=0"},
  };
  for (const auto& q : queries) {
    std::vector<double> times;
    std::size_t bytes = 0;
    // Runs from 0 up to and including kRepeats: ten requests, the first one cold and nine repeats.
    for (int i = 0; i <= kRepeats; ++i) {
      const auto start = Clock::now();
      // The time covers the whole fetch as the client sees it, not just the backend's work. The
      // long timeout lets a slow answer be measured instead of reported as a failure.
      auto fetched = testing::fetch({.port = backend.port(),
                                     .target = q.target,
                                     .ca_pem = ca->cert_pem(),
                                     .timeout = std::chrono::seconds(120)});
      const auto took = ms(Clock::now() - start);
      // An error answer must not count as a time. The message gives the status when there was a
      // reply, and the transport's error when there was none.
      if (!fetched || fetched->status != 200) {
        return std::fprintf(
                   stderr, "%s: %s\n", q.what,
                   fetched ? std::to_string(fetched->status).c_str() : fetched.error().c_str()),
               1;
      }
      bytes = fetched->body.size();
      times.push_back(took);
    }
    // The first time is kept out of the median, since it would mix the cold answer with the
    // repeats.
    std::printf("analytics, %s: first %.1f ms, then median %.1f ms of %d (%zu KB)\n", q.what,
                times.front(), median({times.begin() + 1, times.end()}), kRepeats, bytes / 1024);
  }
  // The goal is printed for comparison and not enforced: a slower run still exits with 0.
  std::printf("goal: a 400-game season's analytics under 200 ms\n");
  return 0;
}

}  // namespace

int main() {
  return run();
}
