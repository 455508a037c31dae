#include "lcu_ws/event_socket_session.hpp"

#include "lcu_ws/basic_authorization.hpp"
#include "lcu_ws/client_event.hpp"
#include "lcu_ws/tls_context.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <expected>
#include <optional>
#include <variant>

namespace qm::lcu_ws {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Clock = std::chrono::steady_clock;
using EventSocket = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

constexpr auto kAsValues = asio::as_tuple(asio::use_awaitable);

constexpr std::array<std::string_view, 2> kSubscribeFrames = {
    R"([5,"OnJsonApiEvent_lol-gameflow_v1_gameflow-phase"])",
    R"([5,"OnJsonApiEvent_lol-champ-select_v1_session"])",
};

constexpr std::string_view kConnectFailedPrefix = "No se pudo conectar al WebSocket LCU: ";
constexpr std::string_view kHeartbeatFailedPrefix = "Fallo enviando heartbeat: ";
constexpr std::string_view kClosedByClientText = "WebSocket cerrado por el cliente de League";
constexpr std::string_view kStreamEndedText = "Stream WebSocket terminado";
constexpr std::string_view kInactiveText = "Conexión inactiva (sin respuesta del LCU)";

// A champion-select session is tens of KiB; a frame far beyond that is refused by the stream.
constexpr std::size_t kMaxFrameBytes = std::size_t{4} << 20;

// What the session's three branches share; they all run on the session's strand.
struct FrameActivity {
  Clock::time_point last_frame = Clock::now();
  bool close_received = false;
  // When the closing handshake began: the client's Close frame, or our own after the client
  // broke the protocol. The stream then waits for the client to end the connection.
  std::optional<Clock::time_point> closing_since;
};

void drop_connection(EventSocket& socket) {
  // Makes a pending read or write complete at once, whatever state the stream is in.
  beast::get_lowest_layer(socket).close();
}

asio::awaitable<std::expected<void, std::string>> open_event_socket(
    EventSocket& socket, const lcu::LcuCredentials& credentials, Clock::duration deadline) {
  auto& tcp = beast::get_lowest_layer(socket);
  tcp.expires_after(deadline);
  const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), credentials.port);
  if (auto [error] = co_await tcp.async_connect(endpoint, kAsValues); error) {
    co_return std::unexpected(error.message());
  }
  tcp.expires_after(deadline);
  auto [tls_error] =
      co_await socket.next_layer().async_handshake(asio::ssl::stream_base::client, kAsValues);
  if (tls_error) co_return std::unexpected(tls_error.message());

  // From here the WebSocket layer keeps its own time: the stream's expiry would cut every
  // later read.
  tcp.expires_never();
  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = deadline;
  timeouts.idle_timeout = websocket::stream_base::none();
  timeouts.keep_alive_pings = false;
  socket.set_option(timeouts);
  socket.set_option(websocket::stream_base::decorator(
      [authorization = basic_authorization(credentials.password)](websocket::request_type& req) {
        req.set(beast::http::field::authorization, authorization);
      }));
  const std::string host = "127.0.0.1:" + std::to_string(credentials.port);
  if (auto [error] = co_await socket.async_handshake(host, "/", kAsValues); error) {
    co_return std::unexpected(error.message());
  }
  co_return std::expected<void, std::string>{};
}

asio::awaitable<std::string> read_frames(EventSocket& socket, app::AppHandle& app,
                                         FrameActivity& activity) {
  beast::flat_buffer buffer;
  for (;;) {
    auto [error, size] = co_await socket.async_read(buffer, kAsValues);
    if (error) {
      // After the client's Close frame, a failing closing handshake still means it closed.
      if (error == websocket::error::closed || activity.close_received) {
        co_return std::string(kClosedByClientText);
      }
      if (error == asio::error::eof || error == asio::ssl::error::stream_truncated) {
        co_return std::string(kStreamEndedText);
      }
      // A protocol violation by the client (an oversized or malformed frame) ends in the
      // closing handshake the stream starts for it.
      if (activity.closing_since ||
          error.category() == make_error_code(websocket::error::closed).category()) {
        co_return std::string(kClosedByClientText);
      }
      co_return error.message();
    }
    activity.last_frame = Clock::now();
    if (socket.got_text()) dispatch_client_event(app, beast::buffers_to_string(buffer.data()));
    buffer.consume(size);
  }
}

asio::awaitable<std::string> send_heartbeats(EventSocket& socket, const FrameActivity& activity,
                                             Clock::duration interval) {
  asio::steady_timer timer(co_await asio::this_coro::executor);
  // Ticks are counted from the start, so ticks missed while the process was held up are all
  // sent afterwards, one after another.
  auto next_tick = Clock::now();
  for (;;) {
    next_tick += interval;
    timer.expires_at(next_tick);
    if (auto [cancelled] = co_await timer.async_wait(kAsValues); cancelled) co_return std::string();
    if (auto [error] = co_await socket.async_ping({}, kAsValues); error) {
      drop_connection(socket);
      // A ping that meets the closing handshake fails because the connection is closing.
      if (activity.close_received || activity.closing_since || !socket.is_open()) {
        co_return std::string(kClosedByClientText);
      }
      co_return std::string(kHeartbeatFailedPrefix) + error.message();
    }
  }
}

