#pragma once

#include "updater/minisign_format.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace qm::updater {

// What `minisign -V` checks: the signature names `key`'s id, it verifies over the file (or
// over the file's BLAKE2b-512 hash for a pre-hashed signature), and the global signature
// verifies over the signature followed by the trusted comment. The file is read in pieces for a
// pre-hashed signature and whole for a legacy one, which signs the raw bytes; a legacy
// signature over a file larger than kMaxLegacySignedBytes is refused unread.
inline constexpr std::uintmax_t kMaxLegacySignedBytes = std::uintmax_t{16} << 20;

std::expected<void, std::string> verify_minisign(const MinisignPublicKey& key,
                                                 const MinisignSignature& signature,
                                                 const std::filesystem::path& file);

}  // namespace qm::updater
