#pragma once

#include "app/app_handle.hpp"
#include "lcu/lcu_credentials.hpp"
#include "lcu_ws/event_socket_settings.hpp"

#include <boost/asio/awaitable.hpp>

#include <string>

namespace qm::lcu_ws {

// How a session ended: always with an error text, and whether it got as far as "connected".
struct SessionEnd {
  std::string error;
  bool connected = false;
};

// One session with the client's event socket at wss://127.0.0.1:<port>/: connects with the
// client's credentials, subscribes to the gameflow-phase and champion-select topics, emits
// "lcu:connection" "connected", then turns event messages into page events, pings every
// heartbeat interval and answers the client's pings, until the connection fails, the client
// closes it or goes quiet. Runs its own strand, so any executor may await it.
boost::asio::awaitable<SessionEnd> run_watched_session(app::AppHandle& app,
                                                       lcu::LcuCredentials credentials,
                                                       EventSocketSettings settings);

// The same session, answering only its error text.
boost::asio::awaitable<std::string> run_event_socket_session(app::AppHandle& app,
                                                             lcu::LcuCredentials credentials,
                                                             EventSocketSettings settings);

}  // namespace qm::lcu_ws
