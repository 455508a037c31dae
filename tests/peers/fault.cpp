/*
 * Builds fault descriptions and keeps a mutex-guarded script of them per route. Callers fill the
 * script with queued or standing faults, and each take hands out at most one fault for one
 * request, trying the named route before "*". The factories set just the fields their kind needs
 * and leave the others at their defaults.
 */
#include "peers/fault.hpp"

namespace qm::peers {

Fault Fault::http_status(unsigned code, std::string body) {
  return Fault{.kind = FaultKind::status, .code = code, .body = std::move(body)};
}
Fault Fault::stall(std::chrono::milliseconds delay) {
  return Fault{.kind = FaultKind::stall, .delay = delay};
}
Fault Fault::latency(std::chrono::milliseconds delay) {
  return Fault{.kind = FaultKind::latency, .delay = delay};
}
Fault Fault::reset() {
  return Fault{.kind = FaultKind::reset};
}
Fault Fault::reset_mid_body() {
  return Fault{.kind = FaultKind::reset_mid_body};
}
Fault Fault::truncated_body() {
  return Fault{.kind = FaultKind::truncated_body};
}
Fault Fault::non_json_body() {
  return Fault{.kind = FaultKind::non_json_body};
}
Fault Fault::empty_ok() {
  return Fault{.kind = FaultKind::empty_ok};
}
Fault Fault::no_content() {
  return Fault{.kind = FaultKind::no_content};
}
Fault Fault::huge_body(std::size_t bytes) {
  return Fault{.kind = FaultKind::huge_body, .amount = bytes};
}
Fault Fault::deep_json(std::size_t depth) {
  return Fault{.kind = FaultKind::deep_json, .amount = depth};
}

void FaultScript::push(std::string route, Fault fault, int times) {
  std::lock_guard lock(mutex_);
  // With times at 0 the route still gets an empty queue, which take_locked treats as having no
  // queued fault.
  auto& queue = queued_[std::move(route)];
  for (int i = 0; i < times; ++i) queue.push_back(fault);
}

void FaultScript::always(std::string route, Fault fault) {
  std::lock_guard lock(mutex_);
  standing_.insert_or_assign(std::move(route), std::move(fault));
}

void FaultScript::clear(std::string_view route) {
  std::lock_guard lock(mutex_);
  if (auto it = queued_.find(route); it != queued_.end()) queued_.erase(it);
  if (auto it = standing_.find(route); it != standing_.end()) standing_.erase(it);
}

void FaultScript::clear() {
  std::lock_guard lock(mutex_);
  queued_.clear();
  standing_.clear();
}

std::optional<Fault> FaultScript::take(std::string_view route) {
  std::lock_guard lock(mutex_);
  // A standing fault on the route itself hides even the queued faults of "*".
  if (auto fault = take_locked(route)) return fault;
  return take_locked("*");
}

// The caller must hold mutex_, which one thread cannot lock twice. With one reset queued and a
// standing latency, the first call moves the reset out and later calls return copies of the
// latency.
std::optional<Fault> FaultScript::take_locked(std::string_view route) {
  if (auto it = queued_.find(route); it != queued_.end() && !it->second.empty()) {
    Fault fault = std::move(it->second.front());
    it->second.pop_front();
    return fault;
  }
  if (auto it = standing_.find(route); it != standing_.end()) return it->second;
  return std::nullopt;
}

}  // namespace qm::peers
