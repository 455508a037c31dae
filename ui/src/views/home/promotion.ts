// The promotion probability of the season overview: win rate, combat rating, the tier's
// percentile bands and the personal baseline, pulled toward 50 while there are few games.
import type { BenchmarkSet } from "../../core/records/season";
import { finite, member } from "../../core/records/read";

type Metric = keyof BenchmarkSet;

/** Each metric's average field in the summary. */
const METRIC_FIELDS: readonly (readonly [Metric, string])[] = [
  ["kda", "avg_kda"],
  ["cs", "avg_cs_per_min"],
  ["vision", "avg_vision_efficiency"],
  ["objectives", "avg_objective_participation"],
  ["gold", "avg_gold_share"],
  ["pressure", "avg_map_pressure"],
];

const clamp = (value: number) => Math.min(100, Math.max(0, value));

function bandPoints(value: number, band: unknown): number {
  if (value >= finite(member(band, "p75"))) return 1.5;
  if (value >= finite(member(band, "p60"))) return 1;
  if (value >= finite(member(band, "p40"))) return 0.5;
  return 0;
}

export interface PromotionParts {
  W: number;
  C: number;
  B: number;
  P: number;
  N: number;
  result: number;
}

export function promotionParts(summary: unknown): PromotionParts | null {
  if (typeof summary !== "object" || summary === null) return null;
  const W = clamp(50 + 5 * (finite(member(summary, "overall_win_rate")) - 50));
  const C = finite(member(summary, "combat_rating"));
  const percentiles = member(summary, "benchmark_percentiles");
  let B = C;
  if (typeof percentiles === "object" && percentiles !== null) {
    let points = 0;
    for (const [metric, field] of METRIC_FIELDS) {
      const band = member(percentiles, metric);
      if (band) points += bandPoints(finite(member(summary, field)), band);
    }
    B = (points / 9) * 100;
  }
  const baseline = member(summary, "baseline_personal");
  let P = 50;
  if (typeof baseline === "object" && baseline !== null) {
    const above = METRIC_FIELDS.filter(
      ([metric, field]) => finite(member(baseline, metric)) > finite(member(summary, field)),
    ).length;
    P = (above / 6) * 100;
  }
  let N = 0.45 * W + 0.25 * C + 0.2 * B + 0.1 * P;
  const games = Math.max(0, finite(member(summary, "total_ranked_games")));
  if (games < 10) N = 50 * (1 - games / 10) + (N * games) / 10;
  // Halves go up: Math.round does that for positive numbers.
  return { W, C, B, P, N, result: Math.round(clamp(N)) };
}

/** A whole number 0–100; 0 without a summary. */
export function computePromotionProbability(summary: unknown): number {
  return promotionParts(summary)?.result ?? 0;
}
