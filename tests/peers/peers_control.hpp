#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "peers/gen/analysis_json.hpp"
#include "peers/request.hpp"

namespace qm::peers {

class BackendSim;
class EmblemHostSim;
class GameClientSim;
class LiveGameSim;
class ScriptedMatch;

// Moves the running simulators: the scripted match's clock (run, hold, go to a point of the
// cycle), the live game's clock while held, the options of every simulator, and one request
// log across them. Every call is safe from any thread; the `peers` program calls tick() from
// its loop and handle() from its control channel. The verbs are in tests/peers/README.md.
class PeersControl {
 public:
  struct Peers {
    GameClientSim& client;
    LiveGameSim& live;
    BackendSim& backend;
    EmblemHostSim& emblems;
    ScriptedMatch& script;
  };

  // Held at `hold_at` seconds of the script when given, else running from 0.
  PeersControl(Peers peers, std::optional<double> hold_at);

  // Applies every script step due by the script clock's time; collects new requests.
  std::expected<void, std::string> tick();
  // One control line, e.g. "goto 40" or "set live-mode spectator": the reply object, with
  // "ok" true and the state, or "ok" false and "error".
  nlohmann::json handle(std::string_view line);
  // One option by name, as the verb "set" and the command line's --set take it.
  std::expected<void, std::string> set_option(std::string_view key, std::string_view value);
  // Also writes every request, as one JSON line each, to `path` (appending).
  std::expected<void, std::string> log_to(const std::filesystem::path& path);

 private:
  struct Logged {
    std::string sim;
    Request request;
  };

  double position_locked() const;
  std::expected<void, std::string> move_to_locked(double cycle_seconds);
  nlohmann::json status_locked() const;
  nlohmann::json log_locked(std::size_t from) const;
  void collect_locked(bool with_backend);
  nlohmann::json entry_json(std::size_t seq, const Logged& logged) const;

  Peers peers_;
  mutable std::mutex mutex_;
  bool held_;
  double base_position_;
  std::chrono::steady_clock::time_point base_instant_;
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  nlohmann::json options_;  // the switched options' current values, for "status"
  gen::AnalysisExtras analysis_extras_;
  // The request log: each simulator's requests as first seen, with how many were seen.
  std::vector<Logged> log_;
  std::size_t seen_client_ = 0, seen_live_ = 0, seen_backend_ = 0, seen_emblems_ = 0;
  int ticks_ = 0;
  std::ofstream log_file_;
};

}  // namespace qm::peers
