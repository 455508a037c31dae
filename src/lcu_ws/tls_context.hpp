#pragma once

#include <boost/asio/ssl/context.hpp>

#include <expected>
#include <string>
#include <string_view>

namespace qm::lcu_ws {

// A client TLS context that trusts only the game client's root and accepts only a certificate
// that names a loopback host (the rule shared with the REST client). Fails with the TLS layer's
// own text.
std::expected<boost::asio::ssl::context, std::string> make_game_client_tls_context(
    std::string_view root_pem);

}  // namespace qm::lcu_ws
