#pragma once

#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

#include "peers/request.hpp"

namespace qm::peers {

// Every request a simulated peer received, in arrival order, for tests to assert on exactly
// what was sent. Kept in memory only. Safe to use from any thread.
class RequestLog {
 public:
  void add(Request request);
  std::vector<Request> all() const;
  std::vector<Request> to(std::string_view path) const;  // by exact path
  std::vector<Request> since(std::size_t index) const;   // from the index-th request on
  std::size_t size() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
};

}  // namespace qm::peers
