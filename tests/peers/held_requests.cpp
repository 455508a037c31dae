/*
 * Sorts the arrivals and, at each one, counts those whose hold has not run out; a peak can only
 * occur at an arrival.
 */
#include "peers/held_requests.hpp"

#include <algorithm>

namespace qm::peers {

int peak_held(std::vector<std::chrono::steady_clock::time_point> arrivals,
              std::chrono::steady_clock::duration hold) {
  std::ranges::sort(arrivals);
  int peak = 0;
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    int held = 0;
    for (std::size_t j = 0; j <= i; ++j) held += arrivals[i] < arrivals[j] + hold;
    peak = std::max(peak, held);
  }
  return peak;
}

}  // namespace qm::peers
