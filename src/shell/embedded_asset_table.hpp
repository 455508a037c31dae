#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm::shell {

// One page file: its path ("/index.html") and where its Brotli stream lies in the blob.
struct AssetRecord {
  std::string_view path;
  std::uint64_t offset;
  std::uint64_t size;
};

// The perfect-hash index: one displacement per bucket, and `slots` (a power-of-two length) each
// holding the index of the one record whose key lands there, or -1.
struct AssetIndex {
  std::span<const std::uint32_t> displacements;
  std::span<const std::int32_t> slots;
};

// The page files built into the program, each one Brotli stream, with the content-security
// script hashes made at build time. Constant data: copying the table copies only its handles.
class EmbeddedAssetTable {
 public:
  EmbeddedAssetTable(const unsigned char* blob, std::span<const AssetRecord> records,
                     AssetIndex index, std::vector<std::string> global_script_hashes,
                     std::map<std::string, std::vector<std::string>> per_page_hashes = {});

  // The compressed stream stored under exactly `path`, or nothing.
  std::optional<std::span<const std::uint8_t>> find(std::string_view path) const;
  // The decompressed content stored under exactly `path`; nothing when the path is not stored
  // or its stream does not decompress.
  std::optional<std::string> lookup(std::string_view path) const;

  std::span<const AssetRecord> records() const { return records_; }
  const std::vector<std::string>& global_script_hashes() const { return global_script_hashes_; }
  const std::map<std::string, std::vector<std::string>>& per_page_hashes() const {
    return per_page_hashes_;
  }

 private:
  const unsigned char* blob_;
  std::span<const AssetRecord> records_;
  AssetIndex index_;
  std::vector<std::string> global_script_hashes_;
  std::map<std::string, std::vector<std::string>> per_page_hashes_;
};

// The table generated from the page build and linked into the program.
EmbeddedAssetTable embedded_asset_table();

}  // namespace qm::shell
