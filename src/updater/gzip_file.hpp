#pragma once

#include <zlib.h>

#include <cstddef>
#include <expected>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qm::updater {

// Reads the decompressed bytes of a gzip file, a piece at a time. Only the first gzip member is
// read; what follows it is ignored. Not movable: zlib's state points back at its stream.
class GzipFile {
 public:
  static std::expected<std::unique_ptr<GzipFile>, std::string> open(
      const std::filesystem::path& path);
  ~GzipFile();
  GzipFile(const GzipFile&) = delete;
  GzipFile& operator=(const GzipFile&) = delete;

  // Fills `out` as far as the data goes; 0 only at the end of the compressed data.
  std::expected<std::size_t, std::string> read(std::span<char> out);

 private:
  GzipFile() = default;

  std::ifstream in_;
  z_stream stream_{};
  bool initialised_ = false;
  bool finished_ = false;
  std::vector<unsigned char> input_ = std::vector<unsigned char>(std::size_t{1} << 16);
};

}  // namespace qm::updater
