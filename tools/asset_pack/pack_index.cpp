/*
 * Builds the lookup tables of a perfect hash over asset keys, and turns asset bytes into Brotli
 * streams and policy hash strings. The index is computed by search: keys are grouped into buckets,
 * and each bucket tries displacements until all its keys land on free slots. Bucket and slot come
 * from the shared asset hash, so a reader must use that same hash with the same table sizes.
 */
#include "pack_index.hpp"

#include "shell/asset_hash.hpp"

#include <brotli/encode.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace qm::tools {

std::expected<PackIndex, std::string> build_perfect_index(const std::vector<std::string>& keys) {
  if (std::set<std::string>(keys.begin(), keys.end()).size() != keys.size()) {
    return std::unexpected(std::string("duplicate asset keys"));
  }
  // At least twice as many slots as keys leaves the search room: 5 keys give 16 slots and 3
  // buckets, no keys give one of each.
  std::size_t slot_count = 1;
  while (slot_count < keys.size() * 2) slot_count <<= 1;
  const std::size_t bucket_count = keys.size() / 2 + 1;

  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    buckets[shell::asset_bucket(keys[i], bucket_count)].push_back(i);
  }
  // Crowded buckets first, while most slots are still free.
  std::vector<std::size_t> order(bucket_count);
  for (std::size_t b = 0; b < bucket_count; ++b) order[b] = b;
  // A stable sort keeps equal-sized buckets in index order, so the same keys give the same tables.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  PackIndex index{std::vector<std::uint32_t>(bucket_count, 0),
                  std::vector<std::int32_t>(slot_count, -1)};
  for (std::size_t bucket : order) {
    if (buckets[bucket].empty()) continue;
    bool placed = false;
    for (std::uint32_t d = 0; d < 10'000'000 && !placed; ++d) {
      std::vector<std::size_t> chosen;
      for (std::size_t key : buckets[bucket]) {
        const std::size_t slot = shell::asset_slot(keys[key], d, slot_count);
        // A slot may be taken by an earlier bucket or by a key of this one; nothing is written
        // until the whole bucket fits.
        if (index.slots[slot] != -1 ||
            std::find(chosen.begin(), chosen.end(), slot) != chosen.end()) {
          break;
        }
        chosen.push_back(slot);
      }
      if (chosen.size() != buckets[bucket].size()) continue;
      for (std::size_t k = 0; k < chosen.size(); ++k) {
        index.slots[chosen[k]] = static_cast<std::int32_t>(buckets[bucket][k]);
      }
      index.displacements[bucket] = d;
      placed = true;
    }
    if (!placed) return std::unexpected(std::string("no perfect-hash displacement found"));
  }
  return index;
}

std::string brotli_compress(const std::string& data) {
  std::string out(BrotliEncoderMaxCompressedSize(data.size()), '\0');
  // The bound is zero when it would overflow, so a guess takes its place.
  if (out.empty()) out.resize(data.size() + 1024);
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             data.size(), reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string sha256_hash_source(const std::string& data) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
  // 32 digest bytes become 44 characters, plus the NUL that EVP_EncodeBlock appends.
  unsigned char encoded[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  EVP_EncodeBlock(encoded, digest, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<char*>(encoded)) + "'";
}

}  // namespace qm::tools
