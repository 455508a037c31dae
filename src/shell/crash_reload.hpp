#pragma once

#include <chrono>
#include <optional>

namespace qm::shell {

// Whether a window whose web process ended loads its page again. It does, unless its last
// reload after such an end was less than `quiet` ago: a page that takes its process down as it
// loads would otherwise be reloaded in a loop.
class CrashReload {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kQuiet{30};

  explicit CrashReload(Clock::duration quiet = kQuiet) : quiet_(quiet) {}

  // Records an end of the web process at `now` and answers whether to reload.
  bool reload_after_end_at(Clock::time_point now);

 private:
  Clock::duration quiet_;
  std::optional<Clock::time_point> last_reload_;
};

}  // namespace qm::shell
