#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "peers/fault.hpp"
#include "peers/meters.hpp"
#include "peers/request_log.hpp"
#include "peers/test_ca.hpp"

namespace qm::peers {

class HttpsServer;

// The static-asset host that serves the ten ranked-emblem images, at the path the game
// client's own images live under. The images are small PNGs made at run time.
class EmblemHostSim {
 public:
  static constexpr std::string_view kBasePath =
      "/14.10/plugins/rcp-fe-lol-static-assets/global/default/images/ranked-emblem/";
  // Lower case, in download order.
  static constexpr std::string_view kTiers[] = {"iron",        "bronze",    "silver",  "gold",
                                                "platinum",    "emerald",   "diamond", "master",
                                                "grandmaster", "challenger"};

  struct Options {
    std::uint16_t port = 0;
    std::optional<LeafCert> leaf;  // a loopback leaf of the CA when absent
  };

  EmblemHostSim(const TestCa& ca, Options options);
  explicit EmblemHostSim(const TestCa& ca);
  ~EmblemHostSim();

  std::expected<void, std::string> start();
  void stop();
  std::uint16_t port() const;
  // "https://127.0.0.1:{port}" and kBasePath without its final slash.
  std::string base_url() const;
  // The route of one tier's image, such as kBasePath + "emblem-gold.png".
  static std::string path_for(std::string_view tier);
  // The exact bytes served for a tier (lower case).
  static std::string png(std::string_view tier);

  FaultScript& faults();  // keyed by path_for(tier), or "*"
  Meters& meters();
  RequestLog& requests();

 private:
  TestCa ca_;
  Options options_;
  std::unique_ptr<HttpsServer> server_;
};

}  // namespace qm::peers
