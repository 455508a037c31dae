import { describe, expect, it } from "vitest";
import {
  headerFigures,
  percentileLine,
  percentileTicks,
  positionHelp,
  referenceLine,
  resourceRows,
  rowPosition,
  segments,
  stripLabel,
  type ResourceKind,
} from "./resourceBar";

const benchmarks = { kda: 3, cs: 7, vision: 40, objectives: 50, gold: 25, pressure: 60 };
const summary = (overrides: Record<string, unknown> = {}) => ({
  avg_gold_share: 25,
  avg_map_pressure: 60,
  avg_objective_participation: 50,
  avg_vision_efficiency: 40,
  benchmarks,
  ...overrides,
});
const row = (kind: ResourceKind, overrides: Record<string, unknown> = {}) =>
  resourceRows(summary(overrides)).find((entry) => entry.spec.kind === kind)!;

describe("resource rows", () => {
  it("without a summary: value 0 against the default references", () => {
    expect(
      resourceRows(null).map((entry) => [
        entry.spec.kind,
        entry.value,
        entry.benchmark,
        entry.percentiles,
      ]),
    ).toEqual([
      ["gold", 0, 25, undefined],
      ["pressure", 0, 70, undefined],
      ["objectives", 0, 60, undefined],
      ["vision", 0, 80, undefined],
    ]);
  });

  it("takes p60 as the benchmark when percentiles are present", () => {
    const entry = row("vision", {
      benchmark_percentiles: { vision: { p40: 30, p60: 45, p75: 55 } },
    });
    expect(entry.benchmark).toBe(45);
  });

  it.each([
    ["gold", { avg_gold_share: 25.1 }, "at"],
    ["gold", { avg_gold_share: 25.2 }, "above"],
    ["gold", { avg_gold_share: 24.8 }, "below"],
    ["pressure", { avg_map_pressure: 100, benchmarks: { ...benchmarks, pressure: 120 } }, "below"],
    ["vision", { avg_vision_efficiency: 140, benchmarks: { ...benchmarks, vision: 100 } }, "at"],
    ["vision", { avg_vision_efficiency: Number.NaN }, "below"],
  ] as const)("%s with %o is %s", (kind, overrides, position) => {
    expect(rowPosition(row(kind, overrides))).toBe(position);
  });
});

describe("segments", () => {
  it.each([
    [
      "gold above",
      row("gold", { avg_gold_share: 31.25 }),
      [
        ["value", 25, "Hasta la referencia de tier (25%): tu parte del oro del equipo"],
        ["excess", 6.25, "Por encima de la referencia: +6.3 pts sobre el objetivo de tier"],
        ["rest", 68.75, "Resto del oro del equipo (aliados, conceptual)"],
      ],
    ],
    [
      "gold below",
      row("gold", { avg_gold_share: 20 }),
      [
        ["value", 20, "Tu media actual: 20.0% del oro del equipo por partida"],
        ["gap", 5, "Falta hasta la referencia de tier: +5.0 pts (objetivo 25%)"],
        ["rest", 75, "Resto del oro del equipo desde la referencia (conceptual)"],
      ],
    ],
    [
      "pressure at",
      row("pressure", { avg_map_pressure: 60.1 }),
      [
        ["value", 60.1, "Tu presión media: 60.1%"],
        ["rest", 39.9, "Resto de la escala de presión"],
      ],
    ],
    [
      "benchmark 120 treated as 100 on the strip",
      row("pressure", { avg_map_pressure: 100, benchmarks: { ...benchmarks, pressure: 120 } }),
      [
        ["value", 100, "Tu presión media actual: 100.0%"],
        ["gap", 0, "Falta para el objetivo de presión: +0.0 pts (meta 100%)"],
        ["rest", 0, "Resto del rango por encima de la referencia"],
      ],
    ],
    [
      "objectives below",
      row("objectives", { avg_objective_participation: 42.25 }),
      [
        ["value", 42.25, "Tu media actual: 42.3% (referencia de tier 50%)"],
        ["gap", 7.75, "Hueco hasta la referencia: +7.8 puntos (objetivo 50%)"],
        ["rest", 50, "Resto de la escala desde la referencia"],
      ],
    ],
  ])("%s", (_name, entry, expected) => {
    const parts = segments(entry).map((segment) => [segment.kind, segment.width, segment.title]);
    expect(parts.map(([kind, , title]) => [kind, title])).toEqual(
      expected.map(([kind, , title]) => [kind, title]),
    );
    parts.forEach(([, width], index) => expect(width).toBeCloseTo(expected[index][1] as number, 9));
  });

  it("never gives a width outside 0..100 or NaN", () => {
    for (const value of [Number.NaN, -5, 250, Number.POSITIVE_INFINITY]) {
      for (const kind of ["gold", "pressure", "objectives", "vision"] as const) {
        for (const segment of segments(
          row(kind, {
            avg_gold_share: value,
            avg_map_pressure: value,
            avg_objective_participation: value,
            avg_vision_efficiency: value,
          }),
        )) {
          expect(Number.isFinite(segment.width)).toBe(true);
          expect(segment.width).toBeGreaterThanOrEqual(0);
          expect(segment.width).toBeLessThanOrEqual(100);
        }
      }
    }
  });
});

