#pragma once

#include "cache/match_document.hpp"
#include "models/cached_match.hpp"
#include "platform/executable_folder.hpp"

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace qm::cache {

template <class T>
struct Cached {
  std::shared_ptr<const T> value;
  std::chrono::system_clock::time_point expires_at;  // loaded at + 30 days; nothing reads it
};

// A text-keyed map safe for concurrent lookups; a lookup copies its answer out under the lock.
template <class V>
class ConcurrentMap {
 public:
  void insert(std::string key, V value) {
    std::unique_lock lock(mutex_);
    map_.insert_or_assign(std::move(key), std::move(value));
  }
  std::optional<V> find(const std::string& key) const {
    std::shared_lock lock(mutex_);
    auto it = map_.find(key);
    if (it == map_.end()) return std::nullopt;
    return it->second;
  }
  std::size_t size() const {
    std::shared_lock lock(mutex_);
    return map_.size();
  }

 private:
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, V> map_;
};

struct MatchCache {
  ConcurrentMap<Cached<MatchDocument>> matches;
  ConcurrentMap<Cached<models::CompactRecentGame>> compact_games;
  ConcurrentMap<models::HighEloBuildStats> build_stats;
};

inline constexpr std::uintmax_t kMaxCacheFileBytes = 64u << 20;

// The folder "cache_matches" beside the executable, created (with its parents) when nothing
// exists at that path.
std::expected<std::filesystem::path, std::string> ensure_match_cache_dir(
    const platform::ExecutableFolder& exe_folder);

// Reads every compact summary and match document of the cache folder. Never fails: a folder
// that cannot be found or listed leaves the maps empty, and a file that does not read is
// skipped, silently. Only regular files inside the folder are read (a link is followed only
// when it stays inside the folder), each up to kMaxCacheFileBytes.
std::unique_ptr<MatchCache> load_match_cache(const platform::ExecutableFolder& exe_folder);

}  // namespace qm::cache
