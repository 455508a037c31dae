#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "peers/fault.hpp"
#include "peers/gen/analysis_json.hpp"
#include "peers/meters.hpp"
#include "peers/request.hpp"
#include "peers/test_ca.hpp"

namespace qm::peers {

class HttpsServer;
namespace detail {
struct BackendWorld;
}

// The analytics backend: the nine GET query paths and POST /api/champ-select. Answers are
// generated from seeds but consistent across paths: one account has the same puuid, the same
// match ids in its dashboard, analytics and history, and timelines and replays for exactly
// those ids. Every request is recorded with its path, raw query and body.
class BackendSim {
 public:
  static constexpr std::string_view kAnalysisPath = "/api/champ-select";
  static constexpr std::string_view kSummonerPath = "/api/summoner";
  static constexpr std::string_view kDashboardPath = "/api/dashboard";
  static constexpr std::string_view kAnalyticsPath = "/api/analytics";
  static constexpr std::string_view kHistoryPath = "/api/history";
  static constexpr std::string_view kMasteryPath = "/api/mastery";
  static constexpr std::string_view kTopPlayersPath = "/api/top-players";
  static constexpr std::string_view kBuildsPath = "/api/builds";
  static constexpr std::string_view kTimelinePath = "/api/timeline";
  static constexpr std::string_view kAnimationPath = "/api/timeline-animation";

  struct Options {
    std::uint16_t port = 0;
    std::optional<LeafCert> leaf;
    // Delay of every analysis answer (the champion-select benchmark uses 250 ms).
    std::chrono::milliseconds analysis_latency{0};
    // "Now" for match dates and season filters, in ms since 1970; 0 takes the clock.
    std::int64_t now_ms = 0;
    int season_games = 60;  // ranked matches each account has this season
    int threads = 4;
  };

  BackendSim(const TestCa& ca, Options options);
  explicit BackendSim(const TestCa& ca);
  ~BackendSim();

  std::expected<void, std::string> start();
  void stop();
  std::uint16_t port() const;
  std::string base_url() const;  // "https://127.0.0.1:{port}", no trailing slash

  // Delay of every answer on one path (or "*").
  void set_latency(std::string_view path, std::chrono::milliseconds latency);
  // What the next champion-select analyses add to the players' own stories (none at first).
  void set_analysis_extras(gen::AnalysisExtras extras);

  std::vector<Request> requests() const;
  std::vector<Request> requests_to(std::string_view path) const;
  void clear_requests();

  FaultScript& faults();  // keyed by path, or "*"
  Meters& meters();       // in-flight kinds are the paths

 private:
  std::shared_ptr<detail::BackendWorld> world_;
  std::unique_ptr<HttpsServer> server_;
};

}  // namespace qm::peers
