#pragma once

#include "emblems/ranked_emblems.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <string>

namespace qm::emblems {

struct EmblemSource {
  // The static-asset host's emblem folder address; the file name is appended after a "/".
  std::string base_url;
  // Extra authority trusted besides the system's (the simulators' CA); empty in release.
  std::string extra_ca_pem;
};

// One pass: creates the emblem folder when missing and downloads, one after another, the tiers
// whose file is not there yet. Each download is announced on the standard output; a tier the
// host refuses is skipped with a line on the error stream; any other failure ends the pass with
// "Error descargando emblemas: {}". Never throws; nothing is retried before the next start.
boost::asio::awaitable<void> download_ranked_emblems(boost::asio::any_io_executor executor,
                                                     EmblemPlace place, EmblemSource source);

}  // namespace qm::emblems
