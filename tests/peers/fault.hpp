#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace qm::peers {

enum class FaultKind {
  status,          // answer `code` with `body` (a small JSON error when empty)
  stall,           // answer nothing for `delay`, then close the connection
  latency,         // answer normally after `delay`
  reset,           // reset the connection right after reading the request
  reset_mid_body,  // send the head and half the body, then reset the connection
  truncated_body,  // send the head and half the body, then close the connection cleanly
  non_json_body,   // 200 with an HTML page
  empty_ok,        // 200 with an empty body
  no_content,      // 204
  huge_body,       // 200 with a valid JSON document of `amount` bytes
  deep_json,       // 200 with arrays nested `amount` levels deep
};

// One misbehaviour of a simulated peer, applied to one request.
struct Fault {
  FaultKind kind = FaultKind::status;
  unsigned code = 500;
  std::chrono::milliseconds delay{0};
  std::size_t amount = 0;
  std::string body;

  static Fault http_status(unsigned code, std::string body = {});
  static Fault stall(std::chrono::milliseconds delay);
  static Fault latency(std::chrono::milliseconds delay);
  static Fault reset();
  static Fault reset_mid_body();
  static Fault truncated_body();
  static Fault non_json_body();
  static Fault empty_ok();
  static Fault no_content();
  static Fault huge_body(std::size_t bytes = std::size_t{16} << 20);
  static Fault deep_json(std::size_t depth = 1000);
};

// Faults scripted per route (the route pattern a server registered, or "*" for any route).
// Queued faults are used one per request in order; a standing fault applies to every request
// of its route once the queue is empty, until cleared. Safe to use from any thread.
class FaultScript {
 public:
  void push(std::string route, Fault fault, int times = 1);
  void always(std::string route, Fault fault);
  void clear(std::string_view route);
  void clear();

  // The fault for the next request of `route`, if any; consumes a queued one.
  std::optional<Fault> take(std::string_view route);

 private:
  std::optional<Fault> take_locked(std::string_view route);

  std::mutex mutex_;
  std::map<std::string, std::deque<Fault>, std::less<>> queued_;
  std::map<std::string, Fault, std::less<>> standing_;
};

}  // namespace qm::peers
