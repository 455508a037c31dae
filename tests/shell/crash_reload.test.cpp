/*
 * Checks the rule that stops a crashing page from being reloaded in a loop: an end of the web
 * process earns a reload only when the quiet span has passed since the last one granted.
 */
#include "shell/crash_reload.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace qm::shell {
namespace {

using namespace std::chrono_literals;

TEST(CrashReload, ReloadsOnceAQuietSpanHasPassedSinceTheLastReload) {
  struct Case {
    const char* name;
    std::vector<std::chrono::seconds> ends;  // when the web process ended
    std::vector<bool> reloads;
  };
  const Case cases[] = {
      {"one end", {0s}, {true}},
      {"a second end soon after is not reloaded", {0s, 5s}, {true, false}},
      {"nor a third while the window stays down", {0s, 5s, 20s}, {true, false, false}},
      {"an end after the quiet span is", {0s, 31s}, {true, true}},
      {"the span counts from the last reload", {0s, 29s, 31s, 62s}, {true, false, true, true}},
  };
  for (const Case& c : cases) {
    // A fresh policy per case, since it remembers its last reload. With ends at 0, 29, 31 and 62
    // s, the refusal at 29 does not restart the span, so 31 passes, and 62 is then measured from
    // 31.
    CrashReload policy(30s);
    const auto start = CrashReload::Clock::time_point{} + 1000s;
    for (std::size_t i = 0; i < c.ends.size(); ++i) {
      EXPECT_EQ(policy.reload_after_end_at(start + c.ends[i]), c.reloads[i]) << c.name << " #" << i;
    }
  }
}

}  // namespace
}  // namespace qm::shell
