/*
 * Writes tar archives byte by byte and compresses them in memory. make_tar turns each item into a
 * 512-byte header followed by padded data, without judging names or types, and gzip wraps the
 * result.
 */
#include "tar_builder.hpp"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace qm::updater::testing {

namespace {

// Does no bounds check: offset plus text length must stay within the 512 bytes.
void put(std::array<char, 512>& block, std::size_t offset, std::string_view text) {
  std::memcpy(block.data() + offset, text.data(), text.size());
}

// Writes width - 1 digits and leaves the field's last byte alone: mode 0644 in width 8 becomes
// `0000644`.
void put_octal(std::array<char, 512>& block, std::size_t offset, std::size_t width,
               unsigned long long value) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%0*llo", static_cast<int>(width - 1), value);
  put(block, offset, std::string_view(text.data(), width - 1));
}

}  // namespace

std::string make_tar(const std::vector<TarItem>& items) {
  std::string out;
  for (const auto& item : items) {
    std::array<char, 512> block{};
    put(block, 0, item.name.substr(0, 100));
    put_octal(block, 100, 8, item.mode);
    put_octal(block, 108, 8, 0);
    put_octal(block, 116, 8, 0);
    put_octal(block, 124, 12, item.data.size());
    put_octal(block, 136, 12, 1700000000);
    block[156] = item.type;
    put(block, 157, item.link.substr(0, 100));
    put(block, 257,
        std::string_view("ustar\0"
                         "00",
                         8));
    // The checksum is defined over a header whose checksum field holds eight spaces, so they must
    // be in place before summing.
    put(block, 148, "        ");
    unsigned sum = 0;
    for (const char c : block) sum += static_cast<unsigned char>(c);
    put_octal(block, 148, 7, sum);
    out.append(block.data(), block.size());
    out += item.data;
    // Pads to a full block: 5000 bytes leave 392 in the last one and get 120 zeros; exact
    // multiples get none.
    out.append((512 - item.data.size() % 512) % 512, '\0');
  }
  out.append(1024, '\0');
  return out;
}

std::string gzip(std::string_view bytes) {
  z_stream stream{};
  // Adding 16 to the window bits selects a gzip wrapper instead of a zlib one.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound reserves enough room for the single Z_FINISH call to complete.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace qm::updater::testing
