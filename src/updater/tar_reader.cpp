/*
 * Walks a tar archive as a forward-only stream of 512-byte blocks. The caller alternates between
 * next(), which returns a member's header, and read_data(), which delivers its contents; reading
 * the data is optional, since next() first skips whatever is left. Two counters track the unread
 * data and padding. Long names and sizes from extension headers are held until the member they
 * describe arrives.
 */
#include "updater/tar_reader.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace qm::updater {

namespace {

constexpr std::size_t kBlock = 512;
// Long names and pax records are held in memory; no sane archive needs more.
constexpr std::uint64_t kMetadataLimit = std::uint64_t{1} << 20;

// A value that fills its whole field has no terminating NUL, so the view is bounded by the length
// first and cut at a NUL only if there is one.
std::string_view field(const std::array<char, kBlock>& block, std::size_t offset,
                       std::size_t length) {
  std::string_view view(block.data() + offset, length);
  return view.substr(0, view.find('\0'));
}

// Octal digits, space- or NUL-padded, or GNU's base-256 form (high bit of the first byte set).
std::optional<std::uint64_t> number_field(const std::array<char, kBlock>& block, std::size_t offset,
                                          std::size_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data() + offset);
  if (bytes[0] & 0x80) {
    if (bytes[0] != 0x80) return std::nullopt;  // negative or too large
    std::uint64_t value = 0;
    for (std::size_t i = 1; i < length; ++i) {
      // If the top byte is already in use, the next shift would push bits out, so the number does
      // not fit.
      if (value >> 56) return std::nullopt;
      value = (value << 8) | bytes[i];
    }
    return value;
  }
  std::string_view text(block.data() + offset, length);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // The explicit length 2 keeps the NUL in the search set; a plain literal would end before it.
  const auto end = text.find_first_of(std::string_view(" \0", 2));
  text = text.substr(0, end);
  // A blank field counts as 0, not as damage.
  if (text.empty()) return 0;
  std::uint64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 8);
  // Stopping early means a character that is no octal digit, such as the 8 in "0000684". By
  // contrast "0000644" gives 420.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

bool checksum_matches(const std::array<char, kBlock>& block) {
  const auto stored = number_field(block, 148, 8);
  if (!stored) return false;
  std::uint64_t unsigned_sum = 0;
  std::int64_t signed_sum = 0;  // some old writers summed signed chars
  for (std::size_t i = 0; i < kBlock; ++i) {
    // The checksum cannot include itself, so its own eight bytes are summed as spaces.
    const char c = (i >= 148 && i < 156) ? ' ' : block[i];
    unsigned_sum += static_cast<unsigned char>(c);
    signed_sum += static_cast<signed char>(c);
  }
  return *stored == unsigned_sum || static_cast<std::int64_t>(*stored) == signed_sum;
}

}  // namespace

// A single read may give fewer bytes than asked for, so it repeats until the buffer is full. A
// read of 0 bytes means the input ended too soon.
std::expected<void, std::string> TarReader::read_exact(char* out, std::size_t size) {
  while (size > 0) {
    auto got = source_.read(std::span<char>(out, size));
    if (!got) return std::unexpected(got.error());
    if (*got == 0) return std::unexpected(std::string("the update archive is truncated"));
    out += *got;
    size -= *got;
  }
  return {};
}

// The data is read and thrown away in pieces: 40,000 bytes go as 16,384, 16,384 and 7,232.
std::expected<void, std::string> TarReader::skip(std::uint64_t size) {
  std::array<char, 1 << 14> scratch{};
  while (size > 0) {
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, scratch.size()));
    if (auto read = read_exact(scratch.data(), piece); !read) return read;
    size -= piece;
  }
  return {};
}

std::expected<std::string, std::string> TarReader::read_small_data(std::uint64_t size) {
  // The limit is tested before the string is allocated, so a header claiming a huge size costs no
  // memory.
  if (size > kMetadataLimit) {
    return std::unexpected(std::string("the update archive has an oversized header"));
  }
  std::string data(static_cast<std::size_t>(size), '\0');
  if (auto read = read_exact(data.data(), data.size()); !read) return std::unexpected(read.error());
  // The data is used up, but padding_ stays set for next() to skip.
  remaining_ = 0;
  return data;
}

