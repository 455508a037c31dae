/*
 * Steers the simulated peers by one-line text commands, answers each with JSON, and merges the
 * requests the peers received into one numbered log. Time is a position in seconds, either held or
 * worked out from a base and the steady clock; tick() and the verbs that move time pass it on to
 * the script. The verb "set" finds a row of the option table, whose setter changes the simulators.
 * Methods ending in _locked, and entry_json() through them, work on shared state under mutex_ and
 * need the caller to hold it, while set_option() takes it itself.
 */
#include "peers/peers_control.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "peers/backend_sim.hpp"
#include "peers/emblem_host_sim.hpp"
#include "peers/fault.hpp"
#include "peers/game_client_sim.hpp"
#include "peers/gen/lcu_docs.hpp"
#include "peers/live_game_sim.hpp"
#include "peers/scripted_match.hpp"

namespace qm::peers {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Takes the whole text or nothing: "12.5" gives 12.5, while "12s", "+5" and an empty text give
// none. Negative numbers pass, so callers check the range.
std::optional<double> parse_seconds(std::string_view text) {
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan" as numbers, which would spoil the clock arithmetic
  // later, hence the test for a finite value.
  if (ec != std::errc{} || ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Splits at runs of spaces and tabs, so "goto   12" gives "goto" and "12", and a blank line gives
// nothing. The views point into the line, which must outlive them.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    const auto begin = line.find_first_not_of(" \t", at);
    if (begin == std::string_view::npos) break;
    const auto end = line.find_first_of(" \t", begin);
    out.push_back(line.substr(begin, end == std::string_view::npos ? end : end - begin));
    at = end == std::string_view::npos ? line.size() : end;
  }
  return out;
}

// Exact lower-case words only; anything else gives no value, which set_on_off() turns into a
// refusal.
std::optional<bool> on_off(std::string_view value) {
  if (value == "on") return true;
  if (value == "off") return false;
  return std::nullopt;
}

// Game modes are upper-case words as the game sends them ("ARAM", "URF", "ONEFORALL", ...).
bool valid_game_mode(std::string_view mode) {
  // From 1 to 32 characters, with digits and underscores allowed beside the capitals, so "aram"
  // and an empty text are refused.
  return !mode.empty() && mode.size() <= 32 && std::ranges::all_of(mode, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// The shape of every refusal: "ok" is false and "error" says why. Answers that succeed carry "ok"
// as true.
json failure(std::string why) {
  return {{"ok", false}, {"error", std::move(why)}};
}

// What an option's setter may change: the simulators and the backend's analysis extras.
struct OptionTarget {
  PeersControl::Peers& peers;
  gen::AnalysisExtras& extras;
};

// Makes one backend route answer `status`: "off" clears it, "always" fails every request, a
// count N the next N. False when the value is none of these.
bool set_failing_route(OptionTarget& t, std::string_view path, unsigned status,
                       std::string_view value) {
  const std::string route(path);
  const Fault fault = Fault::http_status(status);
  auto& faults = t.peers.backend.faults();
  if (value == "off") {
    faults.clear(route);
  } else if (value == "always") {
    faults.always(route, fault);
  } else {
    int count = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), count);
    // Checked before any fault is touched, so a refused value such as "0", "-1" or "3x" leaves the
    // route as it was.
    if (ec != std::errc{} || ptr != value.data() + value.size() || count < 1) return false;
    // Without this the new count would come on top of faults still waiting: setting 3 and then 2
    // should fail the next two requests, not five.
    faults.clear(route);
    faults.push(route, fault, count);
  }
  return true;
}

// Calls apply only for "on" or "off" and tells whether it did, so the setters built on it change
// nothing for other values.
bool set_on_off(std::string_view value, auto apply) {
  const auto on = on_off(value);
  if (on) apply(*on);
  return on.has_value();
}

// Answers of the wrong shape from the backend, for checks that the pages survive them.
bool set_malformed(OptionTarget& t, std::string_view value) {
  // Refuses unknown values before the routes are cleared below.
  if (value != "off" && value != "summoner" && value != "dashboard") return false;
  auto& faults = t.peers.backend.faults();
  const std::string summoner(BackendSim::kSummonerPath);
  const std::string dashboard(BackendSim::kDashboardPath);
  // Both routes are cleared whatever the value, so going from "summoner" to "dashboard" leaves
  // only the second one malformed.
  faults.clear(summoner);
  faults.clear(dashboard);
  if (value == "summoner") {
    // The status is 200 and the body is valid JSON; only the types are off, such as an object for
    // "game_name". A reader that checks just the status or the syntax lets it through.
    faults.always(summoner, Fault::http_status(200, R"({"puuid":"malformed-puuid",)"
                                                    R"("game_name":{"first":"Vantrel"},)"
                                                    R"("tag_line":"LAN","profile_icon_id":1,)"
                                                    R"("summoner_level":1})"));
  } else if (value == "dashboard") {
    faults.always(dashboard, Fault::http_status(200, R"({"ranked_leagues":{"solo":1},)"
                                                     R"("recent_games":[{"champion_name":)"
                                                     R"({"toString":1}}]})"));
  }
  return true;
}

// One row per option of the verb "set" (tests/peers/README.md describes each): its name, its
// value until it is set, and what setting it does. A setter answers false for a value it does
// not take, and changes nothing then.
struct OptionRow {
  std::string_view name;
  std::string_view initial;
  // A plain function pointer lets the whole table be constexpr. The lambdas below capture nothing
  // and so convert to it; all they work on comes in through the target.
  bool (*set)(OptionTarget&, std::string_view value);
  // When given, the value until set comes from the simulators instead of `initial`.
  std::string_view (*initial_from)(const PeersControl::Peers&) = nullptr;
};

using LiveOptions = LiveGameSim::Options;

// set_option() takes the first row whose name matches, so names must be unique. A new option needs
// only a row here: its starting value and its place in the status follow from the table.
constexpr std::array kOptions{
    OptionRow{"user-side", "order",
              [](OptionTarget& t, std::string_view value) {
                if (value != "order" && value != "chaos") return false;
                const bool chaos = value == "chaos";
                // The user's side keeps winning, whichever it is.
                t.peers.live.reconfigure([&](LiveOptions& o) {
                  // "chaos" gives user_on_chaos true and order_wins false; "order" gives the
                  // reverse. Both are set in one change, so no game is worked out in which the
                  // user's side loses.
                  o.user_on_chaos = chaos;
                  o.order_wins = !chaos;
                });
                // The script has to follow the live game, or the two would put the user's team on
                // different sides.
                t.peers.script.set_red_side(chaos);
                return true;
              }},
    // Its value until set is the script's own (the command line's --hide-enemies).
    OptionRow{"hide-enemies", "off",
              [](OptionTarget& t, std::string_view value) {
                return set_on_off(value, [&](bool on) { t.peers.script.set_hide_enemies(on); });
              },
              [](const PeersControl::Peers& peers) -> std::string_view {
                return peers.script.options().hide_enemies ? "on" : "off";
              }},
    OptionRow{"loading", "off",
              [](OptionTarget& t, std::string_view value) {
                return set_on_off(value, [&](bool on) {
                  t.peers.live.reconfigure([&](LiveOptions& o) { o.loading = on; });
                });
              }},
    OptionRow{"baron-stolen", "off",
              [](OptionTarget& t, std::string_view value) {
                return set_on_off(value, [&](bool on) {
                  t.peers.live.reconfigure([&](LiveOptions& o) { o.baron_stolen = on; });
                });
              }},
    OptionRow{"farm", "normal",
              [](OptionTarget& t, std::string_view value) {
                if (value != "normal" && value != "high") return false;
                t.peers.live.reconfigure([&](LiveOptions& o) { o.high_farm = value == "high"; });
                return true;
              }},
    OptionRow{"game-mode", "CLASSIC",
              [](OptionTarget& t, std::string_view value) {
                if (!valid_game_mode(value)) return false;
                // The value is a view into the command line, so the option needs its own copy.
                t.peers.live.reconfigure([&](LiveOptions& o) { o.game_mode = std::string(value); });
                return true;
              }},
    OptionRow{"live-mode", "normal",
              [](OptionTarget& t, std::string_view value) {
                if (value == "normal") {
                  t.peers.live.set_mode(LiveGameSim::Mode::normal);
                } else if (value == "spectator") {
                  t.peers.live.set_mode(LiveGameSim::Mode::spectator);
                } else if (value == "old_client") {
                  t.peers.live.set_mode(LiveGameSim::Mode::old_client);
                } else {
                  return false;
                }
                return true;
              }},
    OptionRow{"rune-pages", "standard",
              [](OptionTarget& t, std::string_view value) {
                if (value == "standard") {
                  t.peers.client.set_rune_pages(gen::lcu_rune_pages_json());
                } else if (value == "shapes") {
                  t.peers.client.set_rune_pages(gen::lcu_rune_pages_shapes_json());
                } else {
                  return false;
                }
                return true;
              }},
    OptionRow{"analysis-fail", "off",
              [](OptionTarget& t, std::string_view value) {
                // "2" fails the next two analysis requests with 500, after which the route answers
                // normally again.
                return set_failing_route(t, BackendSim::kAnalysisPath, 500, value);
              }},
    // The history fails with 503, as a backend under maintenance does: set after the first page
    // has loaded, it is the next page that fails.
    OptionRow{"history-fail", "off",
              [](OptionTarget& t, std::string_view value) {
                return set_failing_route(t, BackendSim::kHistoryPath, 503, value);
              }},
    OptionRow{"dashboard-fail", "off",
              [](OptionTarget& t, std::string_view value) {
                return set_failing_route(t, BackendSim::kDashboardPath, 500, value);
              }},
    OptionRow{"analytics-fail", "off",
              [](OptionTarget& t, std::string_view value) {
                return set_failing_route(t, BackendSim::kAnalyticsPath, 500, value);
              }},
    OptionRow{"malformed", "off", set_malformed},
    OptionRow{"vision-tags", "off",
              [](OptionTarget& t, std::string_view value) {
                return set_on_off(value, [&](bool on) {
                  // The extras persist between calls and are handed over whole. With "vision-tags"
                  // on, turning "history-bands" on sends both flags; a fresh object here would
                  // switch the first one off.
                  t.extras.vision_tags = on;
                  t.peers.backend.set_analysis_extras(t.extras);
                });
              }},
    OptionRow{"history-bands", "off",
              [](OptionTarget& t, std::string_view value) {
                return set_on_off(value, [&](bool on) {
                  t.extras.history_bands = on;
                  t.peers.backend.set_analysis_extras(t.extras);
                });
              }},
};

// Builds the option values that the status reports before anything is set. It only reads: no
// setter runs, so each initial value in the table must match how the simulators start.
json initial_options(const PeersControl::Peers& peers) {
  json options = json::object();
  for (const OptionRow& row : kOptions) {
    options[std::string(row.name)] = row.initial_from ? row.initial_from(peers) : row.initial;
  }
  return options;
}

}  // namespace

