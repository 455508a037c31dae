/*
 * Serves scripted HTTPS replies over loopback and records what clients sent. One coroutine accepts
 * connections and spawns a session for each; a session does the handshake, then loops over reading
 * a request, recording it, asking the reply function and writing the answer or acting out a fault.
 * All of this runs on one thread, while tests read the atomic counters and a mutex-guarded copy of
 * the requests from outside.
 */
#include "tls_test_server.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include <algorithm>
#include <cctype>
#include <memory>

namespace qm::net::test {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

namespace {

// Errors arrive as the first tuple element instead of being thrown, so a session can end quietly
// when its peer leaves.
constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);

bool iequals(std::string_view a, std::string_view b) {
  // Texts of different length compare unequal. The casts are needed because tolower is undefined
  // for negative char values.
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string head_of(const Reply& reply) {
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  if (reply.chunked) {
    head += "Transfer-Encoding: chunked\r\n";
  } else {
    // States the full body size even if a fault later cuts the body short, which is how the client
    // can notice the truncation.
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  }
  if (reply.close) head += "Connection: close\r\n";
  head += "\r\n";
  return head;
}

// Splits the body into chunks of at most 64 KiB. A body of 70000 bytes gives sizes "10000" (65536)
// and "1170" (4464), then the closing zero chunk; an empty body gives just the closing chunk.
std::string chunked(std::string_view body) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  constexpr std::size_t kChunk = 64 * 1024;
  for (std::size_t at = 0; at < body.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, body.size() - at);
    std::string size;
    // Takes the lowest hex digit first and puts each next one in front. The size is above zero
    // here, so the text is never empty.
    for (std::size_t v = n; v > 0; v >>= 4) size.insert(size.begin(), kHex[v & 0xF]);
    out += size + "\r\n";
    out.append(body.substr(at, n));
    out += "\r\n";
  }
  out += "0\r\n\r\n";
  return out;
}

// Ties the count to the session's lifetime, so it drops on each early co_return and also when a
// suspended coroutine is destroyed.
struct OpenCounter {
  explicit OpenCounter(std::atomic<std::size_t>& c) : count(c) { ++count; }
  ~OpenCounter() { --count; }
  std::atomic<std::size_t>& count;
};

}  // namespace

// Returns the first match, ignoring letter case; count_header tells whether the name was repeated.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (iequals(key, name)) return value;
  }
  return std::nullopt;
}

std::size_t RecordedRequest::count_header(std::string_view name) const {
  return static_cast<std::size_t>(std::ranges::count_if(
      headers, [name](const auto& field) { return iequals(field.first, name); }));
}

