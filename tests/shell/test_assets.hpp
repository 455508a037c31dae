#pragma once

#include "pack_index.hpp"
#include "shell/embedded_asset_table.hpp"

#include <map>
#include <string>
#include <vector>

namespace qm::shell::test {

// An asset table made at test time with the build's own packer functions: it owns its blob and
// records, so a test can also plant broken streams in it.
using Files = std::map<std::string, std::string>;

class OwnedAssetTable {
 public:
  // Each value is compressed; `raw_streams` are stored as given (to plant corrupt streams).
  explicit OwnedAssetTable(const std::map<std::string, std::string>& files,
                           const std::map<std::string, std::string>& raw_streams = {}) {
    std::vector<std::string> keys;
    for (const auto& [key, content] : files) keys.push_back(key);
    for (const auto& [key, stream] : raw_streams) keys.push_back(key);
    for (const auto& key : keys) {
      auto raw = raw_streams.find(key);
      const std::string stream =
          raw != raw_streams.end() ? raw->second : tools::brotli_compress(files.at(key));
      paths_.push_back(key);
      spans_.push_back({blob_.size(), stream.size()});
      blob_ += stream;
    }
    for (std::size_t i = 0; i < paths_.size(); ++i) {
      records_.push_back({paths_[i], spans_[i].first, spans_[i].second});
    }
    index_ = tools::build_perfect_index(keys).value();
  }

  EmbeddedAssetTable table(std::vector<std::string> hashes = {}) const {
    return EmbeddedAssetTable(reinterpret_cast<const unsigned char*>(blob_.data()), records_,
                              AssetIndex{index_.displacements, index_.slots}, std::move(hashes));
  }

 private:
  std::string blob_;
  std::vector<std::string> paths_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  std::vector<AssetRecord> records_;
  tools::PackIndex index_;
};

}  // namespace qm::shell::test
