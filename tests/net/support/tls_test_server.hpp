#pragma once

// A small HTTPS/1.1 server on 127.0.0.1 (ephemeral port) for the net tests: Boost.Beast for
// reading requests, raw writes for replies so that faults (stalls, resets, truncation) are exact.
// It runs on its own thread and counts TCP accepts and TLS handshakes.

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace qm::net::test {

struct RecordedRequest {
  std::size_t connection = 0;  // 1-based accept number
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  std::optional<std::string> header(std::string_view name) const;
  std::size_t count_header(std::string_view name) const;
};

struct Reply {
  enum class Fault {
    none,
    never_reply,     // read the request, then say nothing until the server stops
    reset_mid_body,  // head + `partial_bytes` of the body, pause, then TCP reset
    close_mid_body,  // head + `partial_bytes` of the body, pause, then an orderly close
    stall_mid_body,  // head + `partial_bytes` of the body, then nothing until the peer leaves
  };
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::chrono::milliseconds delay{0};  // before anything is written
  bool chunked = false;                // Transfer-Encoding: chunked instead of Content-Length
  bool close = false;                  // Connection: close and close after the reply
  Fault fault = Fault::none;
  std::size_t partial_bytes = 0;
};

using ReplyFunction = std::function<Reply(const RecordedRequest&)>;

struct ServerOptions {
  std::string cert_chain_pem;  // leaf first, then intermediates
  std::string key_pem;
  bool tls_handshake = true;  // false: accept TCP, then never answer the handshake
};

class TlsTestServer {
 public:
  TlsTestServer(ServerOptions options, ReplyFunction reply);
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  unsigned short port() const { return port_; }
  std::string base_url(std::string_view host = "127.0.0.1") const;

  std::size_t accepted() const { return accepted_.load(); }
  std::size_t handshakes() const { return handshakes_.load(); }
  std::size_t failed_handshakes() const { return failed_handshakes_.load(); }
  std::size_t open_connections() const { return open_.load(); }
  std::vector<RecordedRequest> requests() const;

 private:
  void accept_loop();
  void serve(boost::asio::ip::tcp::socket socket, std::size_t id);
  boost::asio::awaitable<void> session(boost::asio::ip::tcp::socket socket, std::size_t id);

  ServerOptions options_;
  ReplyFunction reply_;
  boost::asio::ssl::context ssl_;
  std::atomic<std::size_t> accepted_{0};
  std::atomic<std::size_t> handshakes_{0};
  std::atomic<std::size_t> failed_handshakes_{0};
  std::atomic<std::size_t> open_{0};
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  // Declared after everything its pending handlers use: destroyed (with them) first.
  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  unsigned short port_ = 0;
  std::thread thread_;
};

}  // namespace qm::net::test
