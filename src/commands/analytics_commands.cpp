/*
 * Registers the analytics commands from a constant table instead of writing a handler for each. A
 * table row gives the command name, the backend path and the typed arguments. When a command runs,
 * its arguments are read into query pairs, sent with backend_get, and the parsed reply is written
 * back as JSON text. A failure at either step becomes the command's rejection text.
 */
#include "commands/analytics_commands.hpp"

#include "commands/backend.hpp"

#include <array>
#include <span>

namespace qm::commands {

namespace {

// How an argument becomes a query value.
enum class Arg {
  kText,       // sent as received
  kInt32,      // decimal
  kInt64,      // decimal
  kOptInt32,   // decimal, "0" when absent or null
  kOptLocale,  // the text, "es_MX" when absent or null
};

// The key serves twice: it is the name the argument is read by and the name of the query
// parameter, so renaming it changes both sides.
struct QueryArg {
  const char* key;
  Arg kind;
};

struct BackendCommand {
  const char* name;
  const char* path;
  // Only a view of one of the static arrays below, so copying a command stays cheap and the view
  // remains valid for the whole run.
  std::span<const QueryArg> args;
};

// The order of each list matters: it is the order of the query pairs and decides which bad
// argument is reported first.
constexpr QueryArg kSummoner[] = {
    {"region", Arg::kText}, {"gameName", Arg::kText}, {"tagLine", Arg::kText}};
constexpr QueryArg kPlayerSeason[] = {{"region", Arg::kText},
                                      {"puuid", Arg::kText},
                                      {"matchCount", Arg::kInt32},
                                      {"year", Arg::kOptInt32},
                                      {"split", Arg::kOptInt32}};
constexpr QueryArg kMastery[] = {{"region", Arg::kText}, {"puuid", Arg::kText}};
constexpr QueryArg kTopPlayers[] = {{"region", Arg::kText}, {"championId", Arg::kInt64}};
// championId is read as text here but as an integer in kTopPlayers, so the page must send a
// different JSON type to each command.
constexpr QueryArg kBuilds[] = {
    {"championId", Arg::kText}, {"version", Arg::kText}, {"locale", Arg::kOptLocale}};
constexpr QueryArg kMatch[] = {{"region", Arg::kText}, {"matchId", Arg::kText}};
constexpr QueryArg kHistory[] = {{"region", Arg::kText},   {"puuid", Arg::kText},
                                 {"start", Arg::kInt32},   {"count", Arg::kInt32},
                                 {"year", Arg::kOptInt32}, {"split", Arg::kOptInt32}};

// Paths begin with a slash because backend_get appends them directly to the base URL. Commands
// with the same arguments share one list.
constexpr BackendCommand kCommands[] = {
    {"get_summoner", "/api/summoner", kSummoner},
    {"get_dashboard", "/api/dashboard", kPlayerSeason},
    {"get_analytics", "/api/analytics", kPlayerSeason},
    {"get_champion_mastery", "/api/mastery", kMastery},
    {"get_champion_top_players", "/api/top-players", kTopPlayers},
    {"get_champion_builds", "/api/builds", kBuilds},
    {"get_match_timeline", "/api/timeline", kMatch},
    {"get_timeline_animation", "/api/timeline-animation", kMatch},
    {"get_history", "/api/history", kHistory},
};

// Reads the arguments in table order; the first missing or ill-typed one is the rejection.
std::expected<std::vector<net::QueryPair>, std::string> read_query(const app::CommandArgs& args,
                                                                   std::span<const QueryArg> spec) {
  std::vector<net::QueryPair> pairs;
  pairs.reserve(spec.size());
  for (const auto& a : spec) {
    std::string value;
    switch (a.kind) {
      case Arg::kText: {
        auto v = args.get<std::string>(a.key);
        if (!v) return std::unexpected(v.error());
        value = std::move(*v);
        break;
      }
      case Arg::kInt32: {
        auto v = args.get<std::int32_t>(a.key);
        if (!v) return std::unexpected(v.error());
        value = std::to_string(*v);
        break;
      }
      case Arg::kInt64: {
        auto v = args.get<std::int64_t>(a.key);
        if (!v) return std::unexpected(v.error());
        value = std::to_string(*v);
        break;
      }
      // Two layers: the outer result fails on an ill-typed value, the inner optional is empty when
      // there is none. With year absent and split 2, the query carries year 0 and split 2; the key
      // is not left out.
      case Arg::kOptInt32: {
        auto v = args.get<std::optional<std::int32_t>>(a.key);
        if (!v) return std::unexpected(v.error());
        value = std::to_string(v->value_or(0));
        break;
      }
      case Arg::kOptLocale: {
        auto v = args.get<std::optional<std::string>>(a.key);
        if (!v) return std::unexpected(v.error());
        value = v->value_or("es_MX");
        break;
      }
    }
    pairs.emplace_back(a.key, std::move(value));
  }
  return pairs;
}

// Derives the declared keys from the same list read_query uses, so the two cannot drift apart.
app::ArgKeys arg_keys(std::span<const QueryArg> args) {
  app::ArgKeys keys;
  for (const auto& a : args) keys.emplace_back(a.key);
  return keys;
}

}  // namespace

void add_analytics_commands(app::CommandTable& table,
                            const boost::asio::io_context::executor_type& executor,
                            const app::Endpoints& endpoints) {
  for (const auto& command : kCommands) {
    // The handler copies the command, the executor and the endpoints, because the references
    // passed in may be gone when it runs. The captures live in the closure, not in the coroutine
    // frame, so the closure must stay alive until the coroutine ends.
    table.add_async(
        command.name,
        [command, executor, endpoints](app::CommandArgs args,
                                       app::AppHandle&) -> boost::asio::awaitable<app::Reply> {
          auto query = read_query(args, command.args);
          if (!query) co_return std::unexpected(query.error());
          // The endpoints and the path are passed without a copy; that holds because the call is
          // awaited right here.
          auto reply = co_await backend_get(executor, endpoints, command.path, std::move(*query));
          if (!reply) co_return std::unexpected(reply.error());
          co_return json::to_text(*reply);
        },
        arg_keys(command.args));
  }
}

}  // namespace qm::commands