// Ends the session when the client falls silent, and when a closing handshake is not finished
// by its deadline: the stream would otherwise wait for the client to end the connection, and a
// client that never does would look merely inactive.
asio::awaitable<std::string> watch_inactivity(EventSocket& socket, FrameActivity& activity,
                                              Clock::duration limit,
                                              Clock::duration closing_limit) {
  asio::steady_timer timer(co_await asio::this_coro::executor);
  // The stream begins its own closing handshake (after a protocol violation) without telling
  // anyone, so its state is looked at this often while the connection is open.
  const Clock::duration check_step =
      std::min<Clock::duration>(std::chrono::seconds(1), closing_limit / 4);
  for (;;) {
    const auto now = Clock::now();
    if (!activity.closing_since && !socket.is_open()) activity.closing_since = now;
    if (activity.closing_since) {
      const auto closing_deadline = *activity.closing_since + closing_limit;
      if (now >= closing_deadline) {
        drop_connection(socket);
        co_return std::string(kClosedByClientText);
      }
      timer.expires_at(closing_deadline);
    } else {
      const auto deadline = activity.last_frame + limit;
      if (now >= deadline) {
        drop_connection(socket);
        co_return std::string(kInactiveText);
      }
      timer.expires_at(std::min(deadline, now + check_step));
    }
    if (auto [cancelled] = co_await timer.async_wait(kAsValues); cancelled) co_return std::string();
  }
}

// Reads, heartbeats and the inactivity watch run side by side; the first to end the session
// cancels the other two.
asio::awaitable<std::string> watch_frames(EventSocket& socket, app::AppHandle& app,
                                          const EventSocketSettings& settings) {
  using namespace asio::experimental::awaitable_operators;
  FrameActivity activity;
  socket.control_callback([&activity](websocket::frame_type kind, beast::string_view) {
    // Pings, Pongs and Close frames are frames from the client too. (Pings are answered with a
    // Pong of the same payload by the stream itself.)
    activity.last_frame = Clock::now();
    if (kind == websocket::frame_type::close) {
      activity.close_received = true;
      if (!activity.closing_since) activity.closing_since = activity.last_frame;
    }
  });
  auto ended = co_await (
      read_frames(socket, app, activity) ||
      send_heartbeats(socket, activity, settings.heartbeat_interval) ||
      watch_inactivity(socket, activity, settings.inactivity_limit, settings.handshake_deadline));
  socket.control_callback();
  co_return std::visit([](std::string& text) { return std::move(text); }, ended);
}

asio::awaitable<std::string> run_session_on_strand(app::AppHandle& app,
                                                   lcu::LcuCredentials credentials,
                                                   EventSocketSettings settings, bool& connected) {
  auto tls = make_game_client_tls_context(settings.game_client_root_pem);
  if (!tls) co_return std::move(tls.error());
  EventSocket socket(co_await asio::this_coro::executor, *tls);

  if (auto opened = co_await open_event_socket(socket, credentials, settings.handshake_deadline);
      !opened) {
    co_return std::string(kConnectFailedPrefix) + opened.error();
  }
  socket.text(true);
  socket.read_message_max(kMaxFrameBytes);
  for (const std::string_view frame : kSubscribeFrames) {
    if (auto [error, size] = co_await socket.async_write(asio::buffer(frame), kAsValues); error) {
      co_return error.message();
    }
  }
  connected = true;
  app.emit(kConnectionEvent, std::string(kConnectedPayload));
  co_return co_await watch_frames(socket, app, settings);
}

}  // namespace

asio::awaitable<SessionEnd> run_watched_session(app::AppHandle& app,
                                                lcu::LcuCredentials credentials,
                                                EventSocketSettings settings) {
  SessionEnd end;
  try {
    // The branches of a session and the stream's own handlers must never run concurrently.
    auto strand = asio::make_strand(co_await asio::this_coro::executor);
    end.error = co_await asio::co_spawn(
        strand,
        run_session_on_strand(app, std::move(credentials), std::move(settings), end.connected),
        asio::use_awaitable);
  } catch (const std::exception& error) {
    end.error = error.what();
  }
  co_return end;
}

asio::awaitable<std::string> run_event_socket_session(app::AppHandle& app,
                                                      lcu::LcuCredentials credentials,
                                                      EventSocketSettings settings) {
  auto end = co_await run_watched_session(app, std::move(credentials), std::move(settings));
  co_return std::move(end.error);
}

}  // namespace qm::lcu_ws
