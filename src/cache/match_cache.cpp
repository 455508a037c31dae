/*
 * Fills the in-memory match cache from a folder beside the executable. The loader makes sure the
 * folder exists, resolves it to its canonical path, then walks its entries once, sorting them by
 * file name into compact summaries and full match documents. Each candidate passes the same file
 * checks before it is parsed, and a file that fails is dropped without stopping the walk. The
 * build statistics map is left empty here.
 */
#include "cache/match_cache.hpp"

#include "json/utf8.hpp"

#include <fstream>
#include <iterator>

namespace qm::cache {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCompactSuffix = ".compact.json";
constexpr auto kLifetime = std::chrono::seconds(2'592'000);

// The file's text if it is a regular file inside `folder`, within the size cap, and UTF-8.
std::optional<std::string> read_cache_file(const fs::path& folder_canonical,
                                           const fs::directory_entry& entry) {
  std::error_code ec;
  const fs::path real = fs::canonical(entry.path(), ec);
  // Links are already resolved here, so one that leads out of the folder, or into a subfolder, has
  // another parent and is refused. The caller must pass a canonical folder, or the comparison
  // would reject good files.
  if (ec || real.parent_path() != folder_canonical) return std::nullopt;
  if (!fs::is_regular_file(real, ec) || ec) return std::nullopt;
  const auto size = fs::file_size(real, ec);
  if (ec || size > kMaxCacheFileBytes) return std::nullopt;
  std::ifstream in(real, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short read or a leftover byte means the file no longer has the size measured above, so a
  // text cut in the middle is not handed to a parser.
  if (static_cast<std::uintmax_t>(in.gcount()) != size || in.peek() != EOF) return std::nullopt;
  if (!json::is_valid_utf8(text)) return std::nullopt;
  return text;
}

}  // namespace

std::expected<fs::path, std::string> ensure_match_cache_dir(
    const platform::ExecutableFolder& exe_folder) {
  auto folder = exe_folder.path();
  if (!folder) return std::unexpected(folder.error());
  if (folder->empty()) return std::unexpected(std::string("Failed to get exe parent dir"));
  fs::path dir = *folder / "cache_matches";
  std::error_code ec;
  // Tests the entry itself, not a link's target, so a dangling link also counts as present.
  if (fs::exists(fs::symlink_status(dir, ec))) return dir;
  fs::create_directories(dir, ec);
  if (ec) return std::unexpected(ec.message());
  return dir;
}

std::unique_ptr<MatchCache> load_match_cache(const platform::ExecutableFolder& exe_folder) {
  auto cache = std::make_unique<MatchCache>();
  auto dir = ensure_match_cache_dir(exe_folder);
  if (!dir) return cache;
  std::error_code ec;
  const fs::path folder = fs::canonical(*dir, ec);
  if (ec) return cache;
  fs::directory_iterator it(folder, ec);
  if (ec) return cache;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (!json::is_valid_utf8(name)) continue;
    const auto stamp = std::chrono::system_clock::now() + kLifetime;
    // Tested before the plain extension because these names end in .json too: "A_1.compact.json"
    // belongs under "A_1", not among the matches under "A_1.compact".
    if (name.size() >= kCompactSuffix.size() && name.ends_with(kCompactSuffix)) {
      auto text = read_cache_file(folder, entry);
      if (!text) continue;
      auto game = models::parse_compact_recent_game_file(*text);
      if (!game) continue;
      cache->compact_games.insert(
          name.substr(0, name.size() - kCompactSuffix.size()),
          {std::make_shared<const models::CompactRecentGame>(std::move(*game)), stamp});
      continue;
    }
    // The extension is what follows the last dot; a name whose only dot leads has none.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.substr(dot + 1) != "json") continue;
    auto text = read_cache_file(folder, entry);
    if (!text) continue;
    auto document = parse_match_document(*text);
    if (!document) continue;
    // For "A_1.json" the last dot is at index 3, which gives the key "A_1".
    cache->matches.insert(name.substr(0, dot),
                          {std::make_shared<const MatchDocument>(std::move(*document)), stamp});
  }
  return cache;
}

}  // namespace qm::cache
