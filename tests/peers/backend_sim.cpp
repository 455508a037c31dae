/*
 * Answers the backend's HTTPS routes with generated accounts, seasons and matches. Each handler
 * reads its parameters, refuses bad ones with a JSON error, fetches data from the shared
 * BackendWorld and lets the gen functions write the body. The world makes a season when it is
 * first asked for and caches it by platform and puuid, so later answers agree with earlier ones.
 * Its mutex guards the caches and the analysis extras, since requests may run on several threads.
 * BackendSim owns world and server, and the server's handlers refer to the world.
 */
#include "peers/backend_sim.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "peers/gen/analysis_json.hpp"
#include "peers/gen/match_gen.hpp"
#include "peers/gen/season_json.hpp"
#include "peers/gen/timeline_json.hpp"
#include "peers/roster.hpp"
#include "peers/sim_common.hpp"

namespace qm::peers {
namespace {

using nlohmann::json;

// A request the backend refuses, with the status it answers.
struct Refusal {
  // Sent twice by refuse(): as the HTTP status and inside the JSON body.
  unsigned status;
  std::string message;
};

Response refuse(const Refusal& refusal) {
  return Response::json(json{{"error", refusal.message}, {"status", refusal.status}},
                        refusal.status);
}

// Checks only that the parameter is present; what it holds is left to the caller.
std::expected<std::string, Refusal> text_param(const Request& request, std::string_view key) {
  auto value = request.param(key);
  if (!value) return std::unexpected(Refusal{400, "missing query parameter " + std::string(key)});
  return *value;
}

std::expected<std::int64_t, Refusal> int_param(const Request& request, std::string_view key) {
  auto text = text_param(request, key);
  if (!text) return std::unexpected(text.error());
  std::int64_t value = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // The whole text must be one number that fits: "12" and "-1" pass, while "12x", "+5", an empty
  // text and an overflow are refused.
  if (ec != std::errc{} || ptr != end) {
    return std::unexpected(
        Refusal{400, "query parameter " + std::string(key) + " is not a number"});
  }
  return value;
}

// Makes "euw1" and "EUW1" one platform, and so one cached season. An empty region falls back to
// LA1.
std::string platform_of(std::string_view region) {
  std::string out(region);
  // Taking unsigned char matters: toupper is undefined for the negative values a plain char can
  // hold.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out.empty() ? "LA1" : out;
}

}  // namespace

namespace detail {

// The accounts and their seasons, made on first use and kept for later requests.
struct BackendWorld {
  // A now_ms of 0 in the options means the current time. The searchable accounts are registered at
  // once, so a lookup by their puuid finds their real names.
  explicit BackendWorld(const BackendSim::Options& options)
      : now_ms(options.now_ms != 0 ? options.now_ms
                                   : std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count()),
        season_games(options.season_games) {
    for (const auto& account : searchable_accounts()) {
      remember(gen::profile_for(account.game_name, account.tag_line));
    }
  }

  void remember(const gen::Profile& profile) {
    std::lock_guard lock(mutex);
    // Replaces a profile already stored under this puuid, such as the placeholder made by
    // profile_by_puuid.
    profiles.insert_or_assign(profile.puuid, profile);
  }

  // Never fails: an unknown puuid gets an invented account, which is stored so that it stays the
  // same.
  gen::Profile profile_by_puuid(const std::string& puuid) {
    {
      // The inner scope gives up the lock before remember() takes it again; the mutex is not
      // recursive.
      std::lock_guard lock(mutex);
      if (auto it = profiles.find(puuid); it != profiles.end()) return it->second;
    }
    gen::Profile profile = gen::profile_for("Invocador " + puuid.substr(0, 4), "0000");
    // The generated profile has a puuid of its own. It must become the requested one, or the next
    // lookup would miss and the season would be cached under another key.
    profile.puuid = puuid;
    remember(profile);
    return profile;
  }

  // The season of one account on one platform, with each match record written out once.
  struct Season {
    // Runs parallel to records: records[i] is the text of matches[i].
    std::vector<gen::Match> matches;
    std::vector<std::string> records;

    // Picks the texts for chosen[begin] up to, but not including, chosen[end]. The pointers
    // returned are valid only while this Season lives.
    std::vector<const std::string*> records_of(const std::vector<const gen::Match*>& chosen,
                                               std::size_t begin, std::size_t end) const {
      std::vector<const std::string*> out;
      for (std::size_t i = begin; i < end; ++i) {
        // Subtracting the start of the array turns a match pointer into its index, so the fifth
        // match gives 4. Each chosen pointer must therefore point into this season's own matches,
        // not into a copy.
        out.push_back(&records[static_cast<std::size_t>(chosen[i] - matches.data())]);
      }
      return out;
    }
  };

