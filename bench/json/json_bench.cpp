// Our typed reader and writer against nlohmann::json doing the same work on the same bytes:
// parse plus copying into the records, and writing the in-game view. After the usual table it
// prints, per pair, the time per document, the throughput and how many times faster ours is.
//
//   json_bench [--benchmark_filter=...] [--benchmark_repetitions=N]

#include "fixtures.hpp"
#include "nlohmann_records.hpp"

#include "models/in_game_view.hpp"
#include "models/live_game_records.hpp"
#include "models/player_analysis.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace qm;

// Holds what the benchmarks read. The texts are built on construction, while view and the two byte
// counts stay empty or zero until prepare() fills them.
struct Fixtures {
  std::string document = bench::make_all_game_data_document();
  std::vector<std::string> analyses = bench::make_player_analysis_bodies();
  models::InGameData view;
  std::size_t analyses_bytes = 0;
  std::size_t view_bytes = 0;
};

// Built on first use and shared by prepare(), the benchmarks and the comparison table, so both
// sides of a pair read the same bytes.
Fixtures& fixtures() {
  static Fixtures f;
  return f;
}

// Ends the process with code 1, so a mismatch stops the run before any timing is printed. As it
// does not return, callers may go on to use the value they have just checked.
[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "json_bench: %s\n", what.c_str());
  std::exit(1);
}

// Both sides must do the same work: same records out of the same bytes, same view written.
void prepare() {
  Fixtures& f = fixtures();
  auto ours = models::parse_raw_all_game_data_body(f.document);
  if (!ours) die("fixture does not read: " + ours.error());
  if (!(*ours == bench::nlohmann_read_all_game_data(f.document))) {
    die("the two readers disagree on the all-game-data document");
  }
  for (const auto& body : f.analyses) {
    auto a = models::parse_player_analysis_body(body);
    if (!a) die("analysis fixture does not read: " + a.error());
    if (!(*a == bench::nlohmann_read_player_analysis(body))) {
      die("the two readers disagree on an analysis");
    }
    // Adds to the stored count, so prepare() is to run once; a second run would double the bytes
    // and the throughput worked out from them.
    f.analyses_bytes += body.size();
  }
  f.view = bench::make_in_game_view(*ours);
  const std::string written = models::write_in_game_data_json(f.view);
  // The texts are parsed before comparing, so spacing and the order of members may differ while
  // the content must agree.
  if (nlohmann::json::parse(written) !=
      nlohmann::json::parse(bench::nlohmann_write_in_game_view(f.view))) {
    die("the two writers disagree on the in-game view");
  }
  f.view_bytes = written.size();
}

// The result lives inside the loop, so freeing it is timed along with the parse. DoNotOptimize
// keeps the compiler from dropping work whose result is unused.
void all_game_data_qm(benchmark::State& state) {
  const std::string& doc = fixtures().document;
  for (auto _ : state) {
    auto r = models::parse_raw_all_game_data_body(doc);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(doc.size()));
  state.SetItemsProcessed(state.iterations());
}

void all_game_data_nlohmann(benchmark::State& state) {
  const std::string& doc = fixtures().document;
  for (auto _ : state) {
    auto r = bench::nlohmann_read_all_game_data(doc);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(doc.size()));
  state.SetItemsProcessed(state.iterations());
}

// One iteration parses all ten bodies, so the byte and item counts are multiplied by the whole
// set. The comparison table later divides the time by ten to get a figure per document.
void player_analyses_qm(benchmark::State& state) {
  const Fixtures& f = fixtures();
  for (auto _ : state) {
    for (const auto& body : f.analyses) {
      auto r = models::parse_player_analysis_body(body);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.analyses_bytes));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.analyses.size()));
}

void player_analyses_nlohmann(benchmark::State& state) {
  const Fixtures& f = fixtures();
  for (auto _ : state) {
    for (const auto& body : f.analyses) {
      auto r = bench::nlohmann_read_player_analysis(body);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.analyses_bytes));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.analyses.size()));
}

void in_game_view_qm(benchmark::State& state) {
  const Fixtures& f = fixtures();
  for (auto _ : state) {
    auto text = models::write_in_game_data_json(f.view);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.view_bytes));
  state.SetItemsProcessed(state.iterations());
}

