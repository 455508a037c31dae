#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A plain client for the simulators' own tests: it verifies the chain against the given CA
// and the name against `host`, as the companion's clients do.
namespace qm::peers::testing {

struct FetchOptions {
  std::uint16_t port = 0;
  std::string method = "GET";
  std::string target = "/";
  std::string body;
  std::string ca_pem;
  std::string host = "127.0.0.1";
  std::optional<std::string> authorization;
  std::chrono::milliseconds timeout{5000};
};

struct Fetched {
  unsigned status = 0;
  std::string body;
  std::string content_type;
};

std::expected<Fetched, std::string> fetch(const FetchOptions& options);

class WsClient {
 public:
  static std::expected<std::unique_ptr<WsClient>, std::string> connect(
      std::uint16_t port, const std::string& ca_pem, std::optional<std::string> authorization);
  ~WsClient();

  std::expected<void, std::string> send_text(const std::string& text);
  std::expected<void, std::string> ping(const std::string& payload);
  // The next text frame; "timeout" when none came in time (the read stays pending).
  std::expected<std::string, std::string> read_text(std::chrono::milliseconds timeout);
  std::vector<std::string> pongs() const;
  std::string negotiated_protocol() const;

  struct Impl;

 private:
  explicit WsClient(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm::peers::testing
