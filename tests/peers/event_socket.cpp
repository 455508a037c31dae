/*
 * Keeps the server side of WebSocket connections and lets other threads send to them, break them
 * and read what they received. run() owns one connection from handshake to end: it reads frames
 * and records them, while a write_loop() beside it sends what is queued. Public calls such as
 * publish() take a snapshot of the open connections and post an action to each one's executor,
 * where the queue, topics and flags are touched. The mutex guards what the hub shares between
 * threads: the connection list, the records and the shut-down flag.
 */
#include "peers/event_socket.hpp"

#include <algorithm>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

namespace qm::peers {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
// Makes errors come back as values of the awaited tuple instead of exceptions.
constexpr auto tuple_awaitable = asio::as_tuple(asio::use_awaitable);

struct TextOut {
  std::string text;
};
struct PingOut {
  std::string payload;
};
struct CloseOut {};
using Outgoing = std::variant<TextOut, PingOut, CloseOut>;

}  // namespace

// One socket with its outgoing queue. ws must stay declared before wake, which takes its executor
// from it. While silent is set the writer takes nothing from the queue and run() holds the socket
// open; done tells both to finish.
struct EventSocketHub::Connection {
  explicit Connection(TlsStream stream) : ws(std::move(stream)), wake(ws.get_executor()) {}

  websocket::stream<TlsStream> ws;
  asio::steady_timer wake;  // the writer sleeps on it until there is something to send
  std::deque<Outgoing> queue;
  std::set<std::string> topics;  // touched on the connection's strand only
  bool silent = false;
  bool done = false;

  // Call it on the connection's executor. If the writer is asleep the cancel wakes it; if it is in
  // the middle of a write the cancel does nothing, and the writer finds the item when it looks at
  // the queue again.
  void enqueue(Outgoing item) {
    queue.push_back(std::move(item));
    wake.cancel();
  }
};

namespace {

// The one place that sends queued items, so that one write is under way at a time, as a websocket
// stream requires. The shared_ptr is taken by value and keeps the connection alive until the loop
// ends.
asio::awaitable<void> write_loop(std::shared_ptr<EventSocketHub::Connection> c) {
  for (;;) {
    while (!c->queue.empty() && !c->done && !c->silent) {
      // Moved out of the queue into the coroutine frame, so the text stays valid while the write
      // is pending and the queue may grow meanwhile.
      Outgoing item = std::move(c->queue.front());
      c->queue.pop_front();
      boost::system::error_code error;
      if (auto* text = std::get_if<TextOut>(&item)) {
        c->ws.text(true);
        std::tie(error, std::ignore) =
            co_await c->ws.async_write(asio::buffer(text->text), tuple_awaitable);
      } else if (auto* ping = std::get_if<PingOut>(&item)) {
        // A WebSocket control frame carries at most 125 bytes of payload, so longer ones are cut.
        const websocket::ping_data payload(ping->payload.substr(0, 125));
        std::tie(error) = co_await c->ws.async_ping(payload, tuple_awaitable);
      } else {
        std::tie(error) =
            co_await c->ws.async_close(websocket::close_code::normal, tuple_awaitable);
      }
      if (error) c->done = true;
    }
    if (c->done) co_return;
    // This deadline is never reached, so the wait ends by being cancelled; the loop then checks
    // the queue and done afresh.
    c->wake.expires_at(asio::steady_timer::time_point::max());
    co_await c->wake.async_wait(tuple_awaitable);
  }
}

}  // namespace

