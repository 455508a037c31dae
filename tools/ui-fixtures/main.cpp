// Generates the backend answers the browser flows replay (ui/fixtures/peers): starts the simulated
// game client, live game and analytics backend in-process at a fixed "now", calls them through
// the program's own command table, exactly as the pages would, and writes the answers as JSON.
//
//   ui-fixtures-gen --out DIR      writes the files to DIR (its old contents are replaced)
//   ui-fixtures-gen --check DIR    generates into a temporary folder and compares with DIR
//
// Everything is seeded, so two runs write the same bytes; `--check` is how a change in the
// simulators that was not regenerated shows up.
#include "account_slug.hpp"
#include "app/runtime.hpp"
#include "fixture_writer.hpp"
#include "lcu/game_client_finder.hpp"
#include "lcu/local_client.hpp"
#include "peers/backend_sim.hpp"
#include "peers/game_client_sim.hpp"
#include "peers/gen/catalog.hpp"
#include "peers/gen/lcu_docs.hpp"
#include "peers/live_game_sim.hpp"
#include "peers/lockfile_locator.hpp"
#include "peers/roster.hpp"
#include "peers/scripted_match.hpp"
#include "peers/test_ca.hpp"
#include "wiring/program.hpp"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using qm::ui_fixtures::FixtureWriter;

// 20 November 2026, 21:00 UTC: late in the year's third split, so the current and the previous
// split both hold games.
constexpr std::int64_t kNowMs = 1'795'208'400'000;
constexpr int kYear = 2026;
constexpr int kCurrentSplit = 3;
constexpr int kPreviousSplit = 2;
constexpr int kPageSize = 10;
constexpr std::size_t kTimelinesPerAccount = 3;
// The static-data version the fixtures serve as the newest (ui/fixtures/static-data).
constexpr std::string_view kStaticVersion = "15.24.1";
constexpr std::string_view kLivePortInTexts = "2999";
constexpr double kGameSpeed = 10.0;

class QuietApp : public qm::app::AppHandle {
 public:
  void emit(std::string_view, std::string) override {}
  void post_to_main(std::function<void()> fn) override {
    std::lock_guard lock(mutex_);
    fn();
  }

 private:
  std::mutex mutex_;
};

class FixedFolder : public qm::platform::ExecutableFolder, public qm::platform::DataFolder {
 public:
  explicit FixedFolder(fs::path path) : path_(std::move(path)) {}
  std::expected<fs::path, std::string> path() const override { return path_; }
  std::expected<fs::path, std::string> user_data_root() const override { return path_; }

 private:
  fs::path path_;
};

struct Failure {
  std::string what;
};

class Generator {
 public:
  explicit Generator(fs::path work)
      : work_(std::move(work)), folder_(std::make_shared<FixedFolder>(work_)) {}

  void run(const fs::path& out) {
    auto ca = qm::peers::TestCa::create(work_ / "ca");
    if (!ca) throw Failure{"test CA: " + ca.error()};
    ca_.emplace(std::move(*ca));
    client_ = std::make_unique<qm::peers::GameClientSim>(
        *ca_, qm::peers::GameClientSim::Options{.lockfile_folder = work_ / "client"});
    live_ = std::make_unique<qm::peers::LiveGameSim>(*ca_, qm::peers::LiveGameSim::Options{});
    backend_ = std::make_unique<qm::peers::BackendSim>(
        *ca_, qm::peers::BackendSim::Options{.now_ms = kNowMs});
    started(client_->start(), "game client");
    started(backend_->start(), "analytics backend");
    // The live game listens only while a game runs; starting it once fixes its port.
    started(live_->start(), "live game");
    live_->stop();

    auto& runtime = qm::app::Runtime::shared();
    qm::app::Endpoints endpoints;
    endpoints.backend_base_url = backend_->base_url();
    endpoints.backend_extra_ca_pem = ca_->cert_pem();
    endpoints.game_client_root_pem = ca_->cert_pem();
    endpoints.live_game_base_url = live_->base_url();
    live_port_ = std::to_string(live_->port());
    qm::app::Services services{endpoints, runtime.executor()};
    services.executable_folder = folder_;
    services.data_folder = folder_;
    services.game_client_finder = std::make_shared<qm::lcu::GameClientFinder>(
        std::make_shared<qm::peers::LockfileLocator>(client_->lockfile_path()));
    services.local_client =
        std::make_shared<qm::lcu::LocalClient>(runtime.executor(), endpoints.game_client_root_pem);
    // Each point is a later moment of the game: no call may be answered with an earlier one's
    // fetch.
    services.live_game_share_period = std::chrono::milliseconds{0};
    table_.emplace(qm::app::build_program_command_table(services));

    FixtureWriter writer(out);
    write_accounts(writer);
    write_builds(writer);
    write_live(writer);
    write_catalog(writer);
    write_meta(writer);
    write_commands(writer);
  }