// With hold_at the position starts held at that second; without it, the position runs from 0 from
// this moment.
PeersControl::PeersControl(Peers peers, std::optional<double> hold_at)
    : peers_(peers),
      held_(hold_at.has_value()),
      base_position_(hold_at.value_or(0.0)),
      base_instant_(Clock::now()),
      options_(initial_options(peers)) {}

// The position counts on across cycles and is not wrapped to one. While running, it is the base
// plus the real seconds since base_instant_, so whoever changes held_ or the base must set the
// instant too.
double PeersControl::position_locked() const {
  if (held_) return base_position_;
  return base_position_ + std::chrono::duration<double>(Clock::now() - base_instant_).count();
}

// Meant to be called again and again: each call brings the script up to the current position, then
// gathers new requests.
std::expected<void, std::string> PeersControl::tick() {
  std::lock_guard lock(mutex_);
  // The result is kept and returned at the end, so requests are collected even when the script
  // reports an error.
  auto advanced = peers_.script.advance_to(position_locked());
  // The backend's log is only read whole; every tenth tick is often enough for the log file.
  collect_locked(++ticks_ % 10 == 0);
  return advanced;
}

// Takes a point within the cycle and moves the position to it. Whether the position is held does
// not change.
std::expected<void, std::string> PeersControl::move_to_locked(double cycle_seconds) {
  const double cycle = peers_.script.cycle_seconds();
  // The end of the cycle is left out because it is the same point as 0 of the next one.
  if (cycle_seconds < 0.0 || cycle_seconds >= cycle) {
    std::ostringstream why;
    why << "a point of the script is from 0 to below " << cycle << " seconds";
    return std::unexpected(why.str());
  }
  // Forward only, to the next time the cycle reaches that point: every step in between is
  // applied, so the program sees the phases it would have seen.
  const double now = position_locked();
  // With a cycle of 100 and a position of 250, point 70 gives 200 + 70 = 270. Point 30 gives 230,
  // which has passed, so it becomes 330.
  double target = std::floor(now / cycle) * cycle + cycle_seconds;
  if (target < now) target += cycle;
  base_position_ = target;
  // Restarts the measuring of elapsed time; otherwise a running position would add the seconds
  // before the move a second time.
  base_instant_ = Clock::now();
  // The script is given the position counted from the start, as in tick(), not the point within
  // the cycle.
  return peers_.script.advance_to(target);
}

