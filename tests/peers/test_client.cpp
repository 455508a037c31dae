/*
 * Gives tests blocking calls over Boost.Beast's asynchronous HTTPS and WebSocket streams. `fetch`
 * uses a fresh connection and io_context per call, while a `WsClient` keeps one of each for its
 * lifetime. Handlers run on the caller's thread, inside the call that drives the context, so
 * nothing advances between calls and plain variables are enough to signal completion. One client
 * must not be used from two threads at once.
 */
#include "peers/test_client.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace qm::peers::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Stream = beast::ssl_stream<beast::tcp_stream>;

// The given CA is the sole trust anchor, as the system's roots are not loaded. This sets up the
// chain check; callers add the name check on their stream.
std::unique_ptr<ssl::context> client_context(const std::string& ca_pem) {
  auto ctx = std::make_unique<ssl::context>(ssl::context::tls_client);
  ctx->add_certificate_authority(asio::buffer(ca_pem.data(), ca_pem.size()));
  ctx->set_verify_mode(ssl::verify_peer);
  return ctx;
}

// Runs the context until `done` or the deadline; yields whether it finished in time.
bool run_until(asio::io_context& ioc, const bool& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A context that ran out of work stays stopped, and would return at once without this.
  ioc.restart();
  while (!done && std::chrono::steady_clock::now() < deadline) {
    // Zero means that no work is left or the deadline has passed; either way `done` cannot change
    // any more in this call.
    if (ioc.run_one_until(deadline) == 0) break;
  }
  return done;
}

// The handshake's error with the certificate check's own reason, when it was the check.
std::string describe(const boost::system::error_code& error, SSL* ssl) {
  std::string text = error.message();
  const long verify = SSL_get_verify_result(ssl);
  // For an expired leaf this adds "; verify: certificate has expired" to the general TLS message.
  if (verify != X509_V_OK)
    text += "; verify: " + std::string(X509_verify_cert_error_string(verify));
  return text;
}

}  // namespace

std::expected<Fetched, std::string> fetch(const FetchOptions& options) {
  asio::io_context ioc;
  auto ctx = client_context(options.ca_pem);
  Stream stream(ioc, *ctx);
  // The callback keeps a failed chain check as a failure and compares the name when it reaches the
  // leaf.
  stream.set_verify_callback(ssl::host_name_verification(options.host));
  boost::system::error_code error;
  // This connect blocks and is not covered by `options.timeout`, which starts at `run_until`.
  beast::get_lowest_layer(stream).socket().connect(
      tcp::endpoint(asio::ip::make_address("127.0.0.1"), options.port), error);
  if (error) return std::unexpected("connect: " + error.message());

  http::request<http::string_body> request{http::string_to_verb(options.method), options.target,
                                           11};
  request.set(http::field::host, options.host);
  if (options.authorization) request.set(http::field::authorization, *options.authorization);
  if (!options.body.empty()) {
    request.set(http::field::content_type, "application/json");
    request.body() = options.body;
  }
  // Sets the Content-Length from the body, so it must follow the body's assignment.
  request.prepare_payload();

  // The handlers below refer to these locals. After a timeout they are destroyed along with `ioc`
  // without being called, because nothing runs it again.
  bool done = false;
  std::string failure;
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // Raises Beast's default limit to 256 MiB so that large answers can be read whole.
  parser.body_limit(std::uint64_t{256} << 20);
  // Each step starts the next from its handler, and every path that ends the chain sets `done`;
  // one that did not would show up as "timeout".
  stream.async_handshake(ssl::stream_base::client, [&](boost::system::error_code e) {
    if (e) {
      failure = "handshake: " + describe(e, stream.native_handle());
      done = true;
      return;
    }
    http::async_write(stream, request, [&](boost::system::error_code w, std::size_t) {
      if (w) {
        failure = "write: " + w.message();
        done = true;
        return;
      }
      http::async_read(stream, buffer, parser, [&](boost::system::error_code r, std::size_t) {
        if (r) failure = "read: " + r.message();
        done = true;
      });
    });
  });
  // One deadline covers the handshake, the write and the read together.
  if (!run_until(ioc, done, options.timeout)) return std::unexpected("timeout");
  if (!failure.empty()) return std::unexpected(failure);
  auto response = parser.release();
  // An HTTP error status is still a result: a 404 comes back as `Fetched`, not as an error.
  return Fetched{response.result_int(), response.body(),
                 std::string(response[http::field::content_type])};
}

// `ioc` and `ctx` are declared before `ws` because it is constructed from them and must be
// destroyed before them.
struct WsClient::Impl {
  explicit Impl(const std::string& ca_pem) : ctx(client_context(ca_pem)), ws(ioc, *ctx) {}

  asio::io_context ioc;
  std::unique_ptr<ssl::context> ctx;
  websocket::stream<Stream> ws;
  beast::flat_buffer buffer;
  // True while a read is outstanding; Beast allows one at a time on a stream.
  bool reading = false;
  // Holds a finished read until `read_text` takes it, since the read may complete while another
  // call is driving the context.
  std::optional<std::expected<std::string, std::string>> result;
  std::vector<std::string> pongs;
  std::string protocol;
};

