/*
 * Finds a built-in page file by hashing its path twice and decompresses it on request. The first
 * hash picks a displacement, which seeds the second; the slot that gives names a record, and the
 * record says where the bytes lie in the blob.
 */
#include "shell/embedded_asset_table.hpp"

#include "shell/asset_hash.hpp"
#include "shell/brotli_stream.hpp"

namespace qm::shell {

EmbeddedAssetTable::EmbeddedAssetTable(
    const unsigned char* blob, std::span<const AssetRecord> records, AssetIndex index,
    std::vector<std::string> global_script_hashes,
    std::map<std::string, std::vector<std::string>> per_page_hashes)
    : blob_(blob),
      records_(records),
      index_(index),
      global_script_hashes_(std::move(global_script_hashes)),
      per_page_hashes_(std::move(per_page_hashes)) {}

std::optional<std::span<const std::uint8_t>> EmbeddedAssetTable::find(std::string_view path) const {
  // Empty spans are turned away first, since the bucket is a remainder by the displacement count.
  if (index_.slots.empty() || index_.displacements.empty()) return std::nullopt;
  const std::uint32_t displacement =
      index_.displacements[asset_bucket(path, index_.displacements.size())];
  const std::int32_t candidate = index_.slots[asset_slot(path, displacement, index_.slots.size())];
  if (candidate < 0 || static_cast<std::size_t>(candidate) >= records_.size()) return std::nullopt;
  const AssetRecord& record = records_[static_cast<std::size_t>(candidate)];
  // A path that was never stored can still land on a used slot; only this comparison tells it from
  // the slot's owner.
  if (record.path != path) return std::nullopt;
  return std::span<const std::uint8_t>(blob_ + record.offset, record.size);
}

std::optional<std::string> EmbeddedAssetTable::lookup(std::string_view path) const {
  auto stream = find(path);
  if (!stream) return std::nullopt;
  return brotli_decompress(*stream);
}

}  // namespace qm::shell
