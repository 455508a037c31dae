/*
 * Decompresses a gzip file through zlib in pieces as large as the caller's buffer. open checks the
 * magic bytes and sets up the inflater; read then alternates between refilling input_ from the
 * file and inflating into `out`. The z_stream carries unread input and position from one read to
 * the next.
 */
#include "updater/gzip_file.hpp"

namespace qm::updater {

std::expected<std::unique_ptr<GzipFile>, std::string> GzipFile::open(
    const std::filesystem::path& path) {
  std::unique_ptr<GzipFile> file(new GzipFile());
  file->in_.open(path, std::ios::binary);
  if (!file->in_) return std::unexpected(std::string("the update archive could not be opened"));
  char magic[2] = {};
  file->in_.read(magic, 2);
  if (file->in_.gcount() != 2 || static_cast<unsigned char>(magic[0]) != 0x1f ||
      static_cast<unsigned char>(magic[1]) != 0x8b) {
    return std::unexpected(std::string("the update is not a gzip-compressed tar archive"));
  }
  // inflate parses the gzip header itself, so it must see the two magic bytes again.
  file->in_.seekg(0);
  // 16 + MAX_WBITS: a gzip wrapper, not zlib's own.
  if (inflateInit2(&file->stream_, 16 + MAX_WBITS) != Z_OK) {
    return std::unexpected(std::string("the decompressor could not be set up"));
  }
  // Set only after a successful setup, so the destructor never ends a stream that was not started.
  file->initialised_ = true;
  return file;
}

GzipFile::~GzipFile() {
  if (initialised_) inflateEnd(&stream_);
}

std::expected<std::size_t, std::string> GzipFile::read(std::span<char> out) {
  stream_.next_out = reinterpret_cast<Bytef*>(out.data());
  stream_.avail_out = static_cast<uInt>(out.size());
  while (stream_.avail_out > 0 && !finished_) {
    if (stream_.avail_in == 0) {
      in_.read(reinterpret_cast<char*>(input_.data()), static_cast<std::streamsize>(input_.size()));
      const auto got = in_.gcount();
      // Input ran out before inflate reported Z_STREAM_END, so the data is cut short.
      if (got <= 0) {
        if (in_.bad()) return std::unexpected(std::string("the update archive could not be read"));
        return std::unexpected(std::string("the update archive is truncated"));
      }
      stream_.next_in = input_.data();
      stream_.avail_in = static_cast<uInt>(got);
    }
    const int rc = inflate(&stream_, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
      finished_ = true;
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
      return std::unexpected("the update archive is corrupt: " +
                             std::string(stream_.msg != nullptr ? stream_.msg : "inflate failed"));
    }
  }
  // For a 512-byte `out` with 112 bytes left unfilled this gives 400.
  return out.size() - stream_.avail_out;
}

}  // namespace qm::updater