json PeersControl::status_locked() const {
  // "game_time" is null while the live game is not running, so a reader can tell that from a game
  // at 0 seconds. "now_ms" counts from the same start as "t_ms" in the log, so the two can be
  // compared.
  json status = {
      {"ok", true},
      {"position", peers_.script.cycle_position()},
      {"cycle", peers_.script.cycle_seconds()},
      {"game_start", peers_.script.game_start_seconds()},
      {"held", held_},
      {"phase", peers_.client.phase()},
      {"live_running", peers_.live.running()},
      {"game_time", peers_.live.running() ? json(peers_.live.game_time()) : json(nullptr)},
      {"sockets", peers_.client.open_sockets()},
      {"subscriptions", peers_.client.subscriptions()},
      {"now_ms",
       std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count()},
      {"options", options_},
  };
  return status;
}

// Locks the mutex itself, so it must not be called by code that already holds it.
std::expected<void, std::string> PeersControl::set_option(std::string_view key,
                                                          std::string_view value) {
  std::lock_guard lock(mutex_);
  const auto row = std::ranges::find(kOptions, key, &OptionRow::name);
  if (row == kOptions.end()) return std::unexpected("no option named " + std::string(key));
  // Refers to the stored extras, not to a copy, so a setter's change is still there for the next
  // call.
  OptionTarget target{peers_, analysis_extras_};
  if (!row->set(target, value)) {
    return std::unexpected("option " + std::string(key) + " does not take \"" + std::string(value) +
                           "\"");
  }
  // Recorded only once the setter has accepted the value, so the status never shows a refused one.
  options_[std::string(key)] = std::string(value);
  return {};
}

