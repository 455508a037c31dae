#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qm::peers {

// A line-based control socket: a Unix socket (owner-only) where each line in is one request
// and each line out the answer to it, in order. The handler runs on the channel's own thread,
// one request at a time. Closing the channel ends every connection and removes the socket.
class ControlChannel {
 public:
  using Handler = std::function<std::string(std::string_view line)>;

  static std::expected<std::unique_ptr<ControlChannel>, std::string> open(
      const std::filesystem::path& path, Handler handler);
  ~ControlChannel();
  ControlChannel(const ControlChannel&) = delete;
  ControlChannel& operator=(const ControlChannel&) = delete;

  struct State;

 private:
  explicit ControlChannel(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Sends one request line to a control socket and answers the reply line (without its newline).
std::expected<std::string, std::string> control_request(const std::filesystem::path& path,
                                                        std::string_view line,
                                                        std::chrono::milliseconds timeout);

}  // namespace qm::peers
