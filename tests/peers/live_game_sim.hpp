#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "peers/fault.hpp"
#include "peers/meters.hpp"
#include "peers/request_log.hpp"
#include "peers/test_ca.hpp"

namespace qm::peers {

class HttpsServer;
namespace gen {
class LiveGameScript;
}

// The game's live-data interface: GET /liveclientdata/allgamedata, serving the roster's
// ten-player game as it stands at the current game time. The game is worked out from a seed
// (kills, deaths and respawns, objectives, purchases, an ace, the end) and the clock is the
// test's: frozen at a set time, or running at a chosen speed.
class LiveGameSim {
 public:
  enum class Mode {
    normal,      // players carry "riotId" as "Name#TAG"
    spectator,   // "activePlayer" holds only {"error": ...}
    old_client,  // no "riotId"; "summonerName" is the bare name
  };

  static constexpr std::string_view kPath = "/liveclientdata/allgamedata";
  static constexpr std::uint16_t kDefaultPort = 2999;

  struct Options {
    std::uint16_t port = 0;  // 0: ephemeral; the demo uses kDefaultPort
    std::optional<LeafCert> leaf;
    Mode mode = Mode::normal;
    double duration = 1800.0;  // game seconds until the GameEnd event
    std::uint64_t seed = 2999;
    bool order_wins = true;  // the "ORDER" side wins
    // The real interface sends "Stolen" as the text "True" or "False".
    bool stolen_as_text = true;
    bool user_on_chaos = false;  // the user's team on the red side
    bool baron_stolen = false;
    bool high_farm = false;  // laners reach the good-farm rate
    std::string game_mode = "CLASSIC";
    // The game has started but its data is not there yet (the loading screen): the interface
    // answers 404 "RESOURCE_NOT_FOUND".
    bool loading = false;
  };

  LiveGameSim(const TestCa& ca, Options options);
  explicit LiveGameSim(const TestCa& ca);
  ~LiveGameSim();

  std::expected<void, std::string> start();
  void stop();
  bool running() const;
  std::uint16_t port() const;
  std::string base_url() const;

  void set_mode(Mode mode);
  // Changes any option but the port and the leaf while serving; the game is worked out again
  // and the clock keeps its time.
  void reconfigure(const std::function<void(Options&)>& change);
  Options options() const;
  // Freezes the clock at `seconds` of game time.
  void set_game_time(double seconds);
  // Lets the clock run from its current time, `speed` game seconds per real second.
  void run_clock(double speed = 1.0);
  double game_time() const;
  double duration() const;

  // The document as it would be served now, or at a given game time.
  nlohmann::json document() const;
  nlohmann::json document_at(double seconds) const;

  FaultScript& faults();  // route kPath, or "*"
  Meters& meters();
  RequestLog& requests();

 private:
  std::shared_ptr<const gen::LiveGameScript> script() const;

  Options options_;  // guarded by clock_mutex_ once serving
  std::shared_ptr<const gen::LiveGameScript> script_;
  std::unique_ptr<HttpsServer> server_;
  mutable std::mutex clock_mutex_;
  double base_time_ = 0.0;
  double speed_ = 0.0;
  std::chrono::steady_clock::time_point base_instant_ = std::chrono::steady_clock::now();
};

}  // namespace qm::peers
