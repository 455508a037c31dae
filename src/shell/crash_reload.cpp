/*
 * Grants a reload unless the last granted one is too recent; a refusal does not restart the wait.
 */
#include "shell/crash_reload.hpp"

namespace qm::shell {

bool CrashReload::reload_after_end_at(Clock::time_point now) {
  if (last_reload_ && now - *last_reload_ < quiet_) return false;
  last_reload_ = now;
  return true;
}

}  // namespace qm::shell