// Records are "<length> <key>=<value>\n", the length counting the whole record.
std::expected<void, std::string> TarReader::apply_pax(std::string_view records) {
  const auto bad = [] {
    return std::unexpected(std::string("the update archive has a bad pax header"));
  };
  while (!records.empty()) {
    const auto space = records.find(' ');
    std::size_t length = 0;
    // These tests keep both the substr and the remove_prefix below within the text. For "12
    // path=abc\n" the space is at 2 and the length is 12, so the record is the 8 characters from
    // position 3, "path=abc".
    if (space == std::string_view::npos ||
        std::from_chars(records.data(), records.data() + space, length).ec != std::errc() ||
        length <= space + 1 || length > records.size() || records[length - 1] != '\n') {
      return bad();
    }
    const std::string_view record = records.substr(space + 1, length - space - 2);
    records.remove_prefix(length);
    const auto equals = record.find('=');
    if (equals == std::string_view::npos) return bad();
    const std::string_view key = record.substr(0, equals);
    const std::string_view value = record.substr(equals + 1);
    if (key == "path") {
      long_name_ = std::string(value);
    } else if (key == "size") {
      std::uint64_t size = 0;
      if (std::from_chars(value.data(), value.data() + value.size(), size).ec != std::errc()) {
        return bad();
      }
      pax_size_ = size;
    }
  }
  return {};
}

std::expected<std::optional<TarMember>, std::string> TarReader::next() {
  while (true) {
    // The stream must stand on a block boundary before a header is read, whether the previous data
    // was read fully, partly or not at all.
    if (auto skipped = skip(remaining_ + padding_); !skipped)
      return std::unexpected(skipped.error());
    remaining_ = 0;
    padding_ = 0;

    std::array<char, kBlock> block{};
    if (auto read = read_exact(block.data(), block.size()); !read) {
      return std::unexpected(read.error());
    }
    // This must precede the checksum test: an all-zero block stores 0 but sums to 256 because of
    // the eight spaces, and would be reported as damaged.
    if (std::all_of(block.begin(), block.end(), [](char c) { return c == '\0'; })) {
      return std::nullopt;
    }
    if (!checksum_matches(block)) {
      return std::unexpected(std::string("the update archive has a damaged header"));
    }
    const auto size = number_field(block, 124, 12);
    const auto mode = number_field(block, 100, 8);
    if (!size || !mode) return std::unexpected(std::string("the update archive has a bad header"));

    TarMember member;
    member.type = block[156] == '\0' ? '0' : block[156];
    // A pax size overrides the header's, whose 11 octal digits end just below 8 GiB.
    member.size = pax_size_.value_or(*size);
    member.mode = static_cast<std::uint32_t>(*mode & 07777);
    remaining_ = member.size;
    // A size of 1000 leaves 488 bytes in its last block, so 24 follow as padding. The outer
    // remainder turns 512 into 0 for a size such as 1024.
    padding_ = (kBlock - member.size % kBlock) % kBlock;

    // The data of 'K' and 'g' is read too, then dropped, so that the loop can go on to the next
    // header.
    if (member.type == 'L' || member.type == 'K' || member.type == 'x' || member.type == 'g') {
      auto data = read_small_data(member.size);
      if (!data) return std::unexpected(data.error());
      if (member.type == 'L') {
        long_name_ = data->substr(0, data->find('\0'));
      } else if (member.type == 'x') {
        if (auto applied = apply_pax(*data); !applied) return std::unexpected(applied.error());
      }
      continue;
    }

    if (long_name_) {
      member.name = std::move(*long_name_);
    } else {
      member.name = std::string(field(block, 0, 100));
      // POSIX ustar splits long names into a prefix; GNU's "ustar  " magic uses that space for
      // other fields.
      if (std::memcmp(block.data() + 257, "ustar\0", 6) == 0) {
        // A prefix "usr/share" and a name "doc/a" give "usr/share/doc/a".
        const auto prefix = field(block, 345, 155);
        if (!prefix.empty()) member.name = std::string(prefix) + "/" + member.name;
      }
    }
    // The overrides hold for one member only; left set, they would rename or resize the next one.
    long_name_.reset();
    pax_size_.reset();
    return member;
  }
}

std::expected<void, std::string> TarReader::read_data(
    const std::function<bool(std::string_view)>& sink) {
  std::array<char, 1 << 16> buffer{};
  while (remaining_ > 0) {
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, buffer.size()));
    if (auto read = read_exact(buffer.data(), piece); !read) return read;
    // The count drops before the sink is asked, since the piece has already left the stream. After
    // a stop, next() can therefore still skip exactly the rest.
    remaining_ -= piece;
    if (!sink(std::string_view(buffer.data(), piece))) {
      return std::unexpected(std::string("stopped"));
    }
  }
  return {};
}

}  // namespace qm::updater
