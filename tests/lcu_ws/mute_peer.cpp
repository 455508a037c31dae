#include "mute_peer.hpp"

#include "watcher_support.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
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
  asio::io_context io;
  asio::ssl::context tls{asio::ssl::context::tls_server};
  asio::ip::tcp::acceptor acceptor{io, {asio::ip::address_v4::loopback(), 0}};
  std::optional<Socket> socket;  // kept open, unread, until the peer goes away
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool mute = false;
  std::thread thread;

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
    {
      std::lock_guard lock(mutex);
      mute = true;
    }
    changed.notify_all();
  }
};

MutePeer::MutePeer(const peers::LeafCert& leaf) : impl_(std::make_unique<Impl>()) {
  impl_->tls.use_certificate_chain(asio::buffer(leaf.cert_pem));
  impl_->tls.use_private_key(asio::buffer(leaf.key_pem), asio::ssl::context::pem);
  asio::co_spawn(impl_->io, impl_->serve(), asio::detached);
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

MutePeer::~MutePeer() {
  impl_->io.stop();
  impl_->thread.join();
}

std::uint16_t MutePeer::port() const {
  return impl_->acceptor.local_endpoint().port();
}

bool MutePeer::wait_until_mute() const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, kHang, [&] { return impl_->mute; });
}

}  // namespace qm::lcu_ws::testing