TlsTestServer::TlsTestServer(ServerOptions options, ReplyFunction reply)
    : options_(std::move(options)),
      reply_(std::move(reply)),
      ssl_(asio::ssl::context::tls_server),
      acceptor_(io_) {
  ssl_.use_certificate_chain(asio::buffer(options_.cert_chain_pem));
  ssl_.use_private_key(asio::buffer(options_.key_pem), asio::ssl::context::pem);
  // Port 0 lets the system pick a free port, which can be read only after bind.
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(tcp::acceptor::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen();
  port_ = acceptor_.local_endpoint().port();
  // Queued before the thread starts, so io_.run() has work and doesn't return at once. Listening
  // has begun by then, so a client may connect as soon as the constructor ends.
  accept_loop();
  thread_ = std::thread([this] { io_.run(); });
}

TlsTestServer::~TlsTestServer() {
  // Doesn't wait for open sessions: suspended coroutines stay in the context until it is
  // destroyed, after the thread has been joined.
  io_.stop();
  if (thread_.joinable()) thread_.join();
}

std::string TlsTestServer::base_url(std::string_view host) const {
  return "https://" + std::string(host) + ":" + std::to_string(port_);
}

std::vector<RecordedRequest> TlsTestServer::requests() const {
  // The server thread may be appending, so a copy is made under the lock.
  std::lock_guard lock(mutex_);
  return requests_;
}

void TlsTestServer::accept_loop() {
  asio::co_spawn(
      io_,
      [this]() -> asio::awaitable<void> {
        for (;;) {
          auto [ec, socket] = co_await acceptor_.async_accept(kAwait);
          if (ec) co_return;
          // serve only spawns the session, so a slow connection doesn't hold up the next accept.
          // The first connection gets id 1.
          serve(std::move(socket), ++accepted_);
        }
      },
      asio::detached);
}

void TlsTestServer::serve(tcp::socket socket, std::size_t id) {
  asio::co_spawn(io_, session(std::move(socket), id), asio::detached);
}

asio::awaitable<void> TlsTestServer::session(tcp::socket sock, std::size_t id) {
  OpenCounter open(open_);
  asio::ssl::stream<tcp::socket> stream(std::move(sock), ssl_);
  asio::steady_timer timer(io_);
  if (!options_.tls_handshake) {
    // Say nothing; notice when the peer gives up.
    char sink[512];
    for (;;) {
      auto [ec, n] = co_await stream.next_layer().async_read_some(asio::buffer(sink), kAwait);
      if (ec) co_return;
    }
  }
  if (auto [ec] = co_await stream.async_handshake(asio::ssl::stream_base::server, kAwait); ec) {
    // Counts, for example, a client that refuses the certificate.
    ++failed_handshakes_;
    co_return;
  }
  ++handshakes_;
  // Lives outside the loop because a read may take in bytes of the following request, which have
  // to be kept for the next round.
  boost::beast::flat_buffer buffer;
  for (;;) {
    http::request<http::string_body> request;
    if (auto [ec, n] = co_await http::async_read(stream, buffer, request, kAwait); ec) {
      co_return;
    }
    RecordedRequest recorded;
    recorded.connection = id;
    recorded.method = std::string(request.method_string());
    recorded.target = std::string(request.target());
    for (const auto& field : request) {
      recorded.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    recorded.body = request.body();
    {
      // Recorded before the reply is made, so a client holding its answer will find its request in
      // requests(). The inner scope frees the lock before the reply function runs.
      std::lock_guard lock(mutex_);
      requests_.push_back(recorded);
    }
    // Runs on the server's only thread, so a callback that blocks stalls every connection; the
    // delay field waits without blocking.
    const Reply reply = reply_(recorded);
    if (reply.delay.count() > 0) {
      timer.expires_after(reply.delay);
      if (auto [ec] = co_await timer.async_wait(kAwait); ec) co_return;
    }
    if (reply.fault == Reply::Fault::never_reply) {
      // Keep reading (and ignoring) so that the peer's close ends the session.
      char sink[512];
      for (;;) {
        auto [ec, n] = co_await stream.async_read_some(asio::buffer(sink), kAwait);
        if (ec) co_return;
      }
    }
    const std::string head = head_of(reply);
    const std::string body = reply.chunked ? chunked(reply.body) : reply.body;
    if (reply.fault == Reply::Fault::stall_mid_body) {
      // The limit counts bytes after the head, chunk framing included: "hello" sent chunked with a
      // limit of 4 yields "5", the line break and "h". A limit beyond the end sends everything.
      const std::string partial = head + body.substr(0, std::min(reply.partial_bytes, body.size()));
      if (auto [ec, n] = co_await asio::async_write(stream, asio::buffer(partial), kAwait); ec) {
        co_return;
      }
      // Keep reading (and ignoring) so that the peer's close ends the session.
      char sink[512];
      for (;;) {
        auto [ec, n] = co_await stream.async_read_some(asio::buffer(sink), kAwait);
        if (ec) co_return;
      }
    }
    if (reply.fault == Reply::Fault::reset_mid_body ||
        reply.fault == Reply::Fault::close_mid_body) {
      const std::string partial = head + body.substr(0, std::min(reply.partial_bytes, body.size()));
      if (auto [ec, n] = co_await asio::async_write(stream, asio::buffer(partial), kAwait); ec) {
        co_return;
      }
      // Gives the peer time to read the partial body, since a reset can discard data it has not
      // read yet.
      timer.expires_after(std::chrono::milliseconds(100));
      co_await timer.async_wait(kAwait);
      boost::system::error_code ignored;
      if (reply.fault == Reply::Fault::reset_mid_body) {
        // Linger with a zero timeout makes close send a reset instead of an orderly end.
        stream.next_layer().set_option(tcp::socket::linger(true, 0), ignored);
      } else {
        // Ends TLS properly, so the client sees a clean close with too few body bytes rather than
        // a broken connection.
        co_await stream.async_shutdown(kAwait);
      }
      stream.next_layer().close(ignored);
      co_return;
    }
    const std::string all = head + body;
    if (auto [ec, n] = co_await asio::async_write(stream, asio::buffer(all), kAwait); ec) {
      co_return;
    }
    // A client can also ask for the close, through its own Connection header or by speaking
    // HTTP/1.0. Otherwise the loop reads the next request on the same connection.
    if (reply.close || !request.keep_alive()) {
      co_await stream.async_shutdown(kAwait);
      co_return;
    }
  }
}

}  // namespace qm::net::test
