/*
 * Builds the backend's JSON answers: ranked dashboard, match history, leagues, mastery, item
 * builds and a ladder of top players. Season answers start from season_filter, whose pointers into
 * the caller's match list feed the statistics, so that list must stay in place while they are
 * used. settle_record comes first, because the league entries read wins and losses from the
 * profile. Match records are added either as JSON values or as texts written ahead by record_texts
 * and spliced in. Made-up numbers come from generators seeded with the account id or the query, so
 * a repeated call gives the same answer.
 */
#include "peers/gen/season_json.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <thread>

#include "peers/gen/match_json.hpp"
#include "peers/gen/rng.hpp"
#include "peers/roster.hpp"

namespace qm::peers::gen {
namespace {

using nlohmann::json;

double round_to(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

struct Benchmarks {
  double kda, cs, vision, objectives, gold, pressure;
};

// Each tier is one step up a straight line, from IRON at 0 to CHALLENGER at 9. The tier must be
// upper case to match; any other text falls back to step 3, the same as GOLD, with a KDA of 1.9 +
// 0.18 * 3 = 2.44. Pressure changes slope at MASTER: DIAMOND has 40 + 18 = 58, MASTER 70 and
// CHALLENGER 84.
Benchmarks benchmarks_for(std::string_view tier) {
  static constexpr std::array<std::string_view, 10> kOrder{
      "IRON",    "BRONZE",  "SILVER", "GOLD",        "PLATINUM",
      "EMERALD", "DIAMOND", "MASTER", "GRANDMASTER", "CHALLENGER"};
  // An account without a tier is measured against the middle of the ladder.
  const auto found = std::ranges::find(kOrder, tier);
  const double step = found == kOrder.end() ? 3.0 : static_cast<double>(found - kOrder.begin());
  // Pressure climbs steeply above Diamond: the elite tiers expect a map presence of over 80.
  const double pressure = step < 7 ? 40 + 3.0 * step : 70 + 7.0 * (step - 7);
  return {1.9 + 0.18 * step, 4.8 + 0.35 * step, 25 + 2.5 * step,
          38 + 2.5 * step,   19 + 0.4 * step,   pressure};
}

json benchmarks_json(const Benchmarks& b) {
  return {{"kda", round_to(b.kda, 2)},       {"cs", round_to(b.cs, 2)},
          {"vision", round_to(b.vision, 1)}, {"objectives", round_to(b.objectives, 1)},
          {"gold", round_to(b.gold, 1)},     {"pressure", round_to(b.pressure, 1)}};
}

// The percentile marks are fixed multiples of the benchmark, not measured from players: a KDA of
// 2.44 gives 2.2, 2.56 and 2.93.
json band(double value) {
  return {{"p40", round_to(value * 0.9, 2)},
          {"p60", round_to(value * 1.05, 2)},
          {"p75", round_to(value * 1.2, 2)}};
}

struct PlayerLine {
  const Match* match;
  const MatchPlayer* me;
};

int team_total(const Match& m, int team_id, int MatchPlayer::*field) {
  int total = 0;
  for (const auto& p : m.players) {
    if (p.team_id == team_id) total += p.*field;
  }
  return total;
}

// Percentage of the team's objectives in which the player was killer or assistant: 3 of 4 gives
// 75. A monster kill names the team that took it, but a building kill names the team that lost the
// building, hence the reversed comparison. A team that took nothing gets 0.
double objective_participation(const Match& m, const MatchPlayer& me) {
  int taken = 0;
  int involved = 0;
  for (const auto& e : m.events) {
    const bool ours = (e.type == "ELITE_MONSTER_KILL" && e.killer_team_id == me.team_id) ||
                      (e.type == "BUILDING_KILL" && e.team_id != me.team_id);
    if (!ours) continue;
    ++taken;
    if (e.killer_id == me.participant_id ||
        std::ranges::find(e.assists, me.participant_id) != e.assists.end()) {
      ++involved;
    }
  }
  return taken == 0 ? 0.0 : 100.0 * involved / taken;
}

struct Averages {
  double win_rate = 0, kda = 0, cs_per_min = 0, gold_share = 0, pressure = 0, objectives = 0,
         vision = 0;
};

// KDA and cs a minute are taken from the totals of all matches, gold share, pressure, objectives
// and vision as means of per-match values. The difference shows: games of 10/1/0 and 0/9/0 give a
// KDA of 10 / 10 = 1, where a mean of the two would give 5. Each match passed in counts, remakes
// included.
Averages averages(const std::vector<const Match*>& matches) {
  Averages out;
  if (matches.empty()) return out;
  double kills = 0, deaths = 0, assists = 0, cs = 0, minutes = 0, wins = 0;
  for (const Match* m : matches) {
    const auto& me = m->local();
    kills += me.kills;
    deaths += me.deaths;
    assists += me.assists;
    cs += me.minions_killed + me.jungle_minions_killed;
    minutes += m->duration_s / 60.0;
    wins += m->local_won() ? 1 : 0;
    const int team_gold = team_total(*m, me.team_id, &MatchPlayer::gold_earned);
    const int team_kills = team_total(*m, me.team_id, &MatchPlayer::kills);
    out.gold_share += 100.0 * me.gold_earned / std::max(1, team_gold);
    // Pressure is 70 points times the share in the team's kills, plus a tenth of the building
    // damage per minute, capped at 100. Ten of twenty kills and 6000 damage in 30 minutes give 35
    // + 20 = 55.
    out.pressure +=
        std::min(100.0, 70.0 * (me.kills + me.assists) / std::max(1, team_kills) +
                            me.damage_to_buildings / std::max(1.0, m->duration_s / 60.0) / 10.0);
    out.objectives += objective_participation(*m, me);
    // Vision reaches its cap of 100 at a vision score of 2.5 a minute; a score of 30 in 30 minutes
    // gives 40.
    out.vision += std::min(100.0, me.vision_score / (m->duration_s / 60.0) * 40.0);
  }
  const double n = static_cast<double>(matches.size());
  out.win_rate = 100.0 * wins / n;
  // Deaths count as at least 1, so a deathless record's KDA is its kills plus assists.
  out.kda = (kills + assists) / std::max(1.0, deaths);
  out.cs_per_min = cs / std::max(1.0, minutes);
  out.gold_share /= n;
  out.pressure /= n;
  out.objectives /= n;
  out.vision /= n;
  return out;
}

json ranked_summary_json(const Profile& profile, const std::vector<const Match*>& matches) {
  const Averages a = averages(matches);
  const Benchmarks b = benchmarks_for(profile.tier);
  // At the tier's reference a metric scores 72; half of it scores about 38, half again as
  // much about 100.
  auto part = [](double value, double bench) {
    // The floor at 0 keeps a negative ratio out of std::pow, which would return NaN for a
    // fractional exponent. The cap of 100 is reached at about 1.44 times the benchmark.
    return std::clamp(72.0 * std::pow(std::max(0.0, value / bench), 0.9), 0.0, 100.0);
  };
  // The weights add up to 1, so the rating stays within 0 to 100 like its parts, and a player
  // exactly at each benchmark rates 72. Change one weight and another has to give way.
  const double rating = 0.20 * part(a.kda, b.kda) + 0.20 * part(a.cs_per_min, b.cs) +
                        0.10 * part(a.vision, b.vision) + 0.25 * part(a.objectives, b.objectives) +
                        0.15 * part(a.gold_share, b.gold) + 0.10 * part(a.pressure, b.pressure);
  json summary = {
      {"total_ranked_games", static_cast<int>(matches.size())},
      {"overall_win_rate", round_to(a.win_rate, 1)},
      {"combat_rating", round_to(matches.empty() ? 0.0 : rating, 1)},
      {"avg_kda", round_to(a.kda, 2)},
      {"avg_cs_per_min", round_to(a.cs_per_min, 2)},
      {"avg_gold_share", round_to(a.gold_share, 1)},
      {"avg_map_pressure", round_to(a.pressure, 1)},
      {"avg_objective_participation", round_to(a.objectives, 1)},
      {"avg_vision_efficiency", round_to(a.vision, 1)},
      {"benchmarks", benchmarks_json(b)},
  };
  if (profile.percentiles) {
    summary["benchmark_percentiles"] = {
        {"kda", band(b.kda)},       {"cs", band(b.cs)},
        {"vision", band(b.vision)}, {"objectives", band(b.objectives)},
        {"gold", band(b.gold)},     {"pressure", band(b.pressure)}};
  }
  if (profile.baseline && matches.size() >= 5) {
    // The player's own usual level: better than now in some metrics, worse in others.
    Rng rng(hash_text(profile.puuid, 5));
    std::array<double, 6> factor{};
    for (std::size_t i = 0; i < factor.size(); ++i) {
      // KDA is fixed above the current average and cs below it, so the baseline holds both
      // directions; the other four are drawn. The fixed two take no draw for their direction, so
      // altering this rule would shift the factors that follow.
      const bool above = i == 0 ? true : (i == 1 ? false : rng.chance(0.5));
      factor[i] = above ? rng.real(1.05, 1.2) : rng.real(0.8, 0.95);
    }
    summary["baseline_personal"] = {{"kda", round_to(a.kda * factor[0], 2)},
                                    {"cs", round_to(a.cs_per_min * factor[1], 2)},
                                    {"vision", round_to(a.vision * factor[2], 1)},
                                    {"objectives", round_to(a.objectives * factor[3], 1)},
                                    {"gold", round_to(a.gold_share * factor[4], 1)},
                                    {"pressure", round_to(a.pressure * factor[5], 1)}};
  }
  return summary;
}

// Groups the owner's games by champion, most played first. Expects the matches newest first: the
// streak counts wins until the first loss met, so win, win, loss, win gives 2.
json top_champions_json(const std::vector<const Match*>& matches, bool analytics) {
  struct Totals {
    const Champion* champ = nullptr;
    int games = 0, wins = 0, kills = 0, deaths = 0, assists = 0, cs = 0, damage = 0;
    double minutes = 0;
    int streak = 0;
    bool streak_open = true;
  };
  std::vector<Totals> totals;
  for (const Match* m : matches) {
    const auto& me = m->local();
    // Champions are compared by address, so one champion's games must all point at the same
    // catalogue entry.
    auto it = std::ranges::find_if(totals, [&](const Totals& t) { return t.champ == me.champion; });
    if (it == totals.end()) {
      totals.push_back(Totals{me.champion});
      it = totals.end() - 1;
    }
    ++it->games;
    it->wins += m->local_won() ? 1 : 0;
    it->kills += me.kills;
    it->deaths += me.deaths;
    it->assists += me.assists;
    it->cs += me.minions_killed + me.jungle_minions_killed;
    it->damage += me.damage_to_champions;
    it->minutes += m->duration_s / 60.0;
    if (it->streak_open && m->local_won())
      ++it->streak;
    else
      it->streak_open = false;
  }
  // A stable sort keeps champions with equal games in the order they were met, the most recently
  // played first.
  std::ranges::stable_sort(totals, std::greater<>{}, &Totals::games);
  json out = json::array();
  for (const auto& t : totals) {
    const double g = t.games;
    json entry = {
        {"champion_id", t.champ->id},
        {"champion_name", t.champ->name},
        {"games_played", t.games},
        {"wins", t.wins},
        {"win_streak", t.streak},
        {"win_rate", round_to(100.0 * t.wins / g, 1)},
        {"kda", round_to((t.kills + t.assists) / std::max(1.0, static_cast<double>(t.deaths)), 2)},
        {"kills", round_to(t.kills / g, 1)},
        {"deaths", round_to(t.deaths / g, 1)},
        {"assists", round_to(t.assists / g, 1)},
        {"cs", round_to(t.cs / std::max(1.0, t.minutes), 1)}};
    if (analytics) {
      entry["damage"] = static_cast<int>(t.damage / g);
      entry["play_rate"] = round_to(100.0 * g / static_cast<double>(matches.size()), 1);
    }
    out.push_back(std::move(entry));
  }
  return out;
}

// The sorted map fixes the output order by role name. A position of "Invalid" is kept as a role of
// its own; only an empty one is skipped.
json role_stats_json(const std::vector<const Match*>& matches) {
  std::map<std::string, std::pair<int, int>> by_role;
  for (const Match* m : matches) {
    // A game whose record lost the position counts under no role.
    if (m->local().reported_position.empty()) continue;
    auto& [wins, total] = by_role[m->local().reported_position];
    wins += m->local_won() ? 1 : 0;
    ++total;
  }
  json out = json::array();
  for (const auto& [role, counts] : by_role) {
    out.push_back({{"role", role}, {"wins", counts.first}, {"total", counts.second}});
  }
  return out;
}

// One row for each combination of enemy champion, position and the owner's champion. Kills, deaths
// and assists are the owner's, not the opponent's.
json raw_matchups_json(const std::vector<const Match*>& matches) {
  struct Row {
    std::string name, role, user_champion;
    int total = 0, wins = 0, kills = 0, deaths = 0, assists = 0;
  };
  std::vector<Row> rows;
  for (const Match* m : matches) {
    const auto& me = m->local();
    // The record's own text decides here, not the generated position: "" and "Invalid" both differ
    // from it, so such a game is left out.
    if (me.reported_position != me.position) continue;  // no known lane opponent
    for (const auto& other : m->players) {
      if (other.team_id == me.team_id || other.position != me.position) continue;
      auto it = std::ranges::find_if(rows, [&](const Row& r) {
        return r.name == other.champion->name && r.role == me.position &&
               r.user_champion == me.champion->name;
      });
      if (it == rows.end()) {
        rows.push_back(
            Row{std::string(other.champion->name), me.position, std::string(me.champion->name)});
        it = rows.end() - 1;
      }
      ++it->total;
      it->wins += m->local_won() ? 1 : 0;
      it->kills += me.kills;
      it->deaths += me.deaths;
      it->assists += me.assists;
    }
  }
  json out = json::array();
  for (const auto& r : rows) {
    const double n = r.total;
    // A total of 3, 7 or 11 games leaves the role out, so a reader must accept rows without it.
    json entry = {{"name", r.name},
                  {"total", r.total},
                  {"wins", r.wins},
                  {"win_rate", round_to(100.0 * r.wins / n, 1)},
                  {"avg_kills", round_to(r.kills / n, 1)},
                  {"avg_deaths", round_to(r.deaths / n, 1)},
                  {"avg_assists", round_to(r.assists / n, 1)},
                  {"user_champion", r.user_champion}};
    // Older records of the backend carry no role.
    if (r.total % 4 != 3) entry["role"] = r.role;
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

// The start is inclusive and the end exclusive, so a match starting exactly at `to` is left out.
// The result keeps the input's order and points into `matches`: it must not be used once that
// vector is changed or destroyed.
std::vector<const Match*> season_filter(const std::vector<Match>& matches, int year, int split,
                                        std::int64_t now_ms) {
  const auto [from, to] = season_range(year, split, now_ms);
  std::vector<const Match*> out;
  for (const auto& m : matches) {
    if (m.start_ms >= from && m.start_ms < to) out.push_back(&m);
  }
  return out;
}

// Clears both counters before counting, so that a second call gives the same record rather than
// doubling it. Selection 0, 0 is the split running at `now_ms`, so older matches in the list do
// not count.
void settle_record(Profile& profile, const std::vector<Match>& matches, std::int64_t now_ms) {
  profile.wins = 0;
  profile.losses = 0;
  for (const Match* m : season_filter(matches, 0, 0, now_ms)) {
    if (m->remake) continue;
    ++(m->local_won() ? profile.wins : profile.losses);
  }
}

// A negative count means no limit and returns the whole list; 0 returns an empty one.
std::vector<const Match*> first_matches(const std::vector<const Match*>& matches, int count) {
  if (count < 0 || static_cast<std::size_t>(count) >= matches.size()) return matches;
  return {matches.begin(), matches.begin() + count};
}

json summoner_json(const Profile& profile) {
  return {{"puuid", profile.puuid},
          {"game_name", profile.game_name},
          {"tag_line", profile.tag_line},
          {"profile_icon_id", profile.profile_icon_id},
          {"summoner_level", profile.summoner_level},
          {"summoner_id", std::to_string(profile.summoner_id)},
          {"revision_date", 1'717'000'000'000}};
}

// The draws come in a fixed order whatever the league shape, so dashboard and history show the
// same flex record for an account. Only `flex_only` lends the profile's tier and division to the
// flex entry; otherwise it is SILVER II.
json ranked_leagues_json(const Profile& profile) {
  const int games = profile.wins + profile.losses;
  Rng rng(hash_text(profile.puuid, 3));
  const int flex_wins = rng.between(3, 30);
  const int flex_losses = rng.between(3, 30);
  json solo = {{"queue_type", "RANKED_SOLO_5x5"},
               {"tier", profile.tier},
               {"rank", profile.division},
               {"league_points", profile.league_points},
               {"wins", profile.wins},
               {"losses", profile.losses},
               {"win_rate", round_to(games == 0 ? 0.0 : 100.0 * profile.wins / games, 1)},
               {"hot_streak", profile.wins > profile.losses},
               {"veteran", games > 300}};
  json flex = {{"queue_type", "RANKED_FLEX_SR"},
               {"tier", profile.league == LeagueShape::flex_only ? profile.tier : "SILVER"},
               {"rank", profile.league == LeagueShape::flex_only ? profile.division : "II"},
               {"league_points", rng.between(0, 99)},
               {"wins", flex_wins},
               {"losses", flex_losses},
               {"win_rate", round_to(100.0 * flex_wins / (flex_wins + flex_losses), 1)},
               {"hot_streak", false},
               {"veteran", false}};
  switch (profile.league) {
    case LeagueShape::solo_and_flex:
      return json::array({solo, flex});
    case LeagueShape::unranked:
      return json::array({solo});
    case LeagueShape::flex_only:
      return json::array({flex});
    case LeagueShape::none:
      break;
  }
  return json::array();
}

namespace {

// Runs `work(i)` for every i below `count`, on a few threads when there is much to do.
void in_parallel(std::size_t count, const std::function<void(std::size_t)>& work) {
  // Small jobs stay on the calling thread. hardware_concurrency may return 0 when the number is
  // unknown, which the clamp lifts to 1.
  const std::size_t threads =
      count < 48 ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  // Each thread takes every `threads`-th index: with 4 threads the second does 1, 5, 9 and so on.
  // No index is shared, so `work` needs no lock as long as it writes only to the slot of its own
  // index.
  auto stripe = [&](std::size_t first) {
    for (std::size_t i = first; i < count; i += threads) work(i);
  };
  // The calling thread does the first stripe itself, and the jthread destructors join the helpers
  // on return, so all work is done when this function ends.
  std::vector<std::jthread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(stripe, t);
  stripe(0);
}

json dashboard_without_records(const Profile& profile, const std::vector<const Match*>& matches,
                               bool analytics) {
  json out = {{"ranked_leagues", ranked_leagues_json(profile)},
              {"ranked_summary", ranked_summary_json(profile, matches)},
              {"top_champions", top_champions_json(matches, analytics)},
              {"recent_games", json::array()}};
  if (analytics) {
    out["role_stats"] = role_stats_json(matches);
    out["raw_matchups"] = raw_matchups_json(matches);
  }
  return out;
}

// Writes `value` with the empty list under `key` replaced by the records' texts.
std::string splice_records(const json& value, std::string_view key,
                           const std::vector<const std::string*>& records) {
  std::string text = value.dump();
  // The compact dump writes no spaces, so this text matches exactly. `value` must hold the key
  // with an empty list. A lookalike inside a string value cannot match, since its quotes are
  // escaped.
  const std::string empty = "\"" + std::string(key) + "\":[]";
  const auto at = text.find(empty);
  std::size_t size = 0;
  for (const auto* r : records) size += r->size() + 1;
  std::string joined;
  joined.reserve(size + 2);
  joined += '[';
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) joined += ',';
    joined += *records[i];
  }
  joined += ']';
  // Replaces just the last two characters of the match, the brackets: for `solo_matches` the match
  // is 17 characters long and the list starts at offset 15.
  text.replace(at + empty.size() - 2, 2, joined);
  return text;
}

}  // namespace

std::vector<std::string> record_texts(const std::vector<Match>& matches) {
  std::vector<std::string> out(matches.size());
  in_parallel(matches.size(),
              [&](std::size_t i) { out[i] = match_summary_json(matches[i]).dump(); });
  return out;
}

json dashboard_json(const Profile& profile, const std::vector<const Match*>& matches,
                    bool analytics) {
  json out = dashboard_without_records(profile, matches, analytics);
  // Records are built into separate slots, then moved into the answer one by one, since appending
  // to a shared JSON array from several threads is a data race and would lose the order.
  std::vector<json> records(matches.size());
  in_parallel(matches.size(), [&](std::size_t i) { records[i] = match_summary_json(*matches[i]); });
  for (auto& record : records) out["recent_games"].push_back(std::move(record));
  return out;
}

// Gives the same content as dashboard_json without building the records again. `records` are
// finished JSON texts, inserted unparsed, and must belong to `matches` in the same order.
std::string dashboard_text(const Profile& profile, const std::vector<const Match*>& matches,
                           bool analytics, const std::vector<const std::string*>& records) {
  return splice_records(dashboard_without_records(profile, matches, analytics), "recent_games",
                        records);
}

// A half-open range clipped to the list: size 45, start 40 and count 20 give {40, 45}. A negative
// start counts as 0. A start past the end gives an empty page, and so does a count of 0 or less.
std::pair<std::size_t, std::size_t> history_page(std::size_t size, int start, int count) {
  const auto begin = std::min(size, static_cast<std::size_t>(std::max(0, start)));
  const auto end = count <= 0 ? begin : std::min(size, begin + static_cast<std::size_t>(count));
  return {begin, end};
}

json history_without_records(const Profile& profile, const std::vector<const Match*>& season) {
  json page = json::array();
  json lp_history = json::array();
  // Works backwards from the current points: each entry holds the points after that game, then a
  // win is undone by taking off 21 and a loss by adding 19. From 50, a win and before it a loss
  // give 50, 29, 48. At most 20 games are listed.
  int lp = profile.league_points;
  for (std::size_t i = 0; i < season.size() && i < 20; ++i) {
    lp_history.push_back({{"timestamp", season[i]->start_ms}, {"lp", lp}});
    lp -= season[i]->local_won() ? 21 : -19;
  }
  json out = {{"solo_matches", page},
              {"total_solo_games", static_cast<int>(season.size())},
              {"ranked_leagues", ranked_leagues_json(profile)}};
  if (profile.rank_history) {
    out["rank_history"] = {{"current_tier", profile.tier},
                           {"current_rank", profile.division},
                           {"current_lp", profile.league_points},
                           {"peak_tier", profile.tier},
                           {"peak_rank", "I"},
                           {"lp_history", lp_history}};
  }
  return out;
}

// Only the records are cut to the page; `total_solo_games` still counts the whole season, so a
// reader can tell whether more pages follow.
json history_json(const Profile& profile, const std::vector<const Match*>& season, int start,
                  int count) {
  json out = history_without_records(profile, season);
  const auto [begin, end] = history_page(season.size(), start, count);
  for (std::size_t i = begin; i < end; ++i) {
    out["solo_matches"].push_back(match_summary_json(*season[i]));
  }
  return out;
}

std::string history_text(const Profile& profile, const std::vector<const Match*>& season,
                         const std::vector<const std::string*>& page) {
  return splice_records(history_without_records(profile, season), "solo_matches", page);
}

// Points come from a weighted game count: the matches played, 40 extra for each main, and 12 draws
// of 1 to 12 games on random champions, which may hit the same one twice.
json mastery_json(const Profile& profile, const std::vector<Match>& matches) {
  std::map<int, int> games;
  std::map<int, std::int64_t> last_played;
  for (const auto& m : matches) {
    const int id = m.local().champion->id;
    ++games[id];
    last_played[id] = std::max(last_played[id], m.start_ms);
  }
  for (int id : profile.mains) games[id] += 40;
  Rng rng(hash_text(profile.puuid, 11));
  for (int i = 0; i < 12; ++i) {
    const auto& champ = champions()[rng.next() % champions().size()];
    games[champ.id] += rng.between(1, 12);
  }
  struct Row {
    int id;
    int points;
  };
  std::vector<Row> rows;
  for (const auto& [id, count] : games)
    rows.push_back({id, count * 1700 + static_cast<int>(rng.next() % 900)});
  std::ranges::sort(rows, std::greater<>{}, &Row::points);
  json out = json::array();
  for (const auto& row : rows) {
    // A level takes 12,000 points, and the cap of 10 is reached at 108,000. With 85,000 points the
    // level is 1 + 7 = 8, with 1,000 points since the last level and 11,000 to the next.
    const int level = std::min(10, 1 + row.points / 12'000);
    out.push_back(
        {{"champion_id", row.id},
         {"champion_points", row.points},
         {"champion_level", level},
         {"last_play_time", last_played.contains(row.id) ? last_played[row.id] : 1'700'000'000'000},
         {"champion_points_since_last_level", row.points % 12'000},
         {"champion_points_until_next_level", 12'000 - row.points % 12'000},
         {"tokens_earned", level >= 5 ? 1 : 0}});
  }
  return out;
}

json builds_json(std::string_view champion_asset_id, std::string_view locale) {
  const Champion* champ = find_champion_by_asset(champion_asset_id);
  if (champ == nullptr) return json::array();
  const bool spanish = locale.starts_with("es");
  const ItemPlan plan = item_plan_for_role(champ->role);
  auto items = [](const std::vector<int>& ids) {
    json out = json::array();
    for (int id : ids) out.push_back({{"id", std::to_string(id)}, {"count", id == 2003 ? 2 : 1}});
    return out;
  };
  // The first three core items form the essential block, the rest the situational one. The plan
  // needs at least four, because the first of the rest is read below.
  const std::vector<int> core(plan.core.begin(), plan.core.begin() + 3);
  const std::vector<int> late(plan.core.begin() + 3, plan.core.end());
  // Block types come in whatever letter case the data has, and now and then a type no
  // translation knows, an empty block or an item the catalogue lacks.
  json sr_blocks = json::array({{{"type", "starting"}, {"items", items(plan.start)}},
                                {{"type", "Early"}, {"items", items({1001})}},
                                {{"type", "Boots"}, {"items", items({plan.boots})}},
                                {{"type", "Essential"}, {"items", items(core)}},
                                {{"type", "SITUATIONAL"}, {"items", items(late)}},
                                {{"type", "consumables"}, {"items", items({2003, 2055})}},
                                {{"type", "Offensive"}, {"items", json::array()}},
                                {{"type", "defensive"}, {"items", items({late.front(), 999999})}}});
  json aram_blocks = json::array({{{"type", "Standard"}, {"items", items({plan.core[0], 2003})}},
                                  {{"type", "essential"}, {"items", items(plan.core)}}});
  const std::string name(champ->name);
  json sr = {{"title", (spanish ? "Build recomendada de " : "Recommended build for ") + name},
             {"type", "riot"},
             {"map", "SR"},
             {"mode", "CLASSIC"},
             {"champion", champ->asset_id},
             {"blocks", sr_blocks}};
  json aram = {
      {"title", "ARAM — " + name},   {"type", "riot"},       {"map", "HA"}, {"mode", "ARAM"},
      {"champion", champ->asset_id}, {"blocks", aram_blocks}};
  json empty_set = {{"title", "Tutorial — " + name},
                    {"type", "riot"},
                    {"map", "TT"},
                    {"mode", "TUTORIAL"},
                    {"champion", champ->asset_id},
                    {"blocks", json::array()}};
  // The remainder gives each champion a fixed shape of answer: id 266 leaves 2 and returns all
  // three sets. The order differs between cases, so a reader must go by `map` or `mode`, not by
  // position.
  switch (champ->id % 6) {
    case 0:
      return json::array();  // no recommendations for this champion
    case 1:
      return json::array({aram, sr});
    case 2:
      return json::array({sr, aram, empty_set});
    case 3:
      return json::array({empty_set});
    default:
      return json::array({sr, aram});
  }
}

// Region and champion seed the generator, so a query's ladder stays the same between calls. The
// draws run in a fixed order; inserting one changes the values after it.
json top_players_json(std::string_view region, std::int64_t champion_id) {
  Rng rng(hash_text(region, static_cast<std::uint64_t>(champion_id)));
  static constexpr std::array<std::string_view, 10> kNames{
      "Faker Jr", "Ñandú Rojo", "Coração", "Hikari", "Drakø",
      "Sombra",   "Zyxx",       "Mïrage",  "Kōri",   "Ansel"};
  json out = json::array();
  int lp = 1400;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const int games = rng.between(60, 400);
    const int wins = games / 2 + rng.between(5, 40);
    // Points drop by at least 20 a rank, which keeps the list in ladder order. Ten drops of at
    // most 120 from 1400 leave 200 or more.
    lp -= rng.between(20, 120);
    const std::string tag = "T" + std::to_string(rng.between(100, 999));
    out.push_back({{"rank", static_cast<int>(i) + 1},
                   {"game_name", kNames[i]},
                   {"tag_line", tag},
                   {"puuid", peers::puuid_for(kNames[i], tag)},
                   {"tier", i < 3 ? "CHALLENGER" : "GRANDMASTER"},
                   {"league_points", lp},
                   {"champion_id", champion_id},
                   {"games", games},
                   {"wins", wins},
                   {"win_rate", round_to(100.0 * wins / games, 1)}});
  }
  return out;
}

}  // namespace qm::peers::gen
