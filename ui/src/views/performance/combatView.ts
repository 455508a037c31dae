// What the combat rating view shows of a ranked summary: one row per category, the trend box
// and the header grade. Pure: the view only draws these.
import {
  RATING_CATEGORIES,
  categoryScore,
  combatGrade,
  strongestAndWeakest,
  type CategoryId,
  type CombatGrade,
} from "../../components/performance/rating";

export interface CategoryRow {
  id: CategoryId;
  weight: string;
  score: number;
  /** Width of the bar, percent. */
  bar: number;
  valueText: string;
  benchmarkText: string;
}

const finite = (value: unknown) =>
  typeof value === "number" && Number.isFinite(value) ? value : 0;

const member = (record: unknown, key: string): unknown =>
  typeof record === "object" && record !== null && Object.hasOwn(record, key)
    ? (record as Record<string, unknown>)[key]
    : undefined;

export function categoryRows(summary: unknown): CategoryRow[] {
  const benchmarks = member(summary, "benchmarks");
  return RATING_CATEGORIES.map((category) => {
    const value = finite(member(summary, category.valueField));
    const benchmark = finite(member(benchmarks, category.id));
    const score = categoryScore(value, benchmark);
    return {
      id: category.id,
      weight: category.weight,
      score,
      bar: Math.min(100, score),
      valueText: `${value.toFixed(category.valueDecimals)}${category.valueSuffix}`,
      benchmarkText: `${benchmark.toFixed(category.benchmarkDecimals)}${category.benchmarkSuffix}`,
    };
  });
}

export function trend(rows: readonly CategoryRow[]) {
  return strongestAndWeakest(rows);
}

/** The first word of a translated category name ("Participación en Oro" → "Participación"). */
export function firstWord(name: string): string {
  return name.trim().split(/\s+/)[0] ?? "";
}

export function headerGrade(summary: unknown): { grade: CombatGrade | null; scoreText: string } {
  const rating = member(summary, "combat_rating");
  return { grade: combatGrade(rating), scoreText: finite(rating).toFixed(1) };
}
