import { describe, expect, it } from "vitest";
import {
  categoryScore,
  combatGrade,
  performanceRankBorderClass,
  performanceRankClass,
  strongestAndWeakest,
  type CategoryId,
} from "./rating";

describe("combat grade", () => {
  it.each([
    [95, "S"],
    [90, "S"],
    [89.99, "A+"],
    [80, "A+"],
    [79.9, "A"],
    [70, "A"],
    [60, "B"],
    [59.99, "C"],
    [0, "C"],
    [Number.NaN, null],
    [Number.POSITIVE_INFINITY, null],
    ["90", null],
    [null, null],
  ])("%s gives %s", (rating, grade) => {
    expect(combatGrade(rating)).toBe(grade);
  });
});

describe("performance rank colour", () => {
  it.each([
    ["S+", "text-brand-accent", "border-brand-accent/55"],
    ["S-", "text-brand-accent", "border-brand-accent/55"],
    ["A+", "text-success-400", "border-success-400/50"],
    ["B", "text-info-400", "border-info-400/50"],
    ["C", "text-gold-400", "border-gold-400/50"],
    ["D", "text-error-400", "border-white/10"],
    ["N/A", "text-error-400", "border-white/10"],
    ["", "text-error-400", "border-white/10"],
    ["constructor", "text-error-400", "border-white/10"],
    [undefined, "text-error-400", "border-white/10"],
  ])("%s", (rank, text, border) => {
    expect(performanceRankClass(rank)).toBe(text);
    expect(performanceRankBorderClass(rank)).toBe(border);
  });
});

describe("category score", () => {
  it.each([
    [4.2, 3.0, 100],
    [1.5, 3.0, 50],
    [3.0, 3.0, 100],
    [0, 3.0, 0],
    [5, 0, 100],
    [0, 0, 0],
    [Number.NaN, 3, 0],
    [2, Number.NaN, 100],
    [-1, 3, 0],
  ])("%s against %s scores %s", (value, benchmark, score) => {
    expect(categoryScore(value, benchmark)).toBe(score);
  });
});

describe("strongest and weakest", () => {
  const ids: CategoryId[] = ["kda", "cs", "vision", "objectives", "gold", "pressure"];
  it("takes the later category among equals", () => {
    expect(strongestAndWeakest(ids.map((id) => ({ id, score: 100 })))).toEqual({
      strongest: "pressure",
      weakest: "pressure",
    });
  });
  it("names the highest and the lowest", () => {
    const scores = [80, 20, 100, 40, 100, 60].map((score, i) => ({ id: ids[i], score }));
    expect(strongestAndWeakest(scores)).toEqual({ strongest: "gold", weakest: "cs" });
  });
});
