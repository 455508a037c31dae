/*
 * Runs a one-connection TLS WebSocket server on a thread of its own and plays a short script on
 * it. The constructor loads the certificate, queues the serve coroutine and only then starts the
 * thread that drives it. The coroutine takes the connection through both handshakes, the two reads
 * and the script, then sets a flag under the mutex and ends, leaving the socket open in Impl. The
 * test's thread meets it only through that mutex and condition variable, until the destructor
 * stops the io_context and joins.
 */
#include "mute_peer.hpp"

#include "watcher_support.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace qm::lcu_ws::testing {

namespace {
namespace asio = boost::asio;
namespace beast = boost::beast;
using Socket = beast::websocket::stream<beast::ssl_stream<beast::tcp_stream>>;
constexpr auto kAsValues = asio::as_tuple(asio::use_awaitable);
}  // namespace

struct MutePeer::Impl {
  // Declared first so that it is destroyed last: the acceptor and the socket below both depend on
  // it.
  asio::io_context io;
  asio::ssl::context tls{asio::ssl::context::tls_server};
  // Port 0 lets the system choose a free port. The acceptor is bound and listening once
  // constructed, so port() is valid and a client may connect before serve() has run.
  asio::ip::tcp::acceptor acceptor{io, {asio::ip::address_v4::loopback(), 0}};
  std::optional<Socket> socket;  // kept open, unread, until the peer goes away
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool mute = false;
  MutePeer::Script script;
  std::optional<std::string> pong;
  std::thread thread;

  // Each early co_return leaves `mute` false, so a failed handshake, read or write shows up in the
  // test as wait_until_mute() running out its time and returning false.
  asio::awaitable<void> serve() {
    auto [accept_error, tcp] = co_await acceptor.async_accept(kAsValues);
    if (accept_error) co_return;
    socket.emplace(beast::tcp_stream(std::move(tcp)), tls);
    if (auto [e] = co_await socket->next_layer().async_handshake(asio::ssl::stream_base::server,
                                                                 kAsValues);
        e) {
      co_return;
    }
    if (auto [e] = co_await socket->async_accept(kAsValues); e) co_return;
    beast::flat_buffer buffer;
    for (int frame = 0; frame < 2; ++frame) {
      if (auto [e, n] = co_await socket->async_read(buffer, kAsValues); e) co_return;
      buffer.consume(buffer.size());
    }
    if (!script.raw_bytes.empty()) {
      // Writing to the TLS layer below the WebSocket stream adds no frame header, so the script's
      // bytes reach the client exactly as given.
      if (auto [e, n] = co_await asio::async_write(socket->next_layer(),
                                                   asio::buffer(script.raw_bytes), kAsValues);
          e) {
        co_return;
      }
    }
    if (!script.ping_payload.empty()) {
      std::optional<std::string> answer;
      Socket& stream = *socket;
      // Beast calls this from inside a read, so the Pong is seen only while the loop below is
      // reading. It refers to the local `answer`; no read may follow this block while the callback
      // is still set.
      socket->control_callback([&answer, &stream](beast::websocket::frame_type kind,
                                                  beast::string_view payload) {
        if (kind != beast::websocket::frame_type::pong) return;
        answer = std::string(payload);
        // A read returns only with a message: the Pong ends it, and the peer falls mute. Posted,
        // so that it meets the read the stream goes on with after this callback.
        asio::post(stream.get_executor(), [&stream] { beast::get_lowest_layer(stream).cancel(); });
      });
      const beast::websocket::ping_data ping(script.ping_payload.c_str());
      if (auto [e] = co_await socket->async_ping(ping, kAsValues); e) co_return;
      while (!answer) {
        auto [e, n] = co_await socket->async_read(buffer, kAsValues);
        // Once `answer` is set, an error is the expected result of the cancel above and the loop
        // simply ends. An error without an answer means the connection failed before the Pong
        // came.
        if (e && !answer) co_return;
        buffer.consume(buffer.size());
      }
      std::lock_guard lock(mutex);
      pong = answer;
    }
    {
      // Set after `pong`, so whoever sees `mute` as true also finds the Pong's payload in place.
      std::lock_guard lock(mutex);
      mute = true;
    }
    changed.notify_all();
  }
};

MutePeer::MutePeer(const peers::LeafCert& leaf, Script script) : impl_(std::make_unique<Impl>()) {
  impl_->script = std::move(script);
  impl_->tls.use_certificate_chain(asio::buffer(leaf.cert_pem));
  impl_->tls.use_private_key(asio::buffer(leaf.key_pem), asio::ssl::context::pem);
  // Spawned before the thread starts, because run() returns at once when the io_context has no
  // work.
  asio::co_spawn(impl_->io, impl_->serve(), asio::detached);
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

MutePeer::~MutePeer() {
  // Makes run() return even while a read or accept is still pending; without it the join could
  // block forever. The join must come before Impl is destroyed, since the thread uses its
  // io_context.
  impl_->io.stop();
  impl_->thread.join();
}

std::uint16_t MutePeer::port() const {
  return impl_->acceptor.local_endpoint().port();
}

std::optional<std::string> MutePeer::pong_payload() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->pong;
}

bool MutePeer::wait_until_mute() const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, kHang, [&] { return impl_->mute; });
}

}  // namespace qm::lcu_ws::testing
