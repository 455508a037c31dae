#pragma once

#include <memory>
#include <optional>

#include "peers/https_server.hpp"

namespace qm::peers {

// Builds the server of a simulator with its own leaf, or a fresh loopback leaf of the CA.
// A leaf that cannot be issued leaves the server without one, so start() reports it.
inline std::unique_ptr<HttpsServer> make_sim_server(const TestCa& ca,
                                                    const std::optional<LeafCert>& leaf,
                                                    std::uint16_t port, int threads) {
  LeafCert chosen = leaf ? *leaf : ca.issue_loopback().value_or(LeafCert{});
  return std::make_unique<HttpsServer>(
      HttpsServer::Options{.leaf = std::move(chosen), .port = port, .threads = threads});
}

}  // namespace qm::peers