// Carries out one command line. A refusal returns early with failure(); the verbs that get through
// end in the common status, except "log", which returns its entries.
json PeersControl::handle(std::string_view line) {
  const auto w = words(line);
  if (w.empty()) return failure("an empty line");
  const std::string_view verb = w[0];
  // A missing word and an unreadable number both give no value, so one test covers the two.
  auto seconds_arg = [&](std::size_t i) {
    return i < w.size() ? parse_seconds(w[i]) : std::nullopt;
  };

  if (verb == "set") {
    if (w.size() != 3) return failure("usage: set OPTION VALUE");
    // Runs before any lock is taken here, because set_option() locks for itself. The lock for the
    // status follows once it has returned.
    if (auto set = set_option(w[1], w[2]); !set) return failure(set.error());
    std::lock_guard lock(mutex_);
    return status_locked();
  }
  // Held to the end of the command, so a tick can't move the script or collect requests in the
  // middle of it.
  std::lock_guard lock(mutex_);
  if (verb == "status") {
    if (w.size() != 1) return failure("usage: status");
  } else if (verb == "goto" || (verb == "hold" && w.size() == 2)) {
    const auto to = seconds_arg(1);
    if (!to || w.size() != 2) return failure("usage: " + std::string(verb) + " SECONDS");
    if (verb == "hold") {
      // Fixes the present position before held_ is set. In the other order position_locked() would
      // return the old base, and the time run since then would be lost.
      base_position_ = position_locked();
      base_instant_ = Clock::now();
      held_ = true;
    }
    if (auto moved = move_to_locked(*to); !moved) return failure(moved.error());
  } else if (verb == "hold") {
    // Same order as above: first work out where the running clock stands, then stop it there.
    base_position_ = position_locked();
    base_instant_ = Clock::now();
    held_ = true;
  } else if (verb == "resume") {
    if (w.size() != 1) return failure("usage: resume");
    base_position_ = position_locked();
    // Time spent held must not count. After a minute's hold at 40 the position goes on from 40;
    // with the old instant it would jump to 100 or beyond.
    base_instant_ = Clock::now();
    held_ = false;
  } else if (verb == "live-clock") {
    const auto speed = seconds_arg(1);
    // A speed of 0 is accepted; only negative ones are refused.
    if (!speed || *speed < 0.0 || w.size() != 2) return failure("usage: live-clock SPEED");
    if (!held_ || !peers_.live.running()) {
      return failure("the live game's clock runs on its own only while the script is held in game");
    }
    peers_.live.run_clock(*speed);
  } else if (verb == "flood") {
    std::size_t count = 0;
    // With a wrong number of words the result is an error made by hand. The test below looks at ec
    // first, so w[1] is not read when it doesn't exist.
    const auto parsed = w.size() == 2
                            ? std::from_chars(w[1].data(), w[1].data() + w[1].size(), count)
                            : std::from_chars_result{nullptr, std::errc::invalid_argument};
    // The type is unsigned, so from_chars refuses a minus sign by itself and only the upper bound
    // needs a test. A count of 0 passes and sends nothing.
    if (parsed.ec != std::errc{} || parsed.ptr != w[1].data() + w[1].size() || count > 1000000) {
      return failure("usage: flood COUNT (at most 1000000)");
    }
    // Champion-select session updates as fast as the socket takes them, each with its own
    // number; the script's own session is not changed.
    for (std::size_t i = 0; i < count; ++i) {
      // The numbers run from 0 to COUNT - 1, so a receiver can tell whether one was dropped or
      // came out of order.
      peers_.client.push_event(GameClientSim::kSessionTopic,
                               {{"data", {{"flood", i}}},
                                {"eventType", "Update"},
                                {"uri", "/lol-champ-select/v1/session"}});
    }
  } else if (verb == "log") {
    // Without FROM the log is given from its first entry.
    std::size_t from = 0;
    if (w.size() > 2) return failure("usage: log [FROM]");
    if (w.size() == 2) {
      auto [ptr, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), from);
      if (ec != std::errc{} || ptr != w[1].data() + w[1].size())
        return failure("usage: log [FROM]");
    }
    // Collects from the backend as well, without waiting for the tenth tick, so the answer holds
    // what has arrived up to now.
    collect_locked(true);
    return log_locked(from);
  } else {
    return failure("unknown verb " + std::string(verb));
  }
  return status_locked();
}

