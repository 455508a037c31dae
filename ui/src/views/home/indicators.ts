// The season overview's indicator cards and the tier label of its reference texts.
import { combatGrade } from "../../components/performance/rating";
import { clampPercent, finite, member, text } from "../../core/records/read";
import { fixedOrDash } from "../../components/figures";

export type IndicatorTheme = "winrate" | "kda" | "cs" | "combat";

export interface IndicatorCard {
  theme: IndicatorTheme;
  /** Key group under commandCenter.analyticsOverview.indicators. */
  group: IndicatorTheme;
  value: string;
  trend: string;
  trendUp: boolean;
  /** Width of the bottom bar, percent. */
  bar: number;
  interactive: boolean;
}

function againstBenchmark(value: number, benchmark: number) {
  const up = value >= benchmark;
  return { trend: `${up ? "+" : "-"}${fixedOrDash(Math.abs(value - benchmark), 1)}`, trendUp: up };
}

// min(100, value ÷ benchmark × 100) of the shown value; a benchmark of 0 fills nothing.
function benchmarkBar(valueText: string, benchmark: number): number {
  const ratio = (Number(valueText) / benchmark) * 100;
  return clampPercent(Number.isFinite(ratio) ? Math.min(100, ratio) : 0);
}

/** The win-rate, KDA, CS and combat cards of a summary; none without one. */
export function indicatorCards(summary: unknown, soloLeague: unknown): IndicatorCard[] {
  if (typeof summary !== "object" || summary === null) return [];
  const overall = finite(member(summary, "overall_win_rate"));
  const benchmarks = member(summary, "benchmarks");
  const kda = finite(member(summary, "avg_kda"));
  const cs = finite(member(summary, "avg_cs_per_min"));
  const kdaBench = finite(member(benchmarks, "kda"));
  const csBench = finite(member(benchmarks, "cs"));
  const combat = finite(member(summary, "combat_rating"));
  const kdaValue = kda.toFixed(2);
  const csValue = cs.toFixed(1);
  return [
    {
      theme: "winrate",
      group: "winrate",
      // No solo-queue league is no win rate, which "0%" would claim.
      value: soloLeague ? `${finite(member(soloLeague, "win_rate")).toFixed(1)}%` : "—",
      trend: overall >= 50 ? "+1.1%" : "-1.5%",
      trendUp: overall >= 50,
      bar: clampPercent(overall),
      interactive: false,
    },
    {
      theme: "kda",
      group: "kda",
      value: kdaValue,
      ...againstBenchmark(kda, kdaBench),
      bar: benchmarkBar(kdaValue, kdaBench),
      interactive: false,
    },
    {
      theme: "cs",
      group: "cs",
      value: csValue,
      ...againstBenchmark(cs, csBench),
      bar: benchmarkBar(csValue, csBench),
      interactive: false,
    },
    {
      theme: "combat",
      group: "combat",
      value: combatGrade(combat) ?? "C",
      trend: `Score: ${Math.round(combat)}`,
      trendUp: combat >= 70,
      bar: clampPercent(combat),
      interactive: true,
    },
  ];
}

/** "GOLD" → "Gold"; without a solo-queue tier, the given reference word. */
export function tierLabel(tier: unknown, reference: string): string {
  const value = text(tier).trim();
  if (!value) return reference;
  return value.charAt(0).toUpperCase() + value.slice(1).toLowerCase();
}
