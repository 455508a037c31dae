#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/websocket_upgrade.hpp"

namespace qm::peers {

// The game client's event socket: WAMP-style text frames over a WebSocket. It records the
// subscribe frames ([5, topic]) in arrival order, sends event frames ([8, topic, payload]) to
// the sockets subscribed to their topic, and can ping, go silent, close or reset its sockets.
// Control calls are safe from any thread.
class EventSocketHub : public UpgradeHook, public std::enable_shared_from_this<EventSocketHub> {
 public:
  boost::asio::awaitable<void> run(TlsStream& stream, const HttpRequest& upgrade,
                                   const Request& request) override;

  void publish(const std::string& topic, const std::string& frame);  // to subscribers only
  void send_raw(const std::string& frame);                           // to every socket
  void ping(const std::string& payload);
  void go_silent();  // stop reading and writing on the open sockets, keeping them open
  void close();      // send a Close frame on every socket
  void reset();      // reset every socket's connection

  std::vector<std::string> subscriptions() const;
  std::vector<std::string> received_frames() const;
  std::size_t pings_received() const;
  std::size_t open_sockets() const;
  bool wait_for_subscriptions(std::size_t count, std::chrono::milliseconds timeout) const;
  bool wait_for_sockets(std::size_t count, std::chrono::milliseconds timeout) const;
  void clear_records();
  // Drops every socket handle before the server goes away; reopen() before it starts again.
  void shut_down();
  void reopen();

  struct Connection;

 private:
  void record_frame(const std::string& text, Connection& connection);
  void for_each(const std::function<void(const std::shared_ptr<Connection>&)>& action);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool shut_down_ = false;
  std::uint64_t next_id_ = 0;
  std::vector<std::pair<std::uint64_t, std::weak_ptr<Connection>>> connections_;
  std::vector<std::string> subscriptions_;
  std::vector<std::string> frames_;
  std::size_t pings_ = 0;
};

}  // namespace qm::peers
