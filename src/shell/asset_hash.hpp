#pragma once

#include <cstdint>
#include <string_view>

namespace qm::shell {

// The perfect hash of the embedded asset index (hash and displace): a key's bucket picks the
// displacement that, used as the seed of a second hash, sends it to a slot of its own. The
// build-time packer chooses the displacements; the program applies the same functions, so a
// lookup is two hashes and one key comparison. Both sides must use exactly this code.
constexpr std::uint64_t asset_key_hash(std::string_view key, std::uint64_t seed) {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ (seed * 0x9e3779b97f4a7c15ULL);
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  // FNV alone mixes the high bits poorly and slots use the low ones: finish with a mixer.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

constexpr std::size_t asset_bucket(std::string_view key, std::size_t bucket_count) {
  return static_cast<std::size_t>(asset_key_hash(key, 0) % bucket_count);
}

constexpr std::size_t asset_slot(std::string_view key, std::uint32_t displacement,
                                 std::size_t slot_count) {
  return static_cast<std::size_t>(asset_key_hash(key, std::uint64_t(displacement) + 1) &
                                  (slot_count - 1));
}

}  // namespace qm::shell