// Moves new requests from the simulators into the one log. The seen_ counters say how many of each
// were taken already, so each request is logged once.
void PeersControl::collect_locked(bool with_backend) {
  std::vector<Logged> fresh;
  auto take = [&](std::string_view sim, std::vector<Request> requests, std::size_t& seen) {
    // The counter was read for since() before the call and grows here by the number received, so
    // the next call starts right after them.
    seen += requests.size();
    for (auto& r : requests) fresh.push_back({std::string(sim), std::move(r)});
  };
  take("game_client", peers_.client.requests().since(seen_client_), seen_client_);
  take("live_game", peers_.live.requests().since(seen_live_), seen_live_);
  take("emblems", peers_.emblems.requests().since(seen_emblems_), seen_emblems_);
  if (with_backend) {
    // A copy of the backend's whole log, so moving entries out of it leaves the backend's own
    // untouched. With 7 requests and 5 seen, the last two are taken.
    auto all = peers_.backend.requests();
    std::vector<Request> rest;
    // Guards the iterator: with a log no longer than the count already seen, there is nothing to
    // take.
    if (all.size() > seen_backend_) {
      rest.assign(std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(seen_backend_)),
                  std::make_move_iterator(all.end()));
    }
    take("backend", std::move(rest), seen_backend_);
  }
  // Puts the batch in order of arrival across the simulators; equal times keep the order in which
  // they were taken. Earlier entries stay put, so a backend request collected late gets a higher
  // number than its time suggests.
  std::ranges::stable_sort(fresh, {}, [](const Logged& l) { return l.request.received_at; });
  for (auto& logged : fresh) {
    // The number is the log's size before the entry is added, which is the index it gets below.
    // The file holds one JSON object per line, and bytes that are not valid UTF-8 are replaced,
    // where dump() would otherwise throw.
    if (log_file_.is_open())
      log_file_
          << entry_json(log_.size(), logged).dump(-1, ' ', false, json::error_handler_t::replace)
          << '\n';
    log_.push_back(std::move(logged));
  }
  // One flush per batch, so someone following the file sees whole entries soon after they are
  // collected.
  if (log_file_.is_open() && !fresh.empty()) log_file_.flush();
}

