/*
 * Registers the command that looks up build statistics by champion id. The match cache behind it
 * is loaded by the first call that has a valid argument, then reused by later calls through the
 * state the handler captures.
 */
#include "cache/cache_commands.hpp"

#include "cache/match_cache.hpp"

#include <mutex>

namespace qm::cache {

namespace {

// Built once on first use; a caller that arrives during the build waits for it.
struct LazyMatchCache {
  std::shared_ptr<const platform::ExecutableFolder> exe_folder;
  std::once_flag once;
  std::unique_ptr<MatchCache> cache;

  const MatchCache& get() {
    // If the load throws, call_once leaves the flag unset and the next call tries again.
    std::call_once(once, [this] { cache = load_match_cache(*exe_folder); });
    return *cache;
  }
};

}  // namespace

void add_cache_commands(app::CommandTable& table,
                        std::shared_ptr<const platform::ExecutableFolder> exe_folder) {
  // Shared because std::function needs a copyable handler and a once_flag cannot be copied.
  auto lazy = std::make_shared<LazyMatchCache>();
  lazy->exe_folder = std::move(exe_folder);
  table.add_sync("get_high_elo_builds",
                 [lazy](const app::CommandArgs& args, app::AppHandle&) -> app::Reply {
                   auto champion_id = args.get<std::string>("championId");
                   if (!champion_id) return std::unexpected(champion_id.error());
                   auto stats = lazy->get().build_stats.find(*champion_id);
                   // An unknown champion is a successful reply of JSON null, not an error.
                   if (!stats) return "null";
                   std::string out;
                   models::write_high_elo_build_stats_json(out, *stats);
                   return out;
                 },
                 {"championId"});
}

}  // namespace qm::cache
