#pragma once

// Helpers of the HTTP client's tests: a client on a test runtime with generous deadlines,
// requests to the TLS test server, and waiting for a state.

#include <openssl/evp.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "net/http_client.hpp"
#include "support/test_runtime.hpp"
#include "support/time_scale.hpp"
#include "support/tls_test_server.hpp"
#include "test_pki.hpp"

namespace qm::net::client_test {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using test::Leaf;
using test::Reply;
using test::TestPki;
using test::TestRuntime;
using test::TlsTestServer;

inline std::string base64(std::string_view text) {
  std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

inline Reply ok(std::string body = "ok") {
  Reply reply;
  reply.body = std::move(body);
  return reply;
}

inline test::ServerOptions serving(const Leaf& leaf) {
  return {leaf.cert_pem, leaf.key_pem, true};
}

// The program's own deadlines (3 s to connect to a local peer, 5 s in all) hold on a user's
// machine; a busy, sanitized build can take longer than that for fifty handshakes at once. A
// test about anything but the deadlines keeps them generous, stretched by the time scale.
inline HttpClientOptions patient(HttpClientOptions options) {
  if (options.connect_timeout) options.connect_timeout = testing_support::scaled(60s);
  if (options.total_timeout) options.total_timeout = testing_support::scaled(120s);
  return options;
}

inline HttpClient make_client(TestRuntime& runtime, HttpClientOptions options) {
  auto client = HttpClient::create(runtime.executor(), std::move(options));
  if (!client) throw std::runtime_error(client.error());
  return *client;
}

inline HttpClient local_client(TestRuntime& runtime,
                               const std::string& root_pem = TestPki::get().root.cert_pem) {
  return make_client(runtime, patient(local_client_options(root_pem)));
}

inline HttpResult send(TestRuntime& runtime, const HttpClient& client, HttpRequest request) {
  return runtime.run(client.send(std::move(request)));
}

inline HttpRequest get(const TlsTestServer& server, std::string path = "/",
                       std::string_view host = "127.0.0.1") {
  HttpRequest request;
  request.url = server.base_url(host) + path;
  return request;
}

// A port nobody listens on: bound once by us, then released.
inline unsigned short closed_port() {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  return acceptor.local_endpoint().port();
}

template <class Predicate>
bool eventually(Predicate predicate, std::chrono::milliseconds limit = 30s) {
  const auto until = std::chrono::steady_clock::now() + testing_support::scaled(limit);
  while (std::chrono::steady_clock::now() < until) {
    if (predicate()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return predicate();
}

}  // namespace qm::net::client_test
