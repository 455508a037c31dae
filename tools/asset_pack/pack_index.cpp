#include "pack_index.hpp"

#include "shell/asset_hash.hpp"

#include <brotli/encode.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <set>
#include <stdexcept>

namespace qm::tools {

std::expected<PackIndex, std::string> build_perfect_index(const std::vector<std::string>& keys) {
  if (std::set<std::string>(keys.begin(), keys.end()).size() != keys.size()) {
    return std::unexpected(std::string("duplicate asset keys"));
  }
  // Four slots per key keeps the seed search short; the index stays a few hundred bytes.
  std::size_t slot_count = 1;
  while (slot_count < keys.size() * 4) slot_count <<= 1;
  for (std::uint64_t seed = 0; seed < 1'000'000; ++seed) {
    PackIndex index{seed, std::vector<std::int32_t>(slot_count, -1)};
    bool clash = false;
    for (std::size_t i = 0; i < keys.size() && !clash; ++i) {
      auto& slot = index.slots[shell::asset_slot(keys[i], seed, slot_count)];
      clash = slot != -1;
      slot = static_cast<std::int32_t>(i);
    }
    if (!clash) return index;
  }
  return std::unexpected(std::string("no perfect-hash seed found"));
}

std::string brotli_compress(const std::string& data) {
  std::string out(BrotliEncoderMaxCompressedSize(data.size()), '\0');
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
  unsigned char encoded[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  EVP_EncodeBlock(encoded, digest, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<char*>(encoded)) + "'";
}

}  // namespace qm::tools