// Uses the byte count of our writer's text, as its counterpart does, so the two throughputs differ
// only by time even if the texts differ in length.
void in_game_view_nlohmann(benchmark::State& state) {
  const Fixtures& f = fixtures();
  for (auto _ : state) {
    auto text = bench::nlohmann_write_in_game_view(f.view);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.view_bytes));
  state.SetItemsProcessed(state.iterations());
}

// Describes one row of the comparison. name is the part of the registered benchmark names before
// the slash. bytes is a function because the table is initialized before prepare() has set the
// sizes; it is called only when the row is printed.
struct Pair {
  const char* name;
  const char* what;
  std::size_t (*bytes)();
  std::size_t documents;
};

const Pair kPairs[] = {
    {"read_all_game_data", "all-game-data document", [] { return fixtures().document.size(); }, 1},
    {"read_player_analyses", "10 analysis replies", [] { return fixtures().analyses_bytes; }, 10},
    {"write_in_game_view", "in-game view", [] { return fixtures().view_bytes; }, 1},
};

// The console table, then the comparison of each pair from the median CPU time of its runs
// (CPU time, not wall time, so other work on the machine disturbs the figures less).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Prints the usual table and keeps the CPU times by benchmark name for Finalize(). Runs that
  // ended in an error are left out, so they cannot pull a median.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const double ns = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(run.time_unit) /
                        benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond);
      // With repetitions the median aggregate stands for the pair; without, the single run.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[run.run_name.function_name] = ns;
      } else if (run.run_type == Run::RT_Iteration) {
        times_[run.run_name.function_name].push_back(ns);
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-22s %-24s %14s %10s %14s %10s %7s\n", "comparison", "per iteration",
                "ours ns/doc", "ours MB/s", "nlohmann ns/doc", "MB/s", "ratio");
    for (const Pair& p : kPairs) {
      const double ours = median(std::string(p.name) + "/qm");
      const double theirs = median(std::string(p.name) + "/nlohmann");
      // A median of zero means nothing was recorded, for example when a filter left out one side
      // of the pair. The row is skipped, which also avoids dividing by zero.
      if (ours <= 0 || theirs <= 0) continue;
      const double bytes = static_cast<double>(p.bytes());
      const double docs = static_cast<double>(p.documents);
      // Bytes per nanosecond times 1000 is megabytes per second: 100000 bytes in 50000 ns give
      // 2000 MB/s. Ten replies read in 30000 ns give 3000 ns per document. The ratio is their time
      // over ours, so above 1 ours is faster.
      std::printf("%-22s %-24s %14.0f %10.1f %14.0f %10.1f %6.1fx\n", p.name, p.what, ours / docs,
                  bytes / ours * 1e3, theirs / docs, bytes / theirs * 1e3, theirs / ours);
    }
    std::fflush(stdout);
  }

 private:
  // Prefers the library's own median and otherwise takes the middle of the single runs, or the
  // upper of the two middle ones when their number is even. It works on a copy, since nth_element
  // reorders its input. An unknown name gives 0.
  double median(const std::string& name) {
    if (const auto m = medians_.find(name); m != medians_.end()) return m->second;
    const auto it = times_.find(name);
    if (it == times_.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  }

  std::map<std::string, double> medians_;
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // The library takes its own flags out of argv first, so whatever is left is unknown and ends the
  // program with code 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Must come before the summary line and the benchmarks, which all rely on the view and the byte
  // counts it fills.
  prepare();
  const Fixtures& f = fixtures();
  std::printf(
      "all-game-data document: %zu bytes, %zu players, %zu events; analyses: %zu bodies, "
      "%zu bytes; in-game view: %zu bytes\n",
      f.document.size(), f.view.players.size(), f.view.events.size(), f.analyses.size(),
      f.analyses_bytes, f.view_bytes);
  // The names must be a name from kPairs followed by /qm or /nlohmann, because Finalize() looks
  // the times up by exactly that text. A mismatch would silently drop the row.
  benchmark::RegisterBenchmark("read_all_game_data/qm", all_game_data_qm);
  benchmark::RegisterBenchmark("read_all_game_data/nlohmann", all_game_data_nlohmann);
  benchmark::RegisterBenchmark("read_player_analyses/qm", player_analyses_qm);
  benchmark::RegisterBenchmark("read_player_analyses/nlohmann", player_analyses_nlohmann);
  benchmark::RegisterBenchmark("write_in_game_view/qm", in_game_view_qm);
  benchmark::RegisterBenchmark("write_in_game_view/nlohmann", in_game_view_nlohmann);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
