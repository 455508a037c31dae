#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace qm::net {

// The game's local services: trust only these roots, require a loopback name on the leaf, waive
// only the validity period (loopback_trust.hpp). No proxy is ever used.
struct PinnedLoopbackTrust {
  std::string root_pem;
};

// The operating system's trusted authorities, plus `extra_ca_pem` when it is not empty (the
// simulators' test CA in tests and the demo). Normal host-name verification.
struct SystemTrust {
  std::string extra_ca_pem;
};

struct HttpClientOptions {
  std::variant<PinnedLoopbackTrust, SystemTrust> trust = SystemTrust{};
  // Covers TCP connect and the TLS handshake. nullopt: libcurl's default (300 s).
  std::optional<std::chrono::milliseconds> connect_timeout;
  // The whole exchange: connect, send, and reading the response to its end. nullopt: none.
  std::optional<std::chrono::milliseconds> total_timeout;
  // TCP keep-alive probes after this idle time (and at this interval). nullopt: off.
  std::optional<std::chrono::seconds> tcp_keepalive;
  // Pooled connections idle for longer are closed instead of reused. nullopt: libcurl's default.
  std::optional<std::chrono::seconds> max_idle_connection_age;
  // false: every request opens a new connection and closes it after (no pooling at all).
  bool reuse_connections = true;
  // A response body larger than this fails with HttpErrorKind::body_too_large.
  std::size_t max_body_bytes = std::size_t{32} << 20;
  // Honour http_proxy/https_proxy/no_proxy from the environment (libcurl's default behaviour).
  // Never for PinnedLoopbackTrust clients.
  bool proxy_from_environment = false;
  // Redirects to https addresses are followed, at most this many (download hosts commonly send
  // the client on to a CDN); never to another scheme. 0: a redirect is a response like any other.
  int max_https_redirects = 0;
  // Fails with HttpErrorKind::timeout when no byte arrives for this long. nullopt: never.
  std::optional<std::chrono::seconds> stall_timeout;
  // false: a final status outside 200-299 completes the request as soon as its head is in,
  // with an empty body, so a slow, cut or endless error body can neither delay nor fail it.
  bool read_error_bodies = true;
};

// The game client (REST) and the live game (2999): connect 3 s, whole request 5 s, TCP
// keep-alive 15 s, idle pooled connections closed after 60 s, pinned loopback trust.
HttpClientOptions local_client_options(std::string root_pem);

// The analytics backend (one fresh client per request): no reuse, system trust plus the optional
// extra CA, and (deliberate deviation, ARCHITECTURE.md) connect 10 s / whole request 30 s; up to
// 10 redirects, to https only; error answers end at their head (their bodies are never used).
HttpClientOptions backend_client_options(std::string extra_ca_pem);

}  // namespace qm::net