asio::awaitable<void> EventSocketHub::run(TlsStream& stream, const HttpRequest& upgrade,
                                          const Request&) {
  // The stream is moved out of the caller's reference, which must not be used for traffic
  // afterwards.
  auto connection = std::make_shared<Connection>(std::move(stream));
  auto& ws = connection->ws;
  const bool wants_wamp =
      upgrade[beast::http::field::sec_websocket_protocol].find("wamp") != beast::string_view::npos;
  // Set before the accept, since it shapes the handshake response. The subprotocol is named only
  // if the client offered it.
  ws.set_option(websocket::stream_base::decorator([wants_wamp](websocket::response_type& res) {
    res.set(beast::http::field::server, "qm-peers");
    if (wants_wamp) res.set(beast::http::field::sec_websocket_protocol, "wamp");
  }));
  auto [accept_error] = co_await ws.async_accept(upgrade, tuple_awaitable);
  if (accept_error) co_return;

  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    // Checked under the same lock that adds the entry, so a socket whose handshake ends after
    // shut_down() is dropped and never listed.
    if (shut_down_) co_return;
    id = next_id_++;
    connections_.emplace_back(id, connection);
  }
  changed_.notify_all();
  // A weak reference, so the callback does not keep the hub alive. It counts pings only if the hub
  // is owned by a shared_ptr; otherwise weak_from_this() is empty.
  std::weak_ptr<EventSocketHub> weak_hub = weak_from_this();
  ws.control_callback([weak_hub](websocket::frame_type kind, beast::string_view) {
    if (kind != websocket::frame_type::ping) return;
    if (auto hub = weak_hub.lock()) {
      std::lock_guard lock(hub->mutex_);
      ++hub->pings_;
    }
  });
  // Items queued since the connection was listed are still waiting and go out first.
  asio::co_spawn(ws.get_executor(), write_loop(connection), asio::detached);

  for (;;) {
    beast::flat_buffer buffer;
    auto [read_error, bytes] = co_await ws.async_read(buffer, tuple_awaitable);
    // Ends on a close, a reset, a broken connection, or the cancel in go_silent(); the silent flag
    // tells the last one apart.
    if (read_error) break;
    if (ws.got_text()) record_frame(beast::buffers_to_string(buffer.data()), *connection);
  }

  if (connection->silent) {
    // A silent socket stays open, sending nothing, until reset or the server stops.
    while (connection->silent && !connection->done) {
      connection->wake.expires_at(asio::steady_timer::time_point::max());
      co_await connection->wake.async_wait(tuple_awaitable);
    }
  }
  // Lets the writer finish too; without the wake it would sleep on and keep the connection alive.
  connection->done = true;
  connection->wake.cancel();
  {
    std::lock_guard lock(mutex_);
    std::erase_if(connections_, [id](const auto& entry) { return entry.first == id; });
  }
  changed_.notify_all();
}

// Stores every text frame, even one that is not JSON. Only a two-element array of a number and a
// string acts on topics: [5,"a"] adds "a" and [6,"a"] removes it.
void EventSocketHub::record_frame(const std::string& text, Connection& connection) {
  const auto message = nlohmann::json::parse(text, nullptr, false);
  std::lock_guard lock(mutex_);
  frames_.push_back(text);
  if (message.is_array() && message.size() == 2 && message[0].is_number_integer() &&
      message[1].is_string()) {
    const auto topic = message[1].get<std::string>();
    if (message[0] == 5) {
      connection.topics.insert(topic);
      // A log rather than a set: subscribing twice counts twice, and unsubscribing takes nothing
      // away.
      subscriptions_.push_back(topic);
      changed_.notify_all();
    } else if (message[0] == 6) {
      connection.topics.erase(topic);
    }
  }
}

// Copies the live connections under the lock and posts outside it. The action runs later on each
// connection's executor, so callers return before anything is sent. After shut_down() it does
// nothing.
void EventSocketHub::for_each(
    const std::function<void(const std::shared_ptr<Connection>&)>& action) {
  std::vector<std::shared_ptr<Connection>> alive;
  {
    std::lock_guard lock(mutex_);
    if (shut_down_) return;
    for (const auto& [id, weak] : connections_) {
      if (auto c = weak.lock()) alive.push_back(std::move(c));
    }
  }
  for (const auto& c : alive) {
    asio::post(c->ws.get_executor(), [c, action] { action(c); });
  }
}

