/*
 * Turns a client's options into its config, loading certificates up front so that a bad PEM fails
 * creation instead of a later transfer. The trust variant decides whether pinned roots or the
 * shared system store gets filled.
 */
#include "net/client_config.hpp"

#include "net/system_trust.hpp"

#include <utility>

namespace qm::net::detail {

std::expected<ClientConfig, std::string> ClientConfig::prepare(HttpClientOptions options) {
  ClientConfig config;
  if (const auto* pinned = std::get_if<PinnedLoopbackTrust>(&options.trust)) {
    auto roots = PemCertificates::parse(pinned->root_pem);
    if (!roots) return std::unexpected("pinned root certificate: " + roots.error());
    config.pinned_loopback = true;
    config.ca_pem = pinned->root_pem;
    config.pinned_roots = std::move(*roots);
    // Overrides the caller's setting, so a pinned loopback client ignores proxy variables.
    options.proxy_from_environment = false;
  } else {
    const auto& system = std::get<SystemTrust>(options.trust);
    auto store = shared_system_store(system.extra_ca_pem);
    if (!store) return std::unexpected("trusted authorities: " + store.error());
    config.system_store = std::move(*store);
  }
  if (options.max_body_bytes == 0) return std::unexpected(std::string("body cap must be positive"));
  // Moved last because `pinned` and `system` refer into options.trust.
  config.options = std::move(options);
  return config;
}

}  // namespace qm::net::detail
