#pragma once

#include <chrono>
#include <vector>

namespace qm::peers {

// How many requests a peer held at once, from when each arrived. The peer answers every request
// only `hold` after it arrives, so request j is still open when request i arrives if j came at
// most `hold` earlier; a request sent only after j's answer arrives later than that. (The peers'
// meters count a request until the server is done with it, which on a loaded machine can still
// be running when the next request, sent after that answer, arrives: they may read one too many.)
int peak_held(std::vector<std::chrono::steady_clock::time_point> arrivals,
              std::chrono::steady_clock::duration hold);

}  // namespace qm::peers
