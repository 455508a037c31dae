/*
 * Builds two option presets: pinned loopback trust with connections kept for reuse, and system
 * trust with reuse off and longer timeouts. The PEM text is only carried here;
 * ClientConfig::prepare parses it, so bad text surfaces when the client is created.
 */
#include "net/http_client_options.hpp"

#include <utility>

namespace qm::net {

using namespace std::chrono_literals;

HttpClientOptions local_client_options(std::string root_pem) {
  HttpClientOptions options;
  options.trust = PinnedLoopbackTrust{std::move(root_pem)};
  options.connect_timeout = 3s;
  options.total_timeout = 5s;
  options.tcp_keepalive = 15s;
  options.max_idle_connection_age = 60s;
  options.reuse_connections = true;
  // ClientConfig::prepare forces this for pinned trust too, so setting it to true here would have
  // no effect.
  options.proxy_from_environment = false;
  return options;
}

HttpClientOptions backend_client_options(std::string extra_ca_pem) {
  HttpClientOptions options;
  options.trust = SystemTrust{std::move(extra_ca_pem)};
  options.connect_timeout = 10s;
  options.total_timeout = 30s;
  options.reuse_connections = false;
  // Backend requests follow the HTTP client's proxy defaults, and libcurl's default honours the
  // environment's proxy variables.
  options.proxy_from_environment = true;
  options.max_https_redirects = 10;
  options.read_error_bodies = false;
  return options;
}

}  // namespace qm::net
