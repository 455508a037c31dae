/*
 * Counts what a simulated peer sees: handshakes, requests by path, and requests in flight by kind
 * with their peak. The recording calls and the readers share one mutex, so each reader gets a
 * consistent single value, but two reads in a row may straddle a change. A Flight raises its
 * gauges when made and lowers them when destroyed.
 */
#include "peers/meters.hpp"

namespace qm::peers {

std::size_t Meters::requests(std::string_view path) const {
  std::lock_guard lock(mutex_);
  // Looks up without adding, so asking for a path not yet seen gives 0 and leaves the map alone.
  auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

std::size_t Meters::requests_total() const {
  std::lock_guard lock(mutex_);
  return requests_total_;
}

std::size_t Meters::handshakes_accepted() const {
  std::lock_guard lock(mutex_);
  return handshakes_accepted_;
}

std::size_t Meters::handshakes_failed() const {
  std::lock_guard lock(mutex_);
  return handshakes_failed_;
}

int Meters::in_flight(std::string_view kind) const {
  std::lock_guard lock(mutex_);
  auto it = gauges_.find(kind);
  return it == gauges_.end() ? 0 : it->second.now;
}

int Meters::peak_in_flight(std::string_view kind) const {
  std::lock_guard lock(mutex_);
  auto it = gauges_.find(kind);
  return it == gauges_.end() ? 0 : it->second.peak;
}

void Meters::reset() {
  std::lock_guard lock(mutex_);
  requests_.clear();
  requests_total_ = 0;
  handshakes_accepted_ = 0;
  handshakes_failed_ = 0;
  // Requests still in flight keep their count so that the gauges never go negative.
  for (auto& [kind, gauge] : gauges_) gauge.peak = gauge.now;
}

void Meters::on_handshake(bool accepted) {
  std::lock_guard lock(mutex_);
  ++(accepted ? handshakes_accepted_ : handshakes_failed_);
}

void Meters::on_request(std::string_view path) {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(path);
  // A string is made only for a path's first request; later ones are found by the view.
  if (it == requests_.end()) it = requests_.emplace(std::string(path), 0).first;
  ++it->second;
  ++requests_total_;
}

// The Meters must outlive the Flight, which keeps a reference. A kind listed twice counts twice,
// here and in the destructor alike.
Meters::Flight::Flight(Meters& meters, std::vector<std::string> kinds)
    : meters_(meters), kinds_(std::move(kinds)) {
  std::lock_guard lock(meters_.mutex_);
  for (const auto& kind : kinds_) {
    auto& gauge = meters_.gauges_[kind];
    ++gauge.now;
    if (gauge.now > gauge.peak) gauge.peak = gauge.now;
  }
}

Meters::Flight::~Flight() {
  std::lock_guard lock(meters_.mutex_);
  for (const auto& kind : kinds_) --meters_.gauges_[kind].now;
}

}  // namespace qm::peers
