#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace qm::updater {

using MinisignKeyId = std::array<std::uint8_t, 8>;

// A minisign public-key file: an untrusted comment line, then Base64 of "Ed", the key id and
// the 32-byte Ed25519 key.
struct MinisignPublicKey {
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

// A minisign signature file (.minisig): an untrusted comment line; Base64 of the algorithm, the
// key id and the 64-byte signature; "trusted comment: " and its text; Base64 of the 64-byte
// global signature over the signature and that text.
struct MinisignSignature {
  enum class Algorithm {
    legacy,     // "Ed": signs the file itself
    prehashed,  // "ED": signs the file's BLAKE2b-512 hash
  };
  Algorithm algorithm = Algorithm::prehashed;
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

std::expected<MinisignPublicKey, std::string> parse_minisign_public_key(std::string_view file);
std::expected<MinisignSignature, std::string> parse_minisign_signature(std::string_view file);

// The key id as minisign prints it: the little-endian number in upper-case hex, without
// leading zeros.
std::string key_id_text(const MinisignKeyId& id);

}  // namespace qm::updater
