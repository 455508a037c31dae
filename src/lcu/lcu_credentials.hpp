#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace qm::lcu {

// The running game client's access data, read from its lockfile.
struct LcuCredentials {
  std::uint16_t port = 0;
  std::string password;  // never logged
  friend bool operator==(const LcuCredentials&, const LcuCredentials&) = default;
};

// "LeagueClient:pid:port:password:protocol". Errors: "Formato de lockfile inválido",
// "Puerto LCU inválido en lockfile".
std::expected<LcuCredentials, std::string> parse_lockfile(std::string_view text);

}  // namespace qm::lcu
