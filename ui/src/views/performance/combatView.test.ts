import { describe, expect, it } from "vitest";
import { categoryRows, firstWord, headerGrade, trend } from "./combatView";

const benchmarks = { kda: 3, cs: 7, vision: 40, objectives: 50, gold: 25, pressure: 60 };
const summary = {
  combat_rating: 63.25,
  avg_kda: 4.2,
  avg_cs_per_min: 3.5,
  avg_vision_efficiency: 20,
  avg_objective_participation: 50,
  avg_gold_share: 30,
  avg_map_pressure: 45,
  benchmarks,
};

describe("combat rating rows", () => {
  it("scores, bars and texts per category", () => {
    expect(
      categoryRows(summary).map((row) => [
        row.id,
        row.score,
        row.bar,
        row.valueText,
        row.benchmarkText,
        row.weight,
      ]),
    ).toEqual([
      ["kda", 100, 100, "4.20", "3.0 KDA", "20%"],
      ["cs", 50, 50, "3.5", "7.0 CS/m", "20%"],
      ["vision", 50, 50, "20.0%", "40% Eff.", "10%"],
      ["objectives", 100, 100, "50.0%", "50% Part.", "25%"],
      ["gold", 100, 100, "30.0%", "25% Share", "15%"],
      ["pressure", 75, 75, "45.0%", "60% Pres.", "10%"],
    ]);
  });

  it("a 0 or missing benchmark never gives NaN or Infinity", () => {
    const rows = categoryRows({
      ...summary,
      avg_cs_per_min: 0,
      benchmarks: { ...benchmarks, kda: 0, cs: 0, vision: undefined },
    });
    expect(rows.slice(0, 3).map((row) => [row.score, row.benchmarkText])).toEqual([
      [100, "0.0 KDA"],
      [0, "0.0 CS/m"],
      [100, "0% Eff."],
    ]);
    for (const row of categoryRows({})) expect(Number.isFinite(row.score)).toBe(true);
  });

  it("trend: later categories win ties in both places", () => {
    expect(trend(categoryRows(summary))).toEqual({ strongest: "gold", weakest: "vision" });
    const all = { ...summary, avg_cs_per_min: 9, avg_vision_efficiency: 90, avg_map_pressure: 90 };
    expect(trend(categoryRows(all))).toEqual({ strongest: "pressure", weakest: "pressure" });
  });

  it("first word of a name, and the header grade", () => {
    expect(firstWord("Participación en Oro")).toBe("Participación");
    expect(firstWord("  KDA (Ratio de Combate)")).toBe("KDA");
    expect(headerGrade(summary)).toEqual({ grade: "B", scoreText: "63.3" });
    expect(headerGrade({})).toEqual({ grade: null, scoreText: "0.0" });
  });
});