  std::shared_ptr<const Season> season_of(const gen::Profile& profile,
                                          const std::string& platform) {
    // Platform and puuid together, because the same account has a separate season on each
    // platform.
    const std::string key = platform + "|" + profile.puuid;
    {
      std::lock_guard lock(mutex);
      if (auto it = seasons.find(key); it != seasons.end()) return it->second;
    }
    // Made outside the lock: a 400-game season takes a while, and other accounts need not
    // wait for it. Two requests racing for the same season make identical copies.
    auto made = std::make_shared<Season>();
    made->matches = gen::season_matches(profile, platform, now_ms, season_games);
    made->records = gen::record_texts(made->matches);
    std::lock_guard lock(mutex);
    // If another request stored the season meanwhile, emplace keeps that one, and this copy is
    // dropped in favour of it.
    auto [it, fresh] = seasons.emplace(key, made);
    if (fresh) {
      // Only the stored copy is indexed, so a match found by id belongs to the same season the
      // other routes use.
      for (const auto& m : made->matches) match_index[m.id] = made;
    }
    return it->second;
  }

  std::shared_ptr<const std::vector<gen::Match>> matches(const gen::Profile& profile,
                                                         const std::string& platform) {
    auto season = season_of(profile, platform);
    // Points at the vector but shares ownership of the whole season, so the matches live as long
    // as the caller holds the result.
    return {season, &season->matches};
  }

  // The profile with its solo record settled from the season it plays on `platform`.
  std::pair<gen::Profile, std::shared_ptr<const Season>> account(const std::string& puuid,
                                                                 const std::string& platform) {
    gen::Profile profile = profile_by_puuid(puuid);
    auto season = season_of(profile, platform);
    // Works on a copy. The stored profile is left as it was, since the record depends on the
    // platform asked for.
    gen::settle_record(profile, season->matches, now_ms);
    return {std::move(profile), std::move(season)};
  }

  std::optional<std::pair<std::shared_ptr<const std::vector<gen::Match>>, const gen::Match*>>
  find_match(const std::string& id) {
    if (auto found = indexed(id)) return found;
    // An id handed out before this simulator started (a fixture, a page kept open across a
    // restart): the searchable accounts' seasons are made on demand and looked through.
    const std::string platform = id.substr(0, id.find('_'));
    for (const auto& account : searchable_accounts()) {
      // Called for its side effect of filling match_index. The first unknown id on a platform pays
      // for making these seasons; later ones find them cached.
      matches(gen::profile_for(account.game_name, account.tag_line), platform);
    }
    return indexed(id);
  }

  // Returns a copy taken under the lock, so a test can change the extras while requests are being
  // answered.
  gen::AnalysisExtras analysis_extras() {
    std::lock_guard lock(mutex);
    return extras;
  }
  void set_analysis_extras(gen::AnalysisExtras changed) {
    std::lock_guard lock(mutex);
    extras = changed;
  }

  // Looks only at seasons already made. The shared pointer in the result keeps the match pointer
  // beside it valid.
  std::optional<std::pair<std::shared_ptr<const std::vector<gen::Match>>, const gen::Match*>>
  indexed(const std::string& id) {
    std::lock_guard lock(mutex);
    auto it = match_index.find(id);
    if (it == match_index.end()) return std::nullopt;
    for (const auto& m : it->second->matches) {
      if (m.id == id) {
        return std::pair{
            std::shared_ptr<const std::vector<gen::Match>>(it->second, &it->second->matches), &m};
      }
    }
    return std::nullopt;
  }

