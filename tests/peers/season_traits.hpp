/*
 * Turns a simulator's season JSON into sets of tag names that a test can collect over many
 * accounts. `badges` and `insights` take the whole answer and return an empty set when there are
 * no recent games or the summary is not an object; `promotion_branches` takes just a summary and
 * records which path each decision took. The numeric fields are read through `num`, so absent data
 * counts as zero and can itself trigger a "below" rule.
 */
#pragma once

// What the pages make of a season answer: the badge, insight and promotion rules restated
// over the simulator's JSON, so the tests can check that every one of them fires for some
// account. Kept beside the tests; the pages hold the real rules.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qm::peers::testing {

// nlohmann's `find` gives `end()` when `j` is not an object, so null, a missing key and a
// non-numeric value all read as 0.
inline double num(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() || !it->is_number() ? 0.0 : it->get<double>();
}

// The bounds are inclusive and tested from the top down: 80 gives "A+", 79.9 gives "A".
inline std::string combat_grade(double rating) {
  if (rating >= 90) return "S";
  if (rating >= 80) return "A+";
  if (rating >= 70) return "A";
  if (rating >= 60) return "B";
  return "C";
}

inline std::set<std::string> badges(const nlohmann::json& answer) {
  std::set<std::string> out;
  // Indexing a const json does not insert, so both keys must be present in the answer, even if
  // null.
  const auto& games = answer["recent_games"];
  const auto& s = answer["ranked_summary"];
  if (games.empty() || !s.is_object()) return out;
  const double vision = num(s, "avg_vision_efficiency");
  // From 30 to 70 inclusive earns no badge, while a missing value reads as 0 and earns
  // "vision-bad".
  if (vision > 70)
    out.insert("vision-pro");
  else if (vision < 30)
    out.insert("vision-bad");
  const double cs = num(s, "avg_cs_per_min");
  if (cs > 8)
    out.insert("farm-pro");
  else if (cs < 5)
    out.insert("farm-bad");
  double deaths = 0;
  int with_deaths = 0;
  for (const auto& g : games) {
    if (num(g, "deaths") > 0) {
      deaths += num(g, "deaths");
      ++with_deaths;
    }
  }
  // Deathless games are left out of the average: deaths of 0, 9 and 9 give 9 rather than 6, which
  // is enough for "death-high". That badge also rules out "kda-pro".
  const double mean_deaths = with_deaths == 0 ? 0.0 : deaths / with_deaths;
  if (mean_deaths > 8)
    out.insert("death-high");
  else if (num(s, "avg_kda") > 4.5)
    out.insert("kda-pro");
  int wins = 0;
  const std::size_t first = std::min<std::size_t>(5, games.size());
  for (std::size_t i = 0; i < first; ++i) wins += games[i].value("win", false) ? 1 : 0;
  // A losing streak needs at least four games to judge: one win in five counts, no wins in three
  // does not.
  if (wins >= 4)
    out.insert("streak-win");
  else if (wins <= 1 && first >= 4)
    out.insert("streak-loss");
  if (num(s["benchmarks"], "pressure") > 80) out.insert("damage-high");
  const double objectives = num(s, "avg_objective_participation");
  if (objectives > 70)
    out.insert("obj-pro");
  else if (objectives < 30)
    out.insert("obj-bad");
  return out;
}

inline std::set<std::string> insights(const nlohmann::json& answer) {
  std::set<std::string> out;
  const auto& games = answer["recent_games"];
  const auto& s = answer["ranked_summary"];
  if (games.empty() || !s.is_object()) return out;
  const std::size_t first = std::min<std::size_t>(5, games.size());
  int losses = 0;
  double recent = 0;
  for (std::size_t i = 0; i < first; ++i) {
    const auto& g = games[i];
    losses += g.value("win", false) ? 0 : 1;
    // Half-weighted assists, with deaths floored at 1: 4 kills, 6 assists and 0 deaths score 7.
    recent += (num(g, "kills") + 0.5 * num(g, "assists")) / std::max(1.0, num(g, "deaths"));
  }
  // `first` is at least 1 here because an empty list returned above.
  recent /= static_cast<double>(first);
  // With an average KDA of 3.0, three or more games averaging below 1.8 are enough, whatever their
  // results.
  if (losses >= 4 || (first >= 3 && recent < 0.6 * num(s, "avg_kda"))) out.insert("tilt");
  const auto roles = answer.value("role_stats", nlohmann::json::array());
  if (!roles.empty()) {
    std::vector<nlohmann::json> sorted(roles.begin(), roles.end());
    std::ranges::stable_sort(sorted, std::greater<>{}, [](const nlohmann::json& r) {
      return num(r, "total") == 0 ? 0.0 : num(r, "wins") / num(r, "total");
    });
    // Just the role with the highest win rate is tested, so one win in one game sorts ahead of 12
    // in 20 and gives no "specialist". Ties keep the answer's order.
    if (num(sorted[0], "total") >= 3) out.insert("specialist");
  }
  if (roles.size() >= 4) out.insert("roleDispersion");
  // A benchmark of 8 sets the limit at 7.36; a missing one sets it at 0.
  if (num(s, "avg_cs_per_min") < 0.92 * num(s["benchmarks"], "cs")) out.insert("csDeficit");
  const auto matchups = answer.value("raw_matchups", nlohmann::json::array());
  if (!matchups.empty()) {
    std::vector<nlohmann::json> sorted(matchups.begin(), matchups.end());
    std::ranges::stable_sort(sorted, {},
                             [](const nlohmann::json& r) { return num(r, "win_rate"); });
    if (num(sorted[0], "total") >= 3 && num(sorted[0], "win_rate") < 35) out.insert("nemesis");
  }
  if (num(s, "avg_objective_participation") > 65) out.insert("objectiveArchitect");
  return out;
}

// The branches the promotion figure takes for a summary.
inline std::set<std::string> promotion_branches(const nlohmann::json& s) {
  std::set<std::string> out;
  const double wr = num(s, "overall_win_rate");
  // Stretches the win rate fivefold around 50: 55 becomes 75, and the caps are reached at 60 and
  // 40.
  const double w = 50 + 5 * (wr - 50);
  out.insert(w >= 100 ? "win-rate-capped-high" : (w <= 0 ? "win-rate-capped-low" : "win-rate"));
  if (s.contains("benchmark_percentiles")) {
    static const std::vector<std::pair<const char*, const char*>> kPairs{
        {"avg_kda", "kda"},
        {"avg_cs_per_min", "cs"},
        {"avg_vision_efficiency", "vision"},
        {"avg_objective_participation", "objectives"},
        {"avg_gold_share", "gold"},
        {"avg_map_pressure", "pressure"}};
    for (const auto& [value, band] : kPairs) {
      const auto& b = s["benchmark_percentiles"][band];
      const double v = num(s, value);
      // The highest band reached wins: with p40 at 3, p60 at 4 and p75 at 5, a value of 4.5 gives
      // "band-p60". Values from several stats may add the same tag, which the set keeps once.
      out.insert(v >= num(b, "p75")   ? "band-p75"
                 : v >= num(b, "p60") ? "band-p60"
                 : v >= num(b, "p40") ? "band-p40"
                                      : "band-below");
    }
  } else {
    out.insert("benchmark-from-combat");
  }
  if (!s.contains("baseline_personal")) {
    out.insert("personal-neutral");
  } else {
    out.insert("personal-from-baseline");
  }
  if (num(s, "total_ranked_games") < 10) out.insert("few-games");
  return out;
}

}  // namespace qm::peers::testing
