#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "peers/fault.hpp"
#include "peers/meters.hpp"
#include "peers/request.hpp"
#include "peers/request_log.hpp"
#include "peers/test_ca.hpp"

namespace qm::peers {

class UpgradeHook;

// The core every simulated peer is built on: HTTPS over TLS on 127.0.0.1, with routes,
// per-route latency and scripted faults, meters and a log of every request. It runs on its
// own io_context threads between start() and stop(); it can be started again on the same
// port. Handlers run on those threads, possibly several at once.
class HttpsServer {
 public:
  using Handler = std::function<Response(const Request&)>;
  // Kinds a request counts under in the meters besides its route pattern.
  using Kinds = std::function<std::vector<std::string>(const Request&)>;
  // Decides whether a request may be served at all; a refused one gets 401.
  using Authorizer = std::function<bool(const Request&)>;

  struct Options {
    LeafCert leaf;
    std::uint16_t port = 0;  // 0: an ephemeral port, kept for later restarts
    int threads = 2;
  };

  explicit HttpsServer(Options options);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  // Routes are tried in the order added; a pattern ending in "*" matches every path that
  // begins with the rest of it. An unmatched path gets 404, a matched path with another
  // method 405.
  void route(std::string method, std::string pattern, Handler handler, Kinds kinds = {});
  // Delay before every answer of a route (a pattern as given to route(), or "*").
  void set_latency(std::string pattern, std::chrono::milliseconds latency);
  void set_authorizer(Authorizer authorizer);
  // Takes over connections whose request asks for a WebSocket upgrade.
  void set_upgrade_hook(std::shared_ptr<UpgradeHook> hook);

  std::expected<void, std::string> start();
  void stop();
  bool running() const;
  std::uint16_t port() const;
  std::string base_url() const;  // "https://127.0.0.1:{port}"

  FaultScript& faults();
  Meters& meters();
  RequestLog& requests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm::peers