void EventSocketHub::publish(const std::string& topic, const std::string& frame) {
  for_each([topic, frame](const std::shared_ptr<Connection>& c) {
    // Tested on the connection's executor when the action runs, so it sees the topics as they are
    // then.
    if (c->topics.contains(topic)) c->enqueue(TextOut{frame});
  });
}

void EventSocketHub::send_raw(const std::string& frame) {
  for_each([frame](const std::shared_ptr<Connection>& c) { c->enqueue(TextOut{frame}); });
}

void EventSocketHub::ping(const std::string& payload) {
  for_each([payload](const std::shared_ptr<Connection>& c) { c->enqueue(PingOut{payload}); });
}

void EventSocketHub::go_silent() {
  std::vector<std::shared_ptr<Connection>> alive;
  {
    std::lock_guard lock(mutex_);
    if (shut_down_) return;
    for (const auto& [id, weak] : connections_) {
      if (auto c = weak.lock()) alive.push_back(std::move(c));
    }
  }
  // Returns only once every socket has gone silent, so that a ping sent right after is never
  // answered. (Called from test threads, never from a socket's own executor.)
  std::vector<std::future<void>> silenced;
  for (const auto& c : alive) {
    auto done = std::make_shared<std::promise<void>>();
    silenced.push_back(done->get_future());
    asio::post(c->ws.get_executor(), [c, done] {
      // Set in the same handler as the cancel, so run() finds it true when its read fails and
      // keeps the socket open.
      c->silent = true;
      // Abandons the pending read so that nothing, not even a pong, goes out any more.
      beast::get_lowest_layer(c->ws).socket().cancel();
      c->wake.cancel();
      done->set_value();
    });
  }
  // The wait is bounded, so an executor that no longer runs cannot hang the caller for good.
  for (auto& f : silenced) f.wait_for(std::chrono::seconds(30));
}

void EventSocketHub::close() {
  // Joins the end of the queue, so frames queued earlier go out before the close.
  for_each([](const std::shared_ptr<Connection>& c) { c->enqueue(CloseOut{}); });
}

void EventSocketHub::reset() {
  for_each([](const std::shared_ptr<Connection>& c) {
    auto& socket = beast::get_lowest_layer(c->ws).socket();
    boost::system::error_code ignored;
    // Lingering for zero seconds makes close() drop the connection with a TCP reset instead of an
    // orderly end.
    socket.set_option(asio::socket_base::linger(true, 0), ignored);
    socket.close(ignored);
    // Frees a silent connection as well: the waiting loop in run() ends and the entry is removed.
    c->silent = false;
    c->done = true;
    c->wake.cancel();
  });
}

std::vector<std::string> EventSocketHub::subscriptions() const {
  std::lock_guard lock(mutex_);
  return subscriptions_;
}

std::vector<std::string> EventSocketHub::received_frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

std::size_t EventSocketHub::pings_received() const {
  std::lock_guard lock(mutex_);
  return pings_;
}

std::size_t EventSocketHub::open_sockets() const {
  std::lock_guard lock(mutex_);
  return connections_.size();
}

// Counts subscriptions since the last clear_records(), repeats included, and returns at once if
// there are already enough. False means the time ran out.
bool EventSocketHub::wait_for_subscriptions(std::size_t count,
                                            std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return subscriptions_.size() >= count; });
}

// Counts the sockets open now, so one that has ended no longer helps to reach count.
bool EventSocketHub::wait_for_sockets(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return connections_.size() >= count; });
}

// Clears the records only; connections keep their topics, and publish() still reaches them.
void EventSocketHub::clear_records() {
  std::lock_guard lock(mutex_);
  subscriptions_.clear();
  frames_.clear();
  pings_ = 0;
}

// Forgets the connections without closing them. A run() that ends later finds no entry to erase.
void EventSocketHub::shut_down() {
  std::lock_guard lock(mutex_);
  shut_down_ = true;
  connections_.clear();
}

// Admits new sockets again; those forgotten by shut_down() do not come back into the list.
void EventSocketHub::reopen() {
  std::lock_guard lock(mutex_);
  shut_down_ = false;
}

}  // namespace qm::peers
