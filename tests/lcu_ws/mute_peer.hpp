#pragma once

#include "peers/test_ca.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qm::lcu_ws::testing {

// A client event socket that hangs: it completes the opening handshake, takes the two
// subscribe frames and then never reads again, so no Ping of ours ever gets its Pong, while
// the connection itself stays open. Serves one connection.
class MutePeer {
 public:
  // What it does once the subscriptions are in, before it falls mute.
  struct Script {
    // Sent as they are, straight onto the TLS stream: frames of any shape, broken ones too.
    std::string raw_bytes;
    // Sent as a Ping when not empty; the Pong that answers it is read and kept.
    std::string ping_payload;
  };

  explicit MutePeer(const peers::LeafCert& leaf, Script script = {});
  ~MutePeer();
  MutePeer(const MutePeer&) = delete;
  MutePeer& operator=(const MutePeer&) = delete;

  std::uint16_t port() const;
  // Waits until both subscribe frames have been read and the script has been played.
  bool wait_until_mute() const;
  // The payload of the Pong that answered the script's Ping (after wait_until_mute()).
  std::optional<std::string> pong_payload() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm::lcu_ws::testing
