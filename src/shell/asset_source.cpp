/*
 * Answers a page request by trying table keys from the most exact to the main page, after reducing
 * leading slashes to one.
 */
#include "shell/asset_source.hpp"

#include "shell/mime_type.hpp"

#include <array>

namespace qm::shell {

std::optional<ServedAsset> AssetSource::serve(std::string_view request_path) const {
  std::string_view path = request_path;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const std::string base = path.empty() ? std::string("index.html") : std::string(path);

  const std::array<std::string, 4> candidates{
      "/" + base, "/" + base + ".html", "/" + base + "/index.html", std::string("/index.html")};
  for (const std::string& key : candidates) {
    // A stored file whose stream does not decompress counts as a miss too, so the next candidate
    // is tried.
    if (auto content = table_.lookup(key)) {
      return ServedAsset{key, std::move(*content), mime_type_for(key)};
    }
  }
  return std::nullopt;
}

}  // namespace qm::shell