 private:
  struct Account {
    std::string slug;
    std::string region;
    ordered_json summoner;
    std::string profile;
  };

  static void started(const std::expected<void, std::string>& result, std::string_view what) {
    if (!result) throw Failure{std::string(what) + ": " + result.error()};
  }

  // Calls a command through the program's table and waits for its reply.
  qm::app::Reply call(std::string_view name, const ordered_json& args) {
    std::promise<qm::app::Reply> answer;
    auto answered = answer.get_future();
    const bool handled = table_->dispatch(
        qm::app::CommandCall{std::string(name), qm::app::CommandArgs::parse(args.dump()), "main",
                             [&answer](qm::app::Reply r) { answer.set_value(std::move(r)); }},
        app_);
    if (!handled) throw Failure{qm::app::CommandTable::not_found_text(name)};
    if (answered.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
      throw Failure{std::string(name) + " did not answer within two minutes"};
    }
    return answered.get();
  }

  ordered_json value_of(std::string_view name, const ordered_json& args) {
    auto reply = call(name, args);
    if (!reply)
      throw Failure{std::string(name) + " " + args.dump() + " rejected: " + reply.error()};
    return ordered_json::parse(*reply);
  }

  // The reply as the fake shell replays it: {"value": ...} or {"error": "..."}. Rejection texts
  // name the live game's port as the program uses it outside the tests, and no connect time.
  ordered_json reply_of(std::string_view name, const ordered_json& args) {
    auto reply = call(name, args);
    if (reply) return {{"value", ordered_json::parse(*reply)}};
    static const std::regex kElapsed(R"(after [0-9]+ ms)");
    const std::regex port("([: ])" + live_port_ + "\\b");
    std::string text =
        std::regex_replace(reply.error(), port, "$01" + std::string(kLivePortInTexts));
    return {{"error", std::regex_replace(text, kElapsed, "after 0 ms")}};
  }

  static void put(const FixtureWriter& writer, const std::string& path, const ordered_json& value,
                  bool indented = false) {
    if (auto written = writer.write(path, value, indented); !written)
      throw Failure{written.error()};
  }

  // A season selection as the pages send it: null for "the current one".
  struct Season {
    std::optional<int> year;
    std::optional<int> split;
  };
  static constexpr Season kCurrent{};
  static constexpr Season kPrevious{std::nullopt, kPreviousSplit};
  // A split before any game of the simulated seasons.
  static constexpr Season kNone{kYear - 1, 1};

  static ordered_json nullable(std::optional<int> value) {
    return value ? ordered_json(*value) : ordered_json(nullptr);
  }

  static ordered_json season_args(const Account& account, Season season) {
    return {{"region", account.region},
            {"puuid", account.summoner.at("puuid")},
            {"matchCount", -1},
            {"year", nullable(season.year)},
            {"split", nullable(season.split)}};
  }

  ordered_json history_page(const Account& account, Season season, int start) {
    return value_of("get_history", {{"region", account.region},
                                    {"puuid", account.summoner.at("puuid")},
                                    {"start", start},
                                    {"count", kPageSize},
                                    {"year", nullable(season.year)},
                                    {"split", nullable(season.split)}});
  }

