#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

namespace qm::updater {

// The download's progress as the pages receive it: "Started" with the content length (when the
// server declared one), "Progress" with each chunk's length, "Finished".
struct DownloadStarted {
  std::optional<std::uint64_t> content_length;
};
struct DownloadProgress {
  std::size_t chunk_length = 0;
};
struct DownloadFinished {};

using DownloadEvent = std::variant<DownloadStarted, DownloadProgress, DownloadFinished>;

// Called in order and never two at once, but on the async runtime's workers, not on the shell's
// own thread: the shell hops to its thread from here.
using ProgressCallback = std::function<void(const DownloadEvent&)>;

}  // namespace qm::updater
