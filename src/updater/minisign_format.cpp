/*
 * Parses the text of minisign key and signature files into fixed-size fields, and prints key ids.
 * Both parsers work alike: split the file into lines, insist on the exact line count, check the
 * comment prefixes, decode the Base64 lines and check each decoded length before copying bytes
 * out. They judge form only; no cryptographic check happens here. The first failure ends parsing
 * with a message naming the line at fault.
 */
#include "updater/minisign_format.hpp"

#include "updater/base64.hpp"

#include <cstring>
#include <vector>

namespace qm::updater {

namespace {

// The trailing space belongs to the prefix, so a comment line that ends at the colon is refused.
constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// Lines without their "\n" (or "\r\n"); one final line break is allowed, nothing after it.
std::vector<std::string_view> split_lines(std::string_view text) {
  // "a\nb\n" gives two lines, because nothing is left after the last break. "a\nb\n\n" gives
  // three, the last one empty, and so fails the callers' line counts.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Reads N bytes without looking at the size of `from`; callers check the decoded length first.
template <std::size_t N>
void copy_bytes(std::array<std::uint8_t, N>& out, std::string_view from) {
  std::memcpy(out.data(), from.data(), N);
}

std::string lines_text(std::size_t count) {
  return count == 1 ? "1 line" : std::to_string(count) + " lines";
}

}  // namespace

std::expected<MinisignPublicKey, std::string> parse_minisign_public_key(std::string_view file) {
  const auto fail = [](std::string_view why) {
    return std::unexpected("the update key is not a minisign public key: " + std::string(why));
  };
  const auto lines = split_lines(file);
  if (lines.size() != 2) return fail("it has " + lines_text(lines.size()) + ", not 2");
  if (!lines[0].starts_with(kUntrustedPrefix)) {
    return fail("its first line is not an untrusted comment");
  }
  const auto raw = decode_base64(lines[1]);
  if (!raw) return fail("its key line is not Base64");
  // 42 bytes are 2 of algorithm, 8 of key id and 32 of key, which is where the offsets 2 and 10
  // below come from.
  if (raw->size() != 42)
    return fail("its key line holds " + std::to_string(raw->size()) + " bytes, not 42");
  if (raw->substr(0, 2) != "Ed") return fail("it is not an Ed25519 key");
  MinisignPublicKey key;
  copy_bytes(key.key_id, std::string_view(*raw).substr(2, 8));
  copy_bytes(key.key, std::string_view(*raw).substr(10, 32));
  return key;
}

std::expected<MinisignSignature, std::string> parse_minisign_signature(std::string_view file) {
  const auto fail = [](std::string_view why) {
    return std::unexpected("the update signature is not a minisign signature: " + std::string(why));
  };
  const auto lines = split_lines(file);
  if (lines.size() != 4) return fail("it has " + lines_text(lines.size()) + ", not 4");
  if (!lines[0].starts_with(kUntrustedPrefix)) {
    return fail("its first line is not an untrusted comment");
  }
  const auto raw = decode_base64(lines[1]);
  if (!raw) return fail("its signature line is not Base64");
  // 74 bytes are 2 of algorithm, 8 of key id and 64 of signature.
  if (raw->size() != 74) {
    return fail("its signature line holds " + std::to_string(raw->size()) + " bytes, not 74");
  }
  MinisignSignature signature;
  const std::string_view algorithm = std::string_view(*raw).substr(0, 2);
  // The two algorithms differ only in the case of the second letter, so this comparison must stay
  // case-sensitive.
  if (algorithm == "ED") {
    signature.algorithm = MinisignSignature::Algorithm::prehashed;
  } else if (algorithm == "Ed") {
    signature.algorithm = MinisignSignature::Algorithm::legacy;
  } else {
    return fail("its algorithm is not Ed or ED");
  }
  copy_bytes(signature.key_id, std::string_view(*raw).substr(2, 8));
  copy_bytes(signature.signature, std::string_view(*raw).substr(10, 64));
  if (!lines[2].starts_with(kTrustedPrefix)) {
    return fail("its third line is not a trusted comment");
  }
  // Stored without its prefix and line ending; verify_and_install matches this text against the
  // update's version and platform.
  signature.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  const auto global = decode_base64(lines[3]);
  if (!global) return fail("its global signature line is not Base64");
  if (global->size() != 64) {
    return fail("its global signature line holds " + std::to_string(global->size()) +
                " bytes, not 64");
  }
  copy_bytes(signature.global_signature, *global);
  return signature;
}

// Reads the id as a little-endian number, so the last byte is printed first. The bytes 34 12
// followed by six zeros give "0000000000001234", which is returned as "1234"; an id of all zeros
// gives "0".
std::string key_id_text(const MinisignKeyId& id) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (auto it = id.rbegin(); it != id.rend(); ++it) {
    out += kHex[*it >> 4];
    out += kHex[*it & 0xF];
  }
  // minisign prints the number without leading zeros.
  const auto first = out.find_first_not_of('0');
  return first == std::string::npos ? std::string("0") : out.substr(first);
}

}  // namespace qm::updater