describe("texts around the strip", () => {
  const high = row("gold", {
    avg_gold_share: 100,
    benchmarks: { ...benchmarks, gold: 120 },
    avg_map_pressure: 100,
  });
  const pressureHigh = row("pressure", {
    avg_map_pressure: 100,
    benchmarks: { ...benchmarks, pressure: 120 },
  });

  it("the help texts of gold and pressure show the benchmark as received", () => {
    expect(positionHelp(high)).toContain("(120%)");
    expect(positionHelp(pressureHigh)).toContain("(120%)");
    expect(segments(high)[1].title).toContain("objetivo 100%");
  });

  it("the reference line stands only in the 'at' position, titled with the benchmark as received", () => {
    expect(referenceLine(row("gold", { avg_gold_share: 25.1 }))).toEqual({
      left: 25,
      title:
        "Referencia de alto rendimiento para tu tier: 25% de participación en oro (guía interna, no es dato de Riot).",
    });
    expect(referenceLine(row("gold", { avg_gold_share: 30 }))).toBeNull();
  });

  it("ticks at p40 and p75 only for objectives and vision, and the expected-range line", () => {
    const percentiles = {
      objectives: { p40: 40, p60: 50, p75: 120 },
      gold: { p40: 20, p60: 25, p75: 28 },
    };
    const objectives = row("objectives", {
      benchmark_percentiles: percentiles,
      baseline_personal: { objectives: 47.5 },
    });
    expect(percentileTicks(objectives)).toEqual([
      { left: 40, title: "p40 (riesgo): 40%" },
      { left: 100, title: "p75 (excelente): 120%" },
    ]);
    expect(percentileTicks(row("gold", { benchmark_percentiles: percentiles }))).toEqual([]);
    expect(percentileLine(objectives, "Gold")).toBe(
      "Rango esperado (Gold): 40–120% · mediana 50% · personal 47.5% ↓ 2.5 pts",
    );
    expect(percentileLine(row("objectives"), "Gold")).toBeNull();
    const equal = row("objectives", {
      benchmark_percentiles: percentiles,
      baseline_personal: { objectives: 50 },
    });
    expect(percentileLine(equal, "Gold")).toContain("↑ 0.0 pts");
  });

  it("header figures and the strip's label", () => {
    expect(headerFigures(row("gold", { avg_gold_share: 22.5 }))).toMatchObject({
      value: "22.5%",
      reference: "77.5%",
      tierInLabel: false,
    });
    expect(headerFigures(row("vision"))).toMatchObject({
      value: "40.0%",
      reference: "40%",
      tierInLabel: true,
    });
    expect(stripLabel(row("pressure", { avg_map_pressure: 70 }), "Presión en Mapa")).toBe(
      "Presión en mapa: 70.0 por ciento. Referencia esperada 60 por ciento. Superas la referencia de presión.",
    );
    expect(stripLabel(row("vision", { avg_vision_efficiency: 20 }), "Eficiencia de Visión")).toBe(
      "Eficiencia de Visión: tu media 20.0 por ciento, referencia de tier 40 por ciento. Por debajo de la referencia; hay un tramo que muestra el hueco hasta el objetivo.",
    );
  });
});
