/*
 * Builds the analysis JSON for one player from a profile and a list of matches. A single pass over
 * the matches fills per-champion tallies from the whole list, while averages, win streak and the
 * histories with and against other champions come from the first 20 only. Sorted lists, tags and
 * the result object are then derived from those sums. The extras act last on the histories, which
 * they can replace for scripted players, and swap one vision tag for a medal.
 */
#include "peers/gen/analysis_json.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "peers/roster.hpp"

namespace qm::peers::gen {
namespace {

using nlohmann::json;

// Halves round away from zero. With one decimal, 58.333 becomes 583.33, then 583, then 58.3.
double round_to(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// The per-champion tallies use all five counters; the histories fill only games and wins and leave
// the rest at zero.
struct Tally {
  int games = 0, wins = 0, kills = 0, deaths = 0, assists = 0;
};

// The map supplies names in alphabetical order and the stable sort keeps that order among equal
// game counts, so output is repeatable. Ahri 2, Jinx 3 and Zed 2 with a limit of 2 give Jinx, then
// Ahri. No tallies give an empty array, not null.
json history_json(const std::map<std::string, Tally>& tallies, std::size_t limit) {
  std::vector<std::pair<std::string, Tally>> rows(tallies.begin(), tallies.end());
  std::ranges::stable_sort(
      rows, [](const auto& a, const auto& b) { return a.second.games > b.second.games; });
  json out = json::array();
  for (std::size_t i = 0; i < rows.size() && i < limit; ++i) {
    out.push_back({{"champion_name", rows[i].first},
                   {"wins", rows[i].second.wins},
                   {"games", rows[i].second.games}});
  }
  return out;
}

json tag(std::string id, std::string label, std::string category, bool positive, double value) {
  return {{"id", std::move(id)},
          {"label", std::move(label)},
          {"category", std::move(category)},
          {"positive", positive},
          {"value", round_to(value, 2)}};
}

// Both limits are inclusive and are tested before rounding. A rate of 1.149 is therefore
// "avg_vision" although its value is shown as 1.15.
json vision_medal(double per_minute) {
  if (per_minute >= kHighVisionPerMinute)
    return tag("high_vision", "Excelente visión", "vision", true, per_minute);
  if (per_minute >= kLowVisionPerMinute)
    return tag("avg_vision", "Visión aceptable", "vision", true, per_minute);
  return tag("low_vision", "Poca visión", "vision", false, per_minute);
}

// The scripted player's histories against its enemies' and with its allies' picks, or nothing
// for anyone outside the scripted champion select.
std::optional<std::pair<json, json>> banded_histories(const AnalysisRequest& request) {
  const auto players = roster();
  // Name and tag line must both match exactly, so a player sharing just the name gets no scripted
  // histories.
  const auto me = std::ranges::find_if(players, [&](const RosterPlayer& p) {
    return p.game_name == request.game_name && p.tag_line == request.tag_line;
  });
  if (me == players.end()) return std::nullopt;
  json against = json::array(), alongside = json::array();
  // Each side has its own counter, so the bands are dealt in roster order within a team however
  // the teams are interleaved.
  std::size_t enemy = 0, ally = 0;
  for (const auto& p : players) {
    if (&p == &*me) continue;
    const bool same_team = p.my_team == me->my_team;
    // Only the chosen branch advances its counter. The first enemy gets 11 wins in 20 games and
    // the second 9 in 20; a sixth would wrap round to the first band.
    const BandRecord band = same_team ? kAllyBands[ally++ % std::size(kAllyBands)]
                                      : kEnemyBands[enemy++ % std::size(kEnemyBands)];
    (same_team ? alongside : against)
        .push_back({{"champion_name", champion(p.champion_id).name},
                    {"wins", band.wins},
                    {"games", band.games}});
  }
  // The order matters to the caller: first becomes matchup_history, second synergy_history.
  return std::pair{std::move(against), std::move(alongside)};
}

}  // namespace

// Expects the newest match first, because the recent window and the streak both start at index 0.
// An empty match list is valid and gives zero averages, empty lists and the "steady" tag.
json player_analysis_json(const Profile& profile, const std::vector<Match>& matches,
                          const AnalysisRequest& request, const AnalysisExtras& extras) {
  const std::size_t recent_count = std::min<std::size_t>(20, matches.size());
  double vision = 0, vision_per_min = 0, damage_per_min = 0, cs_per_min = 0, kills = 0, deaths = 0,
         assists = 0, score = 0;
  int streak = 0;
  bool streak_open = true;
  std::map<int, Tally> by_champion;
  std::map<std::string, Tally> against;
  std::map<std::string, Tally> alongside;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const Match& m = matches[i];
    const auto& me = m.local();
    const bool won = m.local_won();
    auto& mine = by_champion[me.champion->id];
    ++mine.games;
    mine.wins += won ? 1 : 0;
    mine.kills += me.kills;
    mine.deaths += me.deaths;
    mine.assists += me.assists;
    // Older matches stop here, after the champion tally, so top_champions and current_champ_stats
    // cover the full list while everything below covers the recent window.
    if (i >= recent_count) continue;
    // The rates divide by this, so a match needs a non-zero duration. They are averaged per match:
    // 30 vision in 20 minutes and 30 in 40 give 1.5 and 0.75, so 1.125, not the 1.0 of pooled
    // totals.
    const double minutes = m.duration_s / 60.0;
    vision += me.vision_score;
    vision_per_min += me.vision_score / minutes;
    damage_per_min += me.damage_to_champions / minutes;
    cs_per_min += (me.minions_killed + me.jungle_minions_killed) / minutes;
    kills += me.kills;
    deaths += me.deaths;
    assists += me.assists;
    score += me.score;
    // The first loss closes the streak for good. Win, win, loss, win gives 2.
    if (streak_open && won)
      ++streak;
    else
      streak_open = false;
    for (const auto& other : m.players) {
      // Skipped by address, not by champion or name.
      if (&other == &me) continue;
      auto& row =
          (other.team_id == me.team_id ? alongside : against)[std::string(other.champion->name)];
      ++row.games;
      // Wins are counted from the local player's side in both maps, also for opponents.
      row.wins += won ? 1 : 0;
    }
  }
  // At least 1, so that an empty window divides to zero instead of NaN.
  const double n = std::max<double>(1.0, static_cast<double>(recent_count));