WsClient::WsClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WsClient::~WsClient() = default;

std::expected<std::unique_ptr<WsClient>, std::string> WsClient::connect(
    std::uint16_t port, const std::string& ca_pem, std::optional<std::string> authorization) {
  auto impl = std::make_unique<Impl>(ca_pem);
  auto& ws = impl->ws;
  ws.next_layer().set_verify_callback(ssl::host_name_verification("127.0.0.1"));
  boost::system::error_code error;
  beast::get_lowest_layer(ws).socket().connect(
      tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
  if (error) return std::unexpected("connect: " + error.message());
  ws.next_layer().handshake(ssl::stream_base::client, error);
  if (error) return std::unexpected("tls: " + describe(error, ws.next_layer().native_handle()));
  // The decorator edits the upgrade request, so it has to be set before the handshake sends it.
  ws.set_option(websocket::stream_base::decorator([authorization](websocket::request_type& req) {
    if (authorization) req.set(http::field::authorization, *authorization);
    req.set(http::field::sec_websocket_protocol, "wamp");
  }));
  websocket::response_type response;
  ws.handshake(response, "127.0.0.1:" + std::to_string(port), "/", error);
  if (error) {
    // The status tells a refused upgrade apart: a server answering 401 gives "(HTTP 401)".
    return std::unexpected("upgrade: " + error.message() + " (HTTP " +
                           std::to_string(response.result_int()) + ")");
  }
  // Empty when the server's reply selected no subprotocol.
  impl->protocol = std::string(response[http::field::sec_websocket_protocol]);
  Impl* raw = impl.get();
  // Beast calls this during reads, so pongs are recorded while a read is pending. The raw pointer
  // stays valid when `impl` is moved, because the object itself does not move.
  ws.control_callback([raw](websocket::frame_type kind, beast::string_view payload) {
    if (kind == websocket::frame_type::pong) raw->pongs.emplace_back(payload);
  });
  return std::unique_ptr<WsClient>(new WsClient(std::move(impl)));
}

std::expected<void, std::string> WsClient::send_text(const std::string& text) {
  boost::system::error_code error;
  bool done = false;
  impl_->ws.text(true);
  impl_->ws.async_write(asio::buffer(text), [&](boost::system::error_code e, std::size_t) {
    error = e;
    done = true;
  });
  // Driving the shared context can also complete a pending read, whose frame then waits in
  // `result`.
  if (!run_until(impl_->ioc, done, std::chrono::seconds(5))) return std::unexpected("timeout");
  if (error) return std::unexpected(error.message());
  return {};
}

// Success means that the ping was sent, not that it was answered; the answer shows up in `pongs`.
// A payload may hold at most 125 bytes, the limit for control frames.
std::expected<void, std::string> WsClient::ping(const std::string& payload) {
  boost::system::error_code error;
  bool done = false;
  impl_->ws.async_ping(websocket::ping_data(payload), [&](boost::system::error_code e) {
    error = e;
    done = true;
  });
  if (!run_until(impl_->ioc, done, std::chrono::seconds(5))) return std::unexpected("timeout");
  if (error) return std::unexpected(error.message());
  return {};
}

std::expected<std::string, std::string> WsClient::read_text(std::chrono::milliseconds timeout) {
  Impl& impl = *impl_;
  // A read left over from a timed-out call is continued, not doubled, and a stored result is
  // returned without starting another. The buffer is cleared just before a new read, when no
  // operation is using it.
  if (!impl.reading && !impl.result) {
    impl.reading = true;
    impl.buffer.clear();
    impl.ws.async_read(impl.buffer, [&impl](boost::system::error_code e, std::size_t) {
      impl.reading = false;
      if (e)
        impl.result = std::unexpected(e == websocket::error::closed ? "closed" : e.message());
      else
        impl.result = beast::buffers_to_string(impl.buffer.data());
    });
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  impl.ioc.restart();
  while (!impl.result && std::chrono::steady_clock::now() < deadline) {
    if (impl.ioc.run_one_until(deadline) == 0) break;
  }
  if (!impl.result) return std::unexpected("timeout");
  auto out = std::move(*impl.result);
  // Emptied so that the next call starts a new read instead of returning this frame again.
  impl.result.reset();
  return out;
}

std::vector<std::string> WsClient::pongs() const {
  // Pongs arrive while a read runs; give queued work a moment first.
  impl_->ioc.restart();
  // `poll` runs the handlers that are ready and does not wait. New pongs are picked up here if a
  // read is still pending, for example after `read_text` returned "timeout".
  impl_->ioc.poll();
  return impl_->pongs;
}

std::string WsClient::negotiated_protocol() const {
  return impl_->protocol;
}

}  // namespace qm::peers::testing
