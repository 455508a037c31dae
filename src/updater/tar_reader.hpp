#pragma once

#include "updater/gzip_file.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm::updater {

// One member of a tar archive, with the long names of GNU ('L') and pax ('x') headers already
// applied. Those headers, pax globals ('g') and GNU long link names ('K') are never returned.
struct TarMember {
  std::string name;
  char type = '0';  // the header's type flag; '\0' is turned into '0'
  std::uint64_t size = 0;
  std::uint32_t mode = 0;
};

// Reads ustar, GNU and pax archives member by member, without seeking. Header checksums are
// checked; the end is the first all-zero block.
class TarReader {
 public:
  explicit TarReader(GzipFile& source) : source_(source) {}

  // The next member, or nothing at the end of the archive. Skips what is left of the previous
  // member's data.
  std::expected<std::optional<TarMember>, std::string> next();

  // Hands the current member's data to `sink` in pieces; a false answer stops with `stopped`.
  std::expected<void, std::string> read_data(const std::function<bool(std::string_view)>& sink);

 private:
  std::expected<void, std::string> read_exact(char* out, std::size_t size);
  std::expected<void, std::string> skip(std::uint64_t size);
  std::expected<std::string, std::string> read_small_data(std::uint64_t size);
  std::expected<void, std::string> apply_pax(std::string_view records);

  GzipFile& source_;
  std::uint64_t remaining_ = 0;  // unread data of the current member
  std::uint64_t padding_ = 0;    // up to the next 512-byte block
  std::optional<std::string> long_name_;
  std::optional<std::uint64_t> pax_size_;
};

}  // namespace qm::updater