  // The map is ordered by id, so among equally played champions the lower id comes first.
  std::vector<std::pair<int, Tally>> ranked(by_champion.begin(), by_champion.end());
  std::ranges::stable_sort(
      ranked, [](const auto& a, const auto& b) { return a.second.games > b.second.games; });
  json top = json::array();
  for (std::size_t i = 0; i < ranked.size() && i < 3; ++i) {
    const auto& [id, t] = ranked[i];
    // A tally exists only once a game was added, so games is never zero here. Deaths count as at
    // least 1 for the KDA: 7 kills and 5 assists without a death give 12.
    top.push_back({{"champion_id", id},
                   {"champion_name", champion(id).name},
                   {"games_played", t.games},
                   {"win_rate", round_to(100.0 * t.wins / t.games, 1)},
                   {"kda", round_to((t.kills + t.assists) / std::max(1.0, double(t.deaths)), 2)}});
  }

  json tags = json::array();
  if (streak >= 3) tags.push_back(tag("hot_streak", "En racha", "form", true, streak));
  // Doubling keeps the half-share test in integers: 10 of 20 games qualifies, 10 of 21 does not.
  if (!ranked.empty() && ranked.front().second.games * 2 >= static_cast<int>(matches.size())) {
    tags.push_back(tag("one_trick", "One-trick", "pool", true,
                       100.0 * ranked.front().second.games / static_cast<double>(matches.size())));
  }
  if (deaths / n >= 6.5) tags.push_back(tag("feeder", "Muere mucho", "combat", false, deaths / n));
  if (cs_per_min / n >= 7.0)
    tags.push_back(tag("farm_machine", "Gran farmeo", "economy", true, cs_per_min / n));
  if (!extras.vision_tags && vision / n >= 30.0)
    tags.push_back(tag("vision_king", "Rey de la visión", "vision", true, vision / n));
  // Decided before the medal is added, so a player with nothing else notable gets both "steady"
  // and a medal.
  if (tags.empty()) tags.push_back(tag("steady", "Constante", "form", true, score / n));
  if (extras.vision_tags && recent_count > 0) tags.push_back(vision_medal(vision_per_min / n));

  const int games = profile.wins + profile.losses;
  // The score is scaled by ten before rounding here, so an average of 6.247 reads 62.5, while the
  // "steady" tag carries the unscaled average.
  json analysis = {
      {"summoner_id", request.summoner_id_str},
      {"puuid", profile.puuid},
      {"game_name", request.game_name},
      {"tag_line", request.tag_line},
      {"assigned_position", request.assigned_position},
      {"champion_id", request.champion_id},
      {"rank",
       {{"tier", profile.tier},
        {"rank", profile.division},
        {"league_points", profile.league_points},
        {"wins", profile.wins},
        {"losses", profile.losses},
        {"win_rate", round_to(games == 0 ? 0.0 : 100.0 * profile.wins / games, 1)}}},
      {"top_champions", top},
      {"recent_stats",
       {{"games_analyzed", static_cast<int>(recent_count)},
        {"avg_vision_per_game", round_to(vision / n, 1)},
        {"avg_damage_per_min", round_to(damage_per_min / n, 1)},
        {"avg_cs_per_min", round_to(cs_per_min / n, 2)},
        {"avg_kills", round_to(kills / n, 1)},
        {"avg_deaths", round_to(deaths / n, 1)},
        {"avg_assists", round_to(assists / n, 1)},
        {"current_win_streak", streak},
        {"performance_score", round_to(score / n * 10.0, 1)}}},
      {"tags", tags},
      {"failed", false},
      {"is_local_player", request.is_local},
      {"matchup_history", history_json(against, 5)},
      {"synergy_history", history_json(alongside, 5)},
      {"current_champ_stats", nullptr},
      {"profile_icon_id", profile.profile_icon_id},
      {"summoner_level", profile.summoner_level},
  };
  if (extras.history_bands) {
    // Players outside the script yield nothing and keep the histories from their matches.
    if (auto banded = banded_histories(request)) {
      analysis["matchup_history"] = std::move(banded->first);
      analysis["synergy_history"] = std::move(banded->second);
    }
  }
  // The stats stay null when no champion is picked yet or the player has no match on it.
  if (auto it = by_champion.find(static_cast<int>(request.champion_id));
      request.champion_id > 0 && it != by_champion.end()) {
    const Tally& t = it->second;
    analysis["current_champ_stats"] = {{"champion_id", request.champion_id},
                                       {"champion_name", champion(it->first).name},
                                       {"games", t.games},
                                       {"wins", t.wins},
                                       {"avg_kills", round_to(double(t.kills) / t.games, 1)},
                                       {"avg_deaths", round_to(double(t.deaths) / t.games, 1)},
                                       {"avg_assists", round_to(double(t.assists) / t.games, 1)}};
  }
  return analysis;
}

}  // namespace qm::peers::gen
