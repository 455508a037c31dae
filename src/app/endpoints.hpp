#pragma once

#include <optional>
#include <string>

namespace qm::app {

// Every outside address and trust root the backend talks to. Release builds fill it from
// build-time settings; the demo profile and the tests pass the simulators' values.
struct Endpoints {
  // The analytics backend: "https://" and the host (and port), no trailing slash.
  std::string backend_base_url;
  // Extra authority trusted for the backend besides the system store (PEM text); empty in release.
  std::string backend_extra_ca_pem;
  // The root the game client's and the live game's certificates chain to (PEM text).
  std::string game_client_root_pem;
  // The live-game interface, "https://127.0.0.1:2999" unless a test injects another port.
  std::string live_game_base_url = "https://127.0.0.1:2999";
  // The static-asset host's base path for the ranked emblems, no trailing slash.
  std::string emblem_base_url;
};

}  // namespace qm::app
