/*
 * Writes a PNG image by hand, with no compression library. make_emblem_png draws the pixels row by
 * row into a buffer, zlib_stored wraps that buffer in a zlib stream, and put_chunk frames it with
 * length and checksum. Two checksums are involved: Adler-32 over the raw rows inside the stream,
 * CRC-32 over each chunk.
 */
#include "peers/gen/png.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace qm::peers::gen {
namespace {

std::uint32_t crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFU;
  for (unsigned char byte : bytes) c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

std::uint32_t adler32(std::string_view bytes) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (unsigned char byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// PNG and the zlib trailer want the most significant byte first, whatever the machine's own order.
void put_u32(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

// The length counts the data alone, while the checksum also covers the type, hence the joined
// copy.
void put_chunk(std::string& out, std::string_view type, std::string_view data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  std::string typed(type);
  typed += data;
  out += typed;
  put_u32(out, crc32(typed));
}

// zlib stream made of stored (uncompressed) deflate blocks.
std::string zlib_stored(std::string_view raw) {
  std::string out{"\x78\x01", 2};
  std::size_t offset = 0;
  // Runs at least once, so that empty input still gets its final block. A block's length field has
  // 16 bits, which caps it at 65535 bytes: 70000 bytes become blocks of 65535 and 4465.
  do {
    const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    out.push_back(static_cast<char>(~length & 0xFF));
    out.push_back(static_cast<char>((~length >> 8) & 0xFF));
    out.append(raw.substr(offset, length));
    offset += length;
  } while (offset < raw.size());
  put_u32(out, adler32(raw));
  return out;
}

}  // namespace

std::string make_emblem_png(int size, Rgb colour) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(size) * (static_cast<std::size_t>(size) * 4 + 1));
  const int centre = size / 2;
  for (int y = 0; y < size; ++y) {
    raw.push_back('\0');  // filter: none
    for (int x = 0; x < size; ++x) {
      // Adding the horizontal and vertical distance gives a diamond. For size 64 the centre is 32,
      // the diamond reaches distance 31 and the core 10.
      const int distance = std::abs(x - centre) + std::abs(y - centre);
      const bool inside = distance <= centre - 1;
      const bool core = distance <= centre / 3;
      auto lighten = [&](std::uint8_t c) {
        return static_cast<char>(core ? c + (255 - c) / 2 : c);
      };
      raw.push_back(inside ? lighten(colour.r) : '\0');
      raw.push_back(inside ? lighten(colour.g) : '\0');
      raw.push_back(inside ? lighten(colour.b) : '\0');
      raw.push_back(inside ? static_cast<char>(0xFF) : '\0');
    }
  }

  std::string png{"\x89PNG\r\n\x1a\n", 8};
  std::string header;
  put_u32(header, static_cast<std::uint32_t>(size));
  put_u32(header, static_cast<std::uint32_t>(size));
  // The explicit length matters: the text holds zero bytes, at which a plain literal would end.
  header += std::string{"\x08\x06\x00\x00\x00", 5};  // 8-bit RGBA, deflate, no interlace
  put_chunk(png, "IHDR", header);
  put_chunk(png, "IDAT", zlib_stored(raw));
  put_chunk(png, "IEND", "");
  return png;
}

}  // namespace qm::peers::gen
