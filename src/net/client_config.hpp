#pragma once

#include "net/http_client_options.hpp"
#include "net/loopback_trust.hpp"

#include <expected>
#include <memory>
#include <string>

namespace qm::net::detail {

// A client's options with their certificates parsed once; immutable after creation and shared
// (by pointer) with every transfer and TLS context callback of that client.
struct ClientConfig {
  HttpClientOptions options;
  bool pinned_loopback = false;
  std::string ca_pem;            // pinned_loopback: the pinned roots' PEM
  PemCertificates pinned_roots;  // pinned_loopback only
  // System trust: the system's authorities plus the extra ones, loaded once per process.
  std::shared_ptr<X509_STORE> system_store;

  static std::expected<ClientConfig, std::string> prepare(HttpClientOptions options);
};

}  // namespace qm::net::detail
