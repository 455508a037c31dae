// The two measures of play the analytics backend computes — the season's combat rating
// (0–100) and each match's performance rank letter — and how the pages colour and explain
// them. The backend computes both; nothing here recomputes them.

export type CombatGrade = "S" | "A+" | "A" | "B" | "C";

// A rating that is not a finite number has no grade.
export function combatGrade(rating: unknown): CombatGrade | null {
  if (typeof rating !== "number" || !Number.isFinite(rating)) return null;
  if (rating >= 90) return "S";
  if (rating >= 80) return "A+";
  if (rating >= 70) return "A";
  if (rating >= 60) return "B";
  return "C";
}

// Text classes of the combat grade letters, written out so the style framework finds them.
const GRADE_TEXT: Readonly<Record<CombatGrade, string>> = {
  S: "text-primary",
  "A+": "text-chart-3",
  A: "text-success",
  B: "text-brand-accent",
  C: "text-muted-foreground",
};

export function combatGradeClass(grade: CombatGrade | null): string {
  return grade ? GRADE_TEXT[grade] : GRADE_TEXT.C;
}

// Performance rank colours go by the first letter: "S+", "S" and "S-" share one; anything
// that is not S, A, B or C ("D", "N/A", a missing or foreign value) is red.
type RankFamily = "S" | "A" | "B" | "C" | "other";

function rankFamily(rank: unknown): RankFamily {
  if (typeof rank !== "string") return "other";
  const first = rank.charAt(0);
  return first === "S" || first === "A" || first === "B" || first === "C" ? first : "other";
}

const RANK_TEXT: Readonly<Record<RankFamily, string>> = {
  S: "text-brand-accent",
  A: "text-success-400",
  B: "text-info-400",
  C: "text-gold-400",
  other: "text-error-400",
};

const RANK_BORDER: Readonly<Record<RankFamily, string>> = {
  S: "border-brand-accent/55",
  A: "border-success-400/50",
  B: "border-info-400/50",
  C: "border-gold-400/50",
  other: "border-white/10",
};

export function performanceRankClass(rank: unknown): string {
  return RANK_TEXT[rankFamily(rank)];
}

export function performanceRankBorderClass(rank: unknown): string {
  return RANK_BORDER[rankFamily(rank)];
}

// The letters the scoring help lists, in order; a match may also carry "N/A".
export const RANK_LETTERS = ["S+", "S", "S-", "A+", "A", "B", "C", "D"] as const;

export type CategoryId = "kda" | "cs" | "vision" | "objectives" | "gold" | "pressure";

export interface RatingCategory {
  id: CategoryId;
  weight: string;
  valueField:
    | "avg_kda"
    | "avg_cs_per_min"
    | "avg_vision_efficiency"
    | "avg_objective_participation"
    | "avg_gold_share"
    | "avg_map_pressure";
  valueDecimals: number;
  valueSuffix: string;
  benchmarkDecimals: number;
  benchmarkSuffix: string;
}

// The combat rating's six categories in display order. Weights are labels only.
export const RATING_CATEGORIES: readonly RatingCategory[] = [
  {
    id: "kda",
    weight: "20%",
    valueField: "avg_kda",
    valueDecimals: 2,
    valueSuffix: "",
    benchmarkDecimals: 1,
    benchmarkSuffix: " KDA",
  },
  {
    id: "cs",
    weight: "20%",
    valueField: "avg_cs_per_min",
    valueDecimals: 1,
    valueSuffix: "",
    benchmarkDecimals: 1,
    benchmarkSuffix: " CS/m",
  },
  {
    id: "vision",
    weight: "10%",
    valueField: "avg_vision_efficiency",
    valueDecimals: 1,
    valueSuffix: "%",
    benchmarkDecimals: 0,
    benchmarkSuffix: "% Eff.",
  },
  {
    id: "objectives",
    weight: "25%",
    valueField: "avg_objective_participation",
    valueDecimals: 1,
    valueSuffix: "%",
    benchmarkDecimals: 0,
    benchmarkSuffix: "% Part.",
  },
  {
    id: "gold",
    weight: "15%",
    valueField: "avg_gold_share",
    valueDecimals: 1,
    valueSuffix: "%",
    benchmarkDecimals: 0,
    benchmarkSuffix: "% Share",
  },
  {
    id: "pressure",
    weight: "10%",
    valueField: "avg_map_pressure",
    valueDecimals: 1,
    valueSuffix: "%",
    benchmarkDecimals: 0,
    benchmarkSuffix: "% Pres.",
  },
];

// min(1, value / benchmark) × 100. A value at or above its benchmark scores 100; a benchmark
// of 0 (or one that is not a number) counts as met when the value is positive and as 0
// otherwise, so no score is ever NaN or infinite.
export function categoryScore(value: unknown, benchmark: unknown): number {
  const v = typeof value === "number" && Number.isFinite(value) ? value : 0;
  const b = typeof benchmark === "number" && Number.isFinite(benchmark) ? benchmark : 0;
  if (b <= 0) return v > 0 ? 100 : 0;
  return Math.max(0, Math.min(1, v / b)) * 100;
}

// The strongest and weakest category; among equal scores the later one wins both places.
export function strongestAndWeakest(scores: readonly { id: CategoryId; score: number }[]): {
  strongest: CategoryId | null;
  weakest: CategoryId | null;
} {
  let strongest: { id: CategoryId; score: number } | null = null;
  let weakest: { id: CategoryId; score: number } | null = null;
  for (const entry of scores) {
    if (!strongest || entry.score >= strongest.score) strongest = entry;
    if (!weakest || entry.score <= weakest.score) weakest = entry;
  }
  return { strongest: strongest?.id ?? null, weakest: weakest?.id ?? null };
}

// Percent of the match score per metric by role, as the scoring help states the backend's rule.
export const ROLE_WEIGHTS = [
  { role: "TOP", cs: 30, dmg: 25, kda: 20, kp: 15, vis: 10 },
  { role: "JUNGLE", cs: 15, dmg: 15, kda: 20, kp: 30, vis: 20 },
  { role: "MIDDLE", cs: 25, dmg: 30, kda: 20, kp: 15, vis: 10 },
  { role: "BOTTOM", cs: 35, dmg: 30, kda: 20, kp: 10, vis: 5 },
  { role: "UTILITY", cs: 5, dmg: 10, kda: 20, kp: 30, vis: 35 },
] as const;
