#pragma once

#include <boost/asio/awaitable.hpp>

#include "peers/request.hpp"
#include "peers/tls_stream.hpp"

namespace qm::peers {

// Receives a connection whose request asked for a WebSocket upgrade, after the server has
// authorized it; it may move the stream out and runs on the connection's strand. The arguments
// live until it returns (taken by reference: GCC 12 mishandles temporaries in co_await).
class UpgradeHook {
 public:
  virtual ~UpgradeHook() = default;
  virtual boost::asio::awaitable<void> run(TlsStream& stream, const HttpRequest& upgrade,
                                           const Request& request) = 0;
};

}  // namespace qm::peers