json PeersControl::entry_json(std::size_t seq, const Logged& logged) const {
  const auto& r = logged.request;
  // Never the headers: the game client's carry its password.
  json entry = {
      {"seq", seq},
      {"t_ms",
       std::chrono::duration_cast<std::chrono::milliseconds>(r.received_at - started_).count()},
      {"sim", logged.sim},
      {"method", r.method},
      {"path", r.path},
      {"query", r.query},
  };
  // An empty body is left out, so readers must expect the member to be absent.
  if (!r.body.empty()) entry["body"] = r.body;
  return entry;
}

// Gives the entries from index `from` on. With 5 entries, 3 gives numbers 3 and 4 and "next" 5;
// sending that back as FROM yields only what is new. A number past the end gives an empty list.
json PeersControl::log_locked(std::size_t from) const {
  json requests = json::array();
  for (std::size_t i = from; i < log_.size(); ++i) requests.push_back(entry_json(i, log_[i]));
  return {{"ok", true}, {"requests", std::move(requests)}, {"next", log_.size()}};
}

// Starts writing the log to a file as well. Only entries collected from now on go there; those
// already in memory are not written.
std::expected<void, std::string> PeersControl::log_to(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  // Appends, so what an earlier run left in the file stays, and the numbers start again from that
  // run's point of view.
  log_file_.open(path, std::ios::app);
  if (!log_file_) return std::unexpected("cannot write " + path.string());
  return {};
}

}  // namespace qm::peers
