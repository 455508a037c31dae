import { describe, expect, it } from "vitest";
import { computePromotionProbability, promotionParts } from "./promotion";

const band = (p40: number, p60: number, p75: number) => ({ p40, p60, p75 });
const percentiles = {
  kda: band(2, 2.5, 3),
  cs: band(5, 6, 7),
  vision: band(30, 40, 50),
  objectives: band(40, 50, 60),
  gold: band(18, 20, 23),
  pressure: band(40, 50, 60),
};
const at = (level: "p40" | "p60" | "p75") => ({
  avg_kda: percentiles.kda[level],
  avg_cs_per_min: percentiles.cs[level],
  avg_vision_efficiency: percentiles.vision[level],
  avg_objective_participation: percentiles.objectives[level],
  avg_gold_share: percentiles.gold[level],
  avg_map_pressure: percentiles.pressure[level],
});
const benchmarks = { kda: 3, cs: 7, vision: 40, objectives: 50, gold: 20, pressure: 50 };
const lowBaseline = { kda: 0, cs: 0, vision: 0, objectives: 0, gold: 0, pressure: 0 };

const plain = {
  overall_win_rate: 50,
  combat_rating: 50,
  total_ranked_games: 20,
  benchmarks,
  ...at("p60"),
};
const strong = {
  ...plain,
  overall_win_rate: 62,
  combat_rating: 80,
  total_ranked_games: 30,
  ...at("p75"),
  benchmark_percentiles: percentiles,
  baseline_personal: lowBaseline,
};

describe("promotion probability", () => {
  it.each([
    ["no percentiles, no baseline, 20 games", plain, { W: 50, C: 50, B: 50, P: 50 }, 50],
    ["all metrics at p75, baseline below, 30 games", strong, { W: 100, C: 80, B: 100, P: 0 }, 85],
    [
      "the same with 5 games (67.5 goes up)",
      { ...strong, total_ranked_games: 5 },
      { W: 100, B: 100, P: 0 },
      68,
    ],
    ["0 games", { ...strong, total_ranked_games: 0 }, {}, 50],
    ["the same with 3 games (60.5 goes up)", { ...strong, total_ranked_games: 3 }, { N: 60.5 }, 61],
    [
      "exactly p60 earns 1 point each",
      { ...plain, benchmark_percentiles: percentiles, ...at("p60") },
      { B: (6 / 9) * 100 },
      undefined,
    ],
    [
      "exactly p40 earns 0.5 each",
      { ...plain, benchmark_percentiles: percentiles, ...at("p40") },
      { B: (3 / 9) * 100 },
      undefined,
    ],
    [
      "baseline above every average",
      {
        ...plain,
        baseline_personal: { kda: 9, cs: 9, vision: 99, objectives: 99, gold: 99, pressure: 99 },
      },
      { P: 100 },
      undefined,
    ],
    ["40% win rate limits W at 0", { ...plain, overall_win_rate: 40 }, { W: 0 }, undefined],
  ])("%s", (_name, summary, parts, result) => {
    const computed = promotionParts(summary)!;
    for (const [key, value] of Object.entries(parts))
      expect(computed[key as keyof typeof computed]).toBeCloseTo(value, 9);
    if (result !== undefined) expect(computePromotionProbability(summary)).toBe(result);
  });

  it("is 0 without a summary and stays a finite whole number with missing members", () => {
    expect(computePromotionProbability(null)).toBe(0);
    expect(computePromotionProbability(undefined)).toBe(0);
    const value = computePromotionProbability({
      benchmark_percentiles: { kda: null },
      overall_win_rate: "x",
    });
    expect(Number.isInteger(value)).toBe(true);
    expect(value).toBeGreaterThanOrEqual(0);
  });
});
