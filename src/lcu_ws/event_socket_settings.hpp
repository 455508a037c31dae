#pragma once

#include <chrono>
#include <string>

namespace qm::lcu_ws {

// One event-socket session's trust root and timing. The defaults are the product's values;
// tests shorten them.
struct EventSocketSettings {
  // The root the game client's certificate must chain to (PEM text).
  std::string game_client_root_pem;
  // A Ping goes out this long after "connected", and then again every interval.
  std::chrono::steady_clock::duration heartbeat_interval = std::chrono::seconds(15);
  // The session ends when the client has sent no frame at all (a Pong included) for this long,
  // so a client that hangs with its socket open cannot keep us "connected".
  std::chrono::steady_clock::duration inactivity_limit = std::chrono::seconds(40);
  // Bounds the TCP connect, the TLS handshake and the opening handshake each, and the closing
  // handshake after the client's Close frame: a silent peer cannot hold a session forever.
  std::chrono::steady_clock::duration handshake_deadline = std::chrono::seconds(10);
};

}  // namespace qm::lcu_ws
