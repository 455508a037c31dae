#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qm::peers {

// What a simulated peer has seen, counted as it happens. Safe to read from any thread.
// A request belongs to one or more kinds: its route pattern always, plus any kind the
// simulator adds (such as the team a looked-up summoner plays for).
class Meters {
 public:
  std::size_t requests(std::string_view path) const;  // by exact path, query excluded
  std::size_t requests_total() const;
  std::size_t handshakes_accepted() const;
  std::size_t handshakes_failed() const;
  int in_flight(std::string_view kind) const;
  int peak_in_flight(std::string_view kind) const;
  void reset();

  // Recording side, used by the server.
  void on_handshake(bool accepted);
  void on_request(std::string_view path);

  // Counts the request as in flight for each of its kinds for as long as it lives.
  class Flight {
   public:
    Flight(Meters& meters, std::vector<std::string> kinds);
    Flight(const Flight&) = delete;
    Flight& operator=(const Flight&) = delete;
    ~Flight();

   private:
    Meters& meters_;
    std::vector<std::string> kinds_;
  };

 private:
  struct Gauge {
    int now = 0;
    int peak = 0;
  };

  mutable std::mutex mutex_;
  std::map<std::string, std::size_t, std::less<>> requests_;
  std::size_t requests_total_ = 0;
  std::size_t handshakes_accepted_ = 0;
  std::size_t handshakes_failed_ = 0;
  std::map<std::string, Gauge, std::less<>> gauges_;
};

}  // namespace qm::peers
