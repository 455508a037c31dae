#pragma once

#include "updater/download_event.hpp"
#include "updater/update_error.hpp"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace qm::updater {

struct DownloadTarget {
  std::string url;
  std::filesystem::path file;  // created or truncated
  std::uint64_t max_bytes = 0;
  std::string extra_ca_pem;
};

// Streams the body of `target.url` into `target.file`, reporting progress. A status outside
// 200-299, a body over the cap (declared or actual), a cut-short body or a failed write is an
// error; the caller removes the file.
boost::asio::awaitable<std::expected<void, UpdateError>> download_to_file(
    DownloadTarget target, ProgressCallback progress);

}  // namespace qm::updater
