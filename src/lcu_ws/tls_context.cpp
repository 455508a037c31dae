/*
 * Builds the client TLS context in two steps: the PEM text is parsed first, so bad root text fails
 * before a context exists, and the parsed roots are then applied to the new context.
 */
#include "lcu_ws/tls_context.hpp"

#include "net/loopback_trust.hpp"

#include <exception>

namespace qm::lcu_ws {

std::expected<boost::asio::ssl::context, std::string> make_game_client_tls_context(
    std::string_view root_pem) {
  auto roots = net::PemCertificates::parse(root_pem);
  if (!roots) return std::unexpected(std::move(roots.error()));
  try {
    boost::asio::ssl::context context(boost::asio::ssl::context::tls_client);
    if (auto trusted = net::apply_loopback_trust(context.native_handle(), *roots); !trusted) {
      return std::unexpected(std::move(trusted.error()));
    }
    return context;
  } catch (const std::exception& error) {
    // Asio's context constructor reports failure by throwing, so it is turned into an error text
    // here.
    return std::unexpected(std::string(error.what()));
  }
}

}  // namespace qm::lcu_ws