  // Fixed for the simulator's life, so seasons made at different moments share one clock. Being
  // const, it is read without the lock.
  const std::int64_t now_ms;
  const int season_games;
  // Guards the three maps and extras. Seasons are const once stored, so they are read without it.
  std::mutex mutex;
  std::map<std::string, gen::Profile> profiles;
  std::map<std::string, std::shared_ptr<const Season>> seasons;
  // Match id to the season that holds the match.
  std::map<std::string, std::shared_ptr<const Season>> match_index;
  gen::AnalysisExtras extras;
};

}  // namespace detail

namespace {

using State = detail::BackendWorld;

// The region has to be present but does not change the answer.
Response summoner(const Request& request) {
  auto region = text_param(request, "region");
  auto name = text_param(request, "gameName");
  auto tag = text_param(request, "tagLine");
  if (!region) return refuse(region.error());
  if (!name) return refuse(name.error());
  if (!tag) return refuse(tag.error());
  // Only accounts the simulated world knows are found; the pages read null as "not found".
  if (find_searchable(*name, *tag) == nullptr) return Response::json(nullptr);
  return Response::json(gen::summoner_json(gen::profile_for(*name, *tag)));
}

// Serves both dashboard and analytics; the flag is passed on to the text generator.
Response season(State& state, const Request& request, bool analytics) {
  auto region = text_param(request, "region");
  auto puuid = text_param(request, "puuid");
  auto count = int_param(request, "matchCount");
  auto year = int_param(request, "year");
  auto split = int_param(request, "split");
  // Numbers are checked before region and puuid, so a request with several mistakes is told about
  // the first bad number.
  for (const auto* bad : {&count, &year, &split}) {
    if (!*bad) return refuse(bad->error());
  }
  if (!region) return refuse(region.error());
  if (!puuid) return refuse(puuid.error());
  const auto [profile, season] = state.account(*puuid, platform_of(*region));
  // The filter runs before the count is applied, so the count limits matches of the chosen year
  // and split. The result points into the season, which the binding above keeps alive.
  auto chosen = gen::first_matches(gen::season_filter(season->matches, static_cast<int>(*year),
                                                      static_cast<int>(*split), state.now_ms),
                                   static_cast<int>(*count));
  return Response{.body = gen::dashboard_text(profile, chosen, analytics,
                                              season->records_of(chosen, 0, chosen.size()))};
}

Response history(State& state, const Request& request) {
  auto region = text_param(request, "region");
  auto puuid = text_param(request, "puuid");
  auto start = int_param(request, "start");
  auto count = int_param(request, "count");
  auto year = int_param(request, "year");
  auto split = int_param(request, "split");
  for (const auto* bad : {&start, &count, &year, &split}) {
    if (!*bad) return refuse(bad->error());
  }
  if (!region) return refuse(region.error());
  if (!puuid) return refuse(puuid.error());
  const auto [profile, season] = state.account(*puuid, platform_of(*region));
  auto filtered = gen::season_filter(season->matches, static_cast<int>(*year),
                                     static_cast<int>(*split), state.now_ms);
  // The page bounds are positions in the filtered list, not in the whole season.
  const auto [begin, end] =
      gen::history_page(filtered.size(), static_cast<int>(*start), static_cast<int>(*count));
  // The generator gets the whole filtered list, but written records only for the page.
  return Response{
      .body = gen::history_text(profile, filtered, season->records_of(filtered, begin, end))};
}

Response mastery(State& state, const Request& request) {
  auto region = text_param(request, "region");
  auto puuid = text_param(request, "puuid");
  if (!region) return refuse(region.error());
  if (!puuid) return refuse(puuid.error());
  const gen::Profile profile = state.profile_by_puuid(*puuid);
  // The temporary shared pointer lives until the end of this statement, long enough for the
  // generator to read the matches.
  return Response::json(gen::mastery_json(profile, *state.matches(profile, platform_of(*region))));
}

Response top_players(const Request& request) {
  auto region = text_param(request, "region");
  auto champion = int_param(request, "championId");
  if (!region) return refuse(region.error());
  if (!champion) return refuse(champion.error());
  // The region goes in as received, without the upper-casing of platform_of.
  return Response::json(gen::top_players_json(*region, *champion));
}

// Here championId is taken as text, while top_players wants a number. The version must be present
// but is not used for the answer.
Response builds(const Request& request) {
  auto champion = text_param(request, "championId");
  auto version = text_param(request, "version");
  auto locale = text_param(request, "locale");
  if (!champion) return refuse(champion.error());
  if (!version) return refuse(version.error());
  if (!locale) return refuse(locale.error());
  return Response::json(gen::builds_json(*champion, *locale));
}

Response timeline(State& state, const Request& request, bool animation) {
  auto region = text_param(request, "region");
  auto id = text_param(request, "matchId");
  if (!region) return refuse(region.error());
  if (!id) return refuse(id.error());
  // May make several seasons before it answers, if the id is not indexed yet.
  auto found = state.find_match(*id);
  if (!found) return refuse(Refusal{404, "match not found: " + *id});
  return Response::json(animation ? gen::timeline_animation_json(*found->second)
                                  : gen::timeline_json(*found->second));
}

// The error is just the name of the first bad field, which analysis() puts behind its own prefix,
// as in "invalid analysis request: champion_id".
std::expected<gen::AnalysisRequest, std::string> read_analysis_request(std::string_view body) {
  // With exceptions turned off, broken JSON gives a discarded value, which the next line turns
  // into an error.
  const json value = json::parse(body, nullptr, false);
  if (value.is_discarded() || !value.is_object())
    return std::unexpected("body is not a JSON object");
  gen::AnalysisRequest out;
  // Fails for a missing field and for one of another type, but accepts an empty string.
  auto text = [&](const char* key, std::string& into) -> bool {
    auto it = value.find(key);
    if (it == value.end() || !it->is_string()) return false;
    into = it->get<std::string>();
    return true;
  };
  if (!text("assigned_position", out.assigned_position))
    return std::unexpected("assigned_position");
  if (!text("game_name", out.game_name)) return std::unexpected("game_name");
  if (!text("tag_line", out.tag_line)) return std::unexpected("tag_line");
  if (!text("region", out.region)) return std::unexpected("region");
  if (!text("summoner_id_str", out.summoner_id_str)) return std::unexpected("summoner_id_str");
  auto champion = value.find("champion_id");
  // A number with a decimal point is refused, even 12.0.
  if (champion == value.end() || !champion->is_number_integer())
    return std::unexpected("champion_id");
  out.champion_id = champion->get<std::int64_t>();
  auto local = value.find("is_local");
  if (local == value.end() || !local->is_boolean()) return std::unexpected("is_local");
  out.is_local = local->get<bool>();
  return out;
}

Response analysis(State& state, const Request& request) {
  auto parsed = read_analysis_request(request.body);
  if (!parsed) return refuse(Refusal{400, "invalid analysis request: " + parsed.error()});
  if (parsed->game_name.empty()) return refuse(Refusal{404, "summoner not found"});
  // Any name that is not empty gets an account here, unlike in summoner(), which knows only the
  // searchable ones.
  gen::Profile profile = gen::profile_for(parsed->game_name, parsed->tag_line);
  // Stored before the record is settled, as the record belongs to one platform. Later requests
  // with this puuid then find the name given here.
  state.remember(profile);
  auto matches = state.matches(profile, platform_of(parsed->region));
  gen::settle_record(profile, *matches, state.now_ms);
  return Response::json(
      gen::player_analysis_json(profile, *matches, *parsed, state.analysis_extras()));
}

}  // namespace

BackendSim::BackendSim(const TestCa& ca, Options options)
    : world_(std::make_shared<detail::BackendWorld>(options)),
      server_(make_sim_server(ca, options.leaf, options.port, options.threads)) {
  // The handlers keep this reference, so the world must outlive any request being served. It lives
  // on the heap, so its address stays put.
  detail::BackendWorld& s = *world_;
  auto get = [&](std::string_view path, HttpsServer::Handler handler) {
    server_->route("GET", std::string(path), std::move(handler));
  };
  get(kSummonerPath, [](const Request& r) { return summoner(r); });
  get(kDashboardPath, [&s](const Request& r) { return season(s, r, false); });
  get(kAnalyticsPath, [&s](const Request& r) { return season(s, r, true); });
  get(kHistoryPath, [&s](const Request& r) { return history(s, r); });
  get(kMasteryPath, [&s](const Request& r) { return mastery(s, r); });
  get(kTopPlayersPath, [](const Request& r) { return top_players(r); });
  get(kBuildsPath, [](const Request& r) { return builds(r); });
  get(kTimelinePath, [&s](const Request& r) { return timeline(s, r, false); });
  get(kAnimationPath, [&s](const Request& r) { return timeline(s, r, true); });
  server_->route("POST", std::string(kAnalysisPath),
                 [&s](const Request& r) { return analysis(s, r); });
  // Without a positive latency in the options, the analysis route gets no delay from here.
  if (options.analysis_latency.count() > 0) {
    server_->set_latency(std::string(kAnalysisPath), options.analysis_latency);
  }
}

BackendSim::BackendSim(const TestCa& ca) : BackendSim(ca, Options{}) {}

BackendSim::~BackendSim() {
  // Stops the server while the world its handlers refer to still exists.
  stop();
}

std::expected<void, std::string> BackendSim::start() {
  return server_->start();
}
// The destructor calls this as well, so a test that stops the simulator itself causes a second
// stop.
void BackendSim::stop() {
  server_->stop();
}
std::uint16_t BackendSim::port() const {
  return server_->port();
}
std::string BackendSim::base_url() const {
  return server_->base_url();
}

void BackendSim::set_latency(std::string_view path, std::chrono::milliseconds latency) {
  server_->set_latency(std::string(path), latency);
}
// Affects analyses that read the extras after this call; answers already built stay as they were.
void BackendSim::set_analysis_extras(gen::AnalysisExtras extras) {
  world_->set_analysis_extras(extras);
}

std::vector<Request> BackendSim::requests() const {
  return server_->requests().all();
}
std::vector<Request> BackendSim::requests_to(std::string_view path) const {
  return server_->requests().to(path);
}
void BackendSim::clear_requests() {
  server_->requests().clear();
}

// A reference to the server's own script and not a copy, so changes a test makes reach the running
// server.
FaultScript& BackendSim::faults() {
  return server_->faults();
}
Meters& BackendSim::meters() {
  return server_->meters();
}

}  // namespace qm::peers
