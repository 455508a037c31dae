/*
 * Decides whether a file on disk carries a valid minisign signature from one given public key. The
 * checks run from cheap to costly: library start-up, key id, the signature over the file, then the
 * global signature over the trusted comment, and the first failure ends the call with its text.
 * One helper hashes the file in pieces for the prehashed form, the other loads it whole for the
 * legacy form.
 */
#include "updater/minisign_verify.hpp"

#include <sodium.h>

#include <array>
#include <fstream>
#include <system_error>
#include <vector>

namespace qm::updater {

namespace {

// sodium_init answers 0 on the first call, 1 when already initialised and -1 on failure. The
// static runs it once, even with several threads, and a failure is remembered for the life of the
// process.
bool sodium_ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

std::expected<std::array<std::uint8_t, 64>, std::string> blake2b_512(
    const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::unexpected("the downloaded update could not be read");
  crypto_generichash_state state;
  // A null key of length 0 means unkeyed hashing. The 64 here and the size given to the final call
  // must agree.
  crypto_generichash_init(&state, nullptr, 0, 64);
  std::vector<char> buffer(std::size_t{1} << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = in.gcount();
    // The last read usually comes up short and puts the stream in a failed state, yet its bytes
    // count: a file of 100,000 bytes gives 65,536, then 34,464, and only then does the loop end.
    if (got > 0) {
      crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                                static_cast<unsigned long long>(got));
    }
  }
  // Reaching the end sets eof and fail but not bad. Without this test a read error midway would
  // yield the hash of a partial file.
  if (in.bad()) return std::unexpected("the downloaded update could not be read");
  std::array<std::uint8_t, 64> hash{};
  crypto_generichash_final(&state, hash.data(), hash.size());
  return hash;
}

std::expected<std::vector<std::uint8_t>, std::string> read_whole(
    const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::unexpected("the downloaded update could not be read");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return std::unexpected("the downloaded update could not be read");
  return bytes;
}

}  // namespace

std::expected<void, std::string> verify_minisign(const MinisignPublicKey& key,
                                                 const MinisignSignature& signature,
                                                 const std::filesystem::path& file) {
  if (!sodium_ready()) return std::unexpected("the signature library could not be initialised");
  // Neither signature below covers the key id, so a match proves nothing yet; a mismatch just gets
  // a clearer message.
  if (signature.key_id != key.key_id) {
    return std::unexpected("the update was signed with key " + key_id_text(signature.key_id) +
                           ", not with the update key " + key_id_text(key.key_id));
  }

  std::vector<std::uint8_t> signed_bytes;
  if (signature.algorithm == MinisignSignature::Algorithm::prehashed) {
    auto hash = blake2b_512(file);
    if (!hash) return std::unexpected(hash.error());
    signed_bytes.assign(hash->begin(), hash->end());
  } else {
    // The legacy form signs the file itself, which Ed25519 can only check whole in memory.
    std::error_code ec;
    // The size is asked for before any byte is loaded. Exactly 16,777,216 bytes still pass.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return std::unexpected("the downloaded update could not be read");
    if (size > kMaxLegacySignedBytes) {
      return std::unexpected(
          "the update is signed in the legacy form, which is refused for files over " +
          std::to_string(kMaxLegacySignedBytes) + " bytes; sign it prehashed (minisign's default)");
    }
    auto whole = read_whole(file);
    if (!whole) return std::unexpected(whole.error());
    signed_bytes = std::move(*whole);
  }
  if (crypto_sign_verify_detached(signature.signature.data(), signed_bytes.data(),
                                  signed_bytes.size(), key.key.data()) != 0) {
    return std::unexpected(std::string("the downloaded update does not match its signature"));
  }

  // The message is the 64 signature bytes directly followed by the comment, so a comment of 10
  // bytes gives 74. This ties the comment to this one signature.
  std::vector<std::uint8_t> global_message(signature.signature.begin(), signature.signature.end());
  global_message.insert(global_message.end(), signature.trusted_comment.begin(),
                        signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global_message.data(),
                                  global_message.size(), key.key.data()) != 0) {
    return std::unexpected(
        std::string("the trusted comment of the update's signature does not verify"));
  }
  return {};
}

}  // namespace qm::updater
