#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace qm::tools {

struct PackIndex {
  std::vector<std::uint32_t> displacements;  // one per bucket
  std::vector<std::int32_t> slots;           // power-of-two length; record index or -1
};

// Chooses each bucket's displacement so that the program's asset hash sends every key to a slot
// of its own. Fails for duplicate keys (nothing can separate them).
std::expected<PackIndex, std::string> build_perfect_index(const std::vector<std::string>& keys);

// One standard Brotli stream of `data` at the highest quality.
std::string brotli_compress(const std::string& data);

// "'sha256-<Base64 of the SHA-256 digest>'": a content-security-policy hash source.
std::string sha256_hash_source(const std::string& data);

}  // namespace qm::tools
