#pragma once

#include "peers/test_ca.hpp"

#include <cstdint>
#include <memory>

namespace qm::lcu_ws::testing {

// A client event socket that hangs: it completes the opening handshake, takes the two
// subscribe frames and then never reads again, so no Ping of ours ever gets its Pong, while
// the connection itself stays open. Serves one connection.
class MutePeer {
 public:
  explicit MutePeer(const peers::LeafCert& leaf);
  ~MutePeer();
  MutePeer(const MutePeer&) = delete;
  MutePeer& operator=(const MutePeer&) = delete;

  std::uint16_t port() const;
  // Waits until both subscribe frames have been read.
  bool wait_until_mute() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm::lcu_ws::testing