  // Every page the history view asks for, ten at a time, and the empty one past the end.
  ordered_json history_pages(const Account& account, Season season) {
    ordered_json pages = ordered_json::object();
    for (int start = 0;; start += kPageSize) {
      auto page = history_page(account, season, start);
      const auto matches = page.value("solo_matches", ordered_json::array());
      pages[std::to_string(start)] = std::move(page);
      if (matches.empty()) break;
      if (start > 10'000) throw Failure{"history of " + account.slug + " never ends"};
    }
    return pages;
  }

  // Match records are the bulk of the season answers and the same in all of them: each is kept
  // once in the account's games.json and named by its id in the answers. A record that differs
  // from the one kept stays in place.
  static ordered_json by_reference(ordered_json answer, std::string_view list,
                                   ordered_json& games) {
    if (!answer.is_object() || !answer.contains(list) || !answer[list].is_array()) return answer;
    for (auto& record : answer[list]) {
      if (!record.is_object() || !record.contains("id") || !record["id"].is_string()) continue;
      const auto id = record["id"].get<std::string>();
      if (!games.contains(id)) games[id] = record;
      if (games[id] == record) record = id;
    }
    return answer;
  }

  static ordered_json pages_by_reference(ordered_json pages, ordered_json& games) {
    for (auto& [start, page] : pages.items())
      page = by_reference(std::move(page), "solo_matches", games);
    return pages;
  }

  static std::vector<std::string> match_ids(const ordered_json& games, std::size_t limit) {
    std::vector<std::string> ids;
    for (const auto& game : games) {
      if (ids.size() >= limit) break;
      if (game.contains("id") && game["id"].is_string())
        ids.push_back(game["id"].get<std::string>());
    }
    return ids;
  }

  void write_accounts(const FixtureWriter& writer) {
    ordered_json list = ordered_json::array();
    std::set<std::string> slugs;
    std::set<std::string> timeline_ids;
    for (const auto& searchable : qm::peers::searchable_accounts()) {
      Account account{.slug = qm::ui_fixtures::slug_for(searchable.game_name, searchable.tag_line),
                      .region = searchable.region,
                      .summoner = nullptr,
                      .profile = searchable.profile};
      for (int n = 2; !slugs.insert(account.slug).second; ++n) {
        account.slug = qm::ui_fixtures::slug_for(searchable.game_name, searchable.tag_line) + "-" +
                       std::to_string(n);
      }
      account.summoner = value_of("get_summoner", {{"region", account.region},
                                                   {"gameName", searchable.game_name},
                                                   {"tagLine", searchable.tag_line}});
      if (!account.summoner.is_object()) {
        throw Failure{"the backend does not find " + searchable.game_name + "#" +
                      searchable.tag_line};
      }
      std::cerr << "ui-fixtures: " << account.slug << '\n';
      const std::string dir = account.slug + "/";
      put(writer, dir + "summoner.json", account.summoner);

      ordered_json games = ordered_json::object();
      auto season_file = [&](const std::string& name, const ordered_json& answer) {
        put(writer, dir + name, by_reference(answer, "recent_games", games));
      };
      const auto dashboard = value_of("get_dashboard", season_args(account, kCurrent));
      season_file("dashboard.json", dashboard);
      season_file("dashboard-prev.json",
                  value_of("get_dashboard", season_args(account, kPrevious)));
      season_file("dashboard-none.json", value_of("get_dashboard", season_args(account, kNone)));
      season_file("analytics.json", value_of("get_analytics", season_args(account, kCurrent)));
      const auto previous = value_of("get_analytics", season_args(account, kPrevious));
      season_file("analytics-prev.json", previous);
      season_file("analytics-none.json", value_of("get_analytics", season_args(account, kNone)));
      const auto history = history_pages(account, kCurrent);
      put(writer, dir + "history.json", pages_by_reference(history, games));
      put(writer, dir + "history-prev.json",
          pages_by_reference(history_pages(account, kPrevious), games));
      put(writer, dir + "history-none.json",
          pages_by_reference(ordered_json{{"0", history_page(account, kNone, 0)}}, games));
      put(writer, dir + "games.json", games);
      put(writer, dir + "mastery.json",
          value_of("get_champion_mastery",
                   {{"region", account.region}, {"puuid", account.summoner.at("puuid")}}));

      // The newest games of the account (of the previous split when the current one has too few),
      // and the whole first history page of the user of the scripted client.
      auto newest =
          match_ids(dashboard.value("recent_games", ordered_json::array()), kTimelinesPerAccount);
      for (const auto& id :
           match_ids(previous.value("recent_games", ordered_json::array()), kTimelinesPerAccount)) {
        if (newest.size() < kTimelinesPerAccount) newest.push_back(id);
      }
      const auto& local = qm::peers::local_player();
      if (searchable.game_name == local.game_name && searchable.tag_line == local.tag_line) {
        for (const auto& id :
             match_ids(history.at("0").value("solo_matches", ordered_json::array()), kPageSize)) {
          if (std::ranges::find(newest, id) == newest.end()) newest.push_back(id);
        }
      }
      for (const auto& id : newest) {
        // Ids become folder names.
        const bool plain = !id.empty() && std::ranges::all_of(id, [](unsigned char c) {
          return std::isalnum(c) != 0 || c == '_';
        });
        if (!plain) throw Failure{"match id \"" + id + "\" cannot name a folder"};
        if (!timeline_ids.insert(id).second) continue;
        const ordered_json args = {{"region", account.region}, {"matchId", id}};
        put(writer, "matches/" + id + "/timeline.json", value_of("get_match_timeline", args));
        put(writer, "matches/" + id + "/animation.json", value_of("get_timeline_animation", args));
      }

      list.push_back({{"slug", account.slug},
                      {"game_name", searchable.game_name},
                      {"tag_line", searchable.tag_line},
                      {"region", account.region},
                      {"puuid", account.summoner.at("puuid")},
                      {"profile_icon_id", account.summoner.value("profile_icon_id", 0)},
                      {"summoner_level", account.summoner.value("summoner_level", 0)},
                      {"profile", account.profile},
                      {"games", history.at("0").value("total_solo_games", 0)},
                      {"timelines", newest}});
    }
    put(writer, "accounts.json", list, true);
  }

  // Every champion the simulators know, in both locales the pages ask in.
  void write_builds(const FixtureWriter& writer) {
    for (const auto& champion : qm::peers::gen::champions()) {
      const std::string id(champion.asset_id);
      for (const std::string_view locale : {"es_MX", "en_US"}) {
        const std::string name =
            locale == "es_MX" ? id + ".json" : id + "." + std::string(locale) + ".json";
        put(writer, "builds/" + name,
            value_of("get_champion_builds",
                     {{"championId", id}, {"version", kStaticVersion}, {"locale", locale}}));
      }
    }
  }

  // A moment of the scripted match: script seconds into its cycle, or a game time once the game
  // runs (the script's game start plus that many game seconds at the script's game speed).
  struct LivePoint {
    std::string_view name;
    double at;
    bool game_time = false;
    // How the live game differs at this point only.
    enum class Live { as_scripted, loading, spectator, old_client };
    Live live = Live::as_scripted;
  };

  void set_live(LivePoint::Live live) {
    using Mode = qm::peers::LiveGameSim::Mode;
    live_->reconfigure(
        [live](auto& options) { options.loading = live == LivePoint::Live::loading; });
    live_->set_mode(live == LivePoint::Live::spectator    ? Mode::spectator
                    : live == LivePoint::Live::old_client ? Mode::old_client
                                                          : Mode::normal);
  }

  // The busiest twenty seconds of killing in the middle of the game, ending just after its last
  // kill (so its events are all still in the live feed).
  double fight_time() const {
    const auto whole = live_->document_at(live_->duration());
    std::vector<double> kills;
    for (const auto& event : whole.at("events").at("Events")) {
      if (event.value("EventName", "") == "ChampionKill")
        kills.push_back(event.value("EventTime", 0.0));
    }
    double best_end = live_->duration() / 2;
    std::size_t best = 0;
    for (std::size_t i = 0; i < kills.size(); ++i) {
      if (kills[i] < 840 || kills[i] > 1500) continue;
      std::size_t j = i;
      while (j + 1 < kills.size() && kills[j + 1] <= kills[i] + 20) ++j;
      if (j - i + 1 > best) {
        best = j - i + 1;
        best_end = kills[j];
      }
    }
    return std::ceil(best_end) + 2;
  }

  // Both live commands at one point, as the live view and the overlay ask for them.
  void write_point(const FixtureWriter& writer, std::string_view name) {
    const ordered_json region = {{"region", "la1"}};
    put(writer, "live/champ-select-" + std::string(name) + ".json",
        reply_of("get_champ_select", region));
    put(writer, "live/in-game-" + std::string(name) + ".json",
        reply_of("get_in_game_data", region));
  }

  void play(const FixtureWriter& writer, qm::peers::ScriptedMatch& script,
            const std::vector<LivePoint>& points) {
    for (const auto& point : points) {
      const double at =
          point.game_time ? script.game_start_seconds() + point.at / kGameSpeed : point.at;
      started(script.advance_to(at), "script");
      if (point.live != LivePoint::Live::as_scripted) set_live(point.live);
      write_point(writer, point.name);
      if (point.live != LivePoint::Live::as_scripted) set_live(LivePoint::Live::as_scripted);
      live_points_.push_back({{"name", point.name},
                              {point.game_time ? "game_time" : "script_seconds", point.at},
                              {"phase", client_->phase()}});
    }
    // To the end of the cycle: the game over and the live game closed.
    started(script.advance_to(script.cycle_seconds() - 1), "script");
  }

  void write_live(const FixtureWriter& writer) {
    live_points_ = ordered_json::array();
    {
      qm::peers::ScriptedMatch script(*client_, *live_, {.game_speed = kGameSpeed});
      const double game_end = live_->duration();
      play(writer, script,
           {{"lobby", 2},
            {"planning", 12},
            {"banning", 20},
            {"bans", 23},
            {"hover", 35},
            {"picks", 40},
            {"finalization", 60},
            {"loading", 1, true, LivePoint::Live::loading},
            {"early", 360, true},
            {"mid-fight", fight_time(), true},
            {"late", game_end - 240, true},
            {"spectator", game_end - 240, true, LivePoint::Live::spectator},
            {"old-client", game_end - 240, true, LivePoint::Live::old_client},
            {"ended", game_end, true},
            {"post-game", script.game_start_seconds() + game_end / kGameSpeed + 12}});
    }
    {
      qm::peers::ScriptedMatch script(*client_, *live_,
                                      {.game_speed = kGameSpeed, .hide_enemies = true});
      play(writer, script, {{"hidden-enemies", 40}});
    }
    {
      // The user's team on the red side, in the client's session and in the game.
      qm::peers::ScriptedMatch script(*client_, *live_,
                                      {.game_speed = kGameSpeed, .red_side = true});
      live_->reconfigure([](auto& options) { options.user_on_chaos = true; });
      play(writer, script,
           {{"red-side-picks", 40}, {"red-side-late", live_->duration() - 240, true}});
      live_->reconfigure([](auto& options) { options.user_on_chaos = false; });
    }
    // The client's rune pages for the user's pick, as it keeps them and in every shape a
    // reader of the list must sort out.
    const auto& user = qm::peers::local_player();
    const ordered_json pick = {{"championId", user.champion_id}, {"position", user.position}};
    put(writer, "live/champion-runes.json", reply_of("get_champion_runes", pick));
    const auto kept = client_->rune_pages();
    client_->set_rune_pages(qm::peers::gen::lcu_rune_pages_shapes_json());
    put(writer, "live/champion-runes-shapes.json", reply_of("get_champion_runes", pick));
    client_->set_rune_pages(kept);
  }

  // The game data the simulators draw their ids from, so the static-data fixtures can be
  // checked to cover it.
  static void write_catalog(const FixtureWriter& writer) {
    namespace gen = qm::peers::gen;
    ordered_json catalog = {{"champions", ordered_json::array()},
                            {"items", ordered_json::array()},
                            {"summoner_spells", ordered_json::array()},
                            {"rune_pages", ordered_json::array()}};
    for (const auto& c : gen::champions()) {
      catalog["champions"].push_back({{"id", c.id}, {"name", c.name}, {"asset_id", c.asset_id}});
    }
    for (const auto& item : gen::items())
      catalog["items"].push_back({{"id", item.id}, {"name", item.name}});
    for (const auto& spell : gen::summoner_spells()) {
      catalog["summoner_spells"].push_back({{"id", spell.id}, {"image", spell.image}});
    }
    for (const auto& page : gen::rune_pages()) {
      catalog["rune_pages"].push_back({{"name", page.name},
                                       {"primary_style", page.primary_style},
                                       {"sub_style", page.sub_style},
                                       {"perks", page.perks}});
    }
    put(writer, "catalog.json", catalog, true);
  }

  void write_meta(const FixtureWriter& writer) const {
    ordered_json meta = {{"now_ms", kNowMs},
                         {"year", kYear},
                         {"current_split", kCurrentSplit},
                         {"previous_split", {{"year", kYear}, {"split", kPreviousSplit}}},
                         {"no_games_split", {{"year", *kNone.year}, {"split", *kNone.split}}},
                         {"page_size", kPageSize},
                         {"static_data_version", kStaticVersion},
                         {"live_points", live_points_}};
    put(writer, "meta.json", meta, true);
  }

  // The program's command table as the pages must call it: each name with its argument keys.
  void write_commands(const FixtureWriter& writer) const {
    ordered_json commands = ordered_json::object();
    for (const auto& [name, keys] : table_->argument_keys()) commands[name] = keys;
    put(writer, "commands.json", commands, true);
  }

  fs::path work_;
  std::shared_ptr<FixedFolder> folder_;
  QuietApp app_;
  std::optional<qm::peers::TestCa> ca_;
  std::unique_ptr<qm::peers::GameClientSim> client_;
  std::unique_ptr<qm::peers::LiveGameSim> live_;
  std::unique_ptr<qm::peers::BackendSim> backend_;
  std::optional<qm::app::CommandTable> table_;
  std::string live_port_;
  ordered_json live_points_;
};

int usage() {
  std::cerr
      << "usage: ui-fixtures-gen (--out DIR | --check DIR [--regenerate-hint TEXT]) [--keep]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<fs::path> out;
  std::optional<fs::path> check;
  std::string hint = "cmake --build <build folder> --target ui-fixtures";
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--check" && i + 1 < argc) {
      check = argv[++i];
    } else if (arg == "--regenerate-hint" && i + 1 < argc) {
      hint = argv[++i];
    } else if (arg == "--keep") {
      keep = true;
    } else {
      return usage();
    }
  }
  if (out.has_value() == check.has_value()) return usage();

  std::string pattern = (fs::temp_directory_path() / "ui-fixtures-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::cerr << "ui-fixtures: cannot make a temporary folder\n";
    return 1;
  }
  const fs::path work(pattern);
  int code = 0;
  try {
    Generator generator(work / "peers-state");
    generator.run(work / "generated");
    if (out) {
      if (auto replaced = qm::ui_fixtures::replace_tree(work / "generated", *out); !replaced) {
        throw Failure{replaced.error()};
      }
      std::cerr << "ui-fixtures: wrote " << out->string() << '\n';
    } else if (auto difference = qm::ui_fixtures::first_difference(*check, work / "generated")) {
      std::cerr
          << "ui-fixtures: the committed fixtures differ from what the simulators produce now: "
          << check->string() << "/" << *difference << "\nRegenerate them with: " << hint << '\n';
      code = 1;
    } else {
      std::cout << "ui-fixtures: " << check->string() << " matches the simulators\n";
    }
  } catch (const Failure& failure) {
    std::cerr << "ui-fixtures: " << failure.what << '\n';
    code = 1;
  } catch (const std::exception& error) {
    std::cerr << "ui-fixtures: " << error.what() << '\n';
    code = 1;
  }
  std::error_code ignored;
  if (!keep)
    fs::remove_all(work, ignored);
  else
    std::cerr << "ui-fixtures: kept " << work.string() << '\n';
  std::fflush(nullptr);
  // Pooled connections and background tasks end with the process, as in the application.
  std::_Exit(code);
}
