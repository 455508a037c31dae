/*
 * Guards one vector of requests with one mutex, held for the whole of each method. Readers get
 * copies, so a result stays unchanged while other threads add or clear.
 */
#include "peers/request_log.hpp"

namespace qm::peers {

void RequestLog::add(Request request) {
  std::lock_guard lock(mutex_);
  requests_.push_back(std::move(request));
}

std::vector<Request> RequestLog::all() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<Request> RequestLog::to(std::string_view path) const {
  std::lock_guard lock(mutex_);
  std::vector<Request> out;
  for (const auto& request : requests_) {
    if (request.path == path) out.push_back(request);
  }
  return out;
}

std::vector<Request> RequestLog::since(std::size_t index) const {
  std::lock_guard lock(mutex_);
  // An index at or past the end, as after a clear(), gives an empty list and never reaches the
  // iterator arithmetic below.
  if (index >= requests_.size()) return {};
  return {requests_.begin() + static_cast<std::ptrdiff_t>(index), requests_.end()};
}

std::size_t RequestLog::size() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

void RequestLog::clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

}  // namespace qm::peers
