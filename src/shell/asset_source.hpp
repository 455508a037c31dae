#pragma once

#include "shell/embedded_asset_table.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qm::shell {

struct ServedAsset {
  std::string key;  // the table key that answered ("/index.html")
  std::string content;
  std::string_view mime_type;
};

// Answers the windows' page requests from the embedded table. Safe to use from any thread.
class AssetSource {
 public:
  explicit AssetSource(EmbeddedAssetTable table) : table_(std::move(table)) {}

  // Exact-key lookup, decompressed.
  std::optional<std::string> get(std::string_view key) const { return table_.lookup(key); }

  // A page request by the path of its address: tried as is, then with ".html", then with
  // "/index.html", then as "/index.html"; so every path that names no file gets the main page.
  std::optional<ServedAsset> serve(std::string_view request_path) const;

  const EmbeddedAssetTable& table() const { return table_; }

 private:
  EmbeddedAssetTable table_;
};

}  // namespace qm::shell
