#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "peers/fault.hpp"
#include "peers/meters.hpp"
#include "peers/request_log.hpp"
#include "peers/test_ca.hpp"

namespace qm::peers {

class HttpsServer;
class EventSocketHub;

// The game client: a lockfile ("LeagueClient:pid:port:password:https"), the local REST
// interface behind basic authentication (user "riot"), and the event socket (wss on the same
// port). It knows the roster's ten summoners and serves whatever phase and champion-select
// session the test (or ScriptedMatch) sets, pushing the matching event frames.
class GameClientSim {
 public:
  static constexpr std::string_view kPhasePath = "/lol-gameflow/v1/gameflow-phase";
  static constexpr std::string_view kSessionPath = "/lol-champ-select/v1/session";
  static constexpr std::string_view kSummonerRoute = "/lol-summoner/v1/summoners/*";
  static constexpr std::string_view kRunePagesPath = "/lol-perks/v1/pages";
  static constexpr std::string_view kRunePageRoute = "/lol-perks/v1/pages/*";
  static constexpr std::string_view kApiDescriptionPath = "/swagger/v2/api-docs";
  static constexpr std::string_view kPhaseTopic = "OnJsonApiEvent_lol-gameflow_v1_gameflow-phase";
  static constexpr std::string_view kSessionTopic = "OnJsonApiEvent_lol-champ-select_v1_session";
  // Meter kinds of the summoner lookups, by the team of the looked-up summoner.
  static constexpr std::string_view kLookupMyTeam = "summoner:my-team";
  static constexpr std::string_view kLookupTheirTeam = "summoner:their-team";

  struct Options {
    std::uint16_t port = 0;
    std::filesystem::path lockfile_folder;  // where "lockfile" is written; none when empty
    std::string password;                   // a random one when empty
    std::optional<LeafCert> leaf;
    int threads = 4;
  };

  GameClientSim(const TestCa& ca, Options options);
  ~GameClientSim();

  // Starts serving and writes the lockfile; stop() removes it, as the client does on exit.
  std::expected<void, std::string> start();
  void stop();
  std::uint16_t port() const;
  const std::string& password() const;
  std::filesystem::path lockfile_path() const;
  // The header value the client expects: "Basic " and base64 of "riot:" + password.
  std::string authorization() const;

  // Client state; each change pushes its event frame to subscribed sockets.
  void set_phase(std::string phase);
  std::string phase() const;
  void set_session(nlohmann::json session);  // "Create" the first time, then "Update"
  void end_session();                        // "Delete"; the session answers 404 afterwards
  void set_rune_pages(nlohmann::json pages);
  nlohmann::json rune_pages() const;

  // Event socket.
  void push_event(std::string_view topic, const nlohmann::json& payload);  // [8, topic, payload]
  void push_raw(const std::string& frame);
  void ping_sockets(const std::string& payload);
  void go_silent();
  void close_sockets();
  void reset_sockets();
  std::vector<std::string> subscriptions() const;  // topics of [5, topic], in arrival order
  std::vector<std::string> received_frames() const;
  std::size_t pings_received() const;
  std::size_t open_sockets() const;
  bool wait_for_sockets(std::size_t count, std::chrono::milliseconds timeout) const;
  bool wait_for_subscriptions(std::size_t count, std::chrono::milliseconds timeout) const;

  void set_latency(std::string_view route, std::chrono::milliseconds latency);
  FaultScript& faults();  // keyed by route (kSummonerRoute for the lookups), or "*"
  Meters& meters();
  RequestLog& requests();

 private:
  std::vector<std::string> lookup_kinds(std::string_view summoner_id) const;

  Options options_;
  std::string password_;
  std::shared_ptr<EventSocketHub> hub_;
  std::unique_ptr<HttpsServer> server_;
  mutable std::mutex state_mutex_;
  std::string phase_ = "None";
  std::optional<nlohmann::json> session_;
  nlohmann::json rune_pages_;
};

}  // namespace qm::peers
