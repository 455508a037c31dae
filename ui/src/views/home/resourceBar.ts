// The season overview's four resource rows: the player's average against the tier reference,
// cut into titled segments of a 0–100 strip, with the help and assistive texts. The texts are
// Spanish in both interface languages.
import type { PercentileBand } from "../../core/records/season";
import { clampPercent, finite, member } from "../../core/records/read";
import { fixedOrDash } from "../../components/figures";
import type { TranslationKey } from "../../i18n/keys";

export type ResourceKind = "gold" | "pressure" | "objectives" | "vision";
export type RowPosition = "above" | "below" | "at";
export type SegmentKind = "value" | "excess" | "gap" | "rest";

export interface ResourceRowSpec {
  kind: ResourceKind;
  group: "goldShare" | "mapPressure" | "neutralObjectives" | "visionEfficiency";
  field: string;
  defaultBenchmark: number;
}

const RESOURCE_ROWS: readonly ResourceRowSpec[] = [
  { kind: "gold", group: "goldShare", field: "avg_gold_share", defaultBenchmark: 25 },
  { kind: "pressure", group: "mapPressure", field: "avg_map_pressure", defaultBenchmark: 70 },
  {
    kind: "objectives",
    group: "neutralObjectives",
    field: "avg_objective_participation",
    defaultBenchmark: 60,
  },
  {
    kind: "vision",
    group: "visionEfficiency",
    field: "avg_vision_efficiency",
    defaultBenchmark: 80,
  },
];

export interface ResourceRow {
  spec: ResourceRowSpec;
  value: number;
  /** The tier reference as received (not limited). */
  benchmark: number;
  percentiles?: PercentileBand;
  baseline?: number;
}

const finiteOrUndefined = (value: unknown) =>
  typeof value === "number" && Number.isFinite(value) ? value : undefined;

function band(value: unknown): PercentileBand | undefined {
  const p40 = finiteOrUndefined(member(value, "p40"));
  const p60 = finiteOrUndefined(member(value, "p60"));
  const p75 = finiteOrUndefined(member(value, "p75"));
  return p40 === undefined || p60 === undefined || p75 === undefined
    ? undefined
    : { p40, p60, p75 };
}

/** The four rows of a summary; without one, value 0 against the default references. */
export function resourceRows(summary: unknown): ResourceRow[] {
  return RESOURCE_ROWS.map((spec) => {
    const percentiles = band(member(member(summary, "benchmark_percentiles"), spec.kind));
    const listed = finiteOrUndefined(member(member(summary, "benchmarks"), spec.kind));
    const benchmark = percentiles ? percentiles.p60 : (listed ?? spec.defaultBenchmark);
    const baseline = finiteOrUndefined(member(member(summary, "baseline_personal"), spec.kind));
    return { spec, value: finite(member(summary, spec.field)), benchmark, percentiles, baseline };
  });
}

export function rowPosition(row: ResourceRow): RowPosition {
  const v = clampPercent(row.value);
  if (Math.abs(v - row.benchmark) < 0.15) return "at";
  return v > row.benchmark ? "above" : "below";
}

export interface Segment {
  kind: SegmentKind;
  width: number;
  title: string;
}

const d1 = (value: number) => fixedOrDash(value, 1);
const d0 = (value: number) => fixedOrDash(value, 0);

/** The strip's segments, left to right. */
export function segments(row: ResourceRow): Segment[] {
  const v = clampPercent(row.value);
  const r = clampPercent(row.benchmark);
  const position = rowPosition(row);
  const excess = Math.max(0, v - r);
  const gap = Math.max(0, r - v);
  const titles = SEGMENT_TITLES[row.spec.kind][position]({
    v: d1(v),
    r: d0(r),
    excess: d1(excess),
    gap: d1(gap),
  });
  if (position === "above")
    return [
      { kind: "value", width: Math.min(v, r), title: titles[0] },
      { kind: "excess", width: excess, title: titles[1] },
      { kind: "rest", width: Math.max(0, 100 - v), title: titles[2] },
    ];
  if (position === "below")
    return [
      { kind: "value", width: v, title: titles[0] },
      { kind: "gap", width: gap, title: titles[1] },
      { kind: "rest", width: Math.max(0, 100 - r), title: titles[2] },
    ];
  return [
    { kind: "value", width: v, title: titles[0] },
    { kind: "rest", width: Math.max(0, 100 - v), title: titles[1] },
  ];
}

interface Figures {
  v: string;
  r: string;
  excess: string;
  gap: string;
}
type Titles = Readonly<Record<RowPosition, (f: Figures) => string[]>>;

const SHARED_TITLES: Titles = {
  above: (f) => [
    `Hasta la referencia de tier (${f.r}%): tu media en esta métrica`,
    `Por encima de la referencia: +${f.excess} puntos sobre el objetivo de tier`,
    "Resto de la escala (zona no cubierta por tu media)",
  ],
  below: (f) => [
    `Tu media actual: ${f.v}% (referencia de tier ${f.r}%)`,
    `Hueco hasta la referencia: +${f.gap} puntos (objetivo ${f.r}%)`,
    "Resto de la escala desde la referencia",
  ],
  at: (f) => [`Tu media ${f.v}%, referencia de tier ${f.r}% (alineado)`, "Resto de la escala"],
};

const SEGMENT_TITLES: Readonly<Record<ResourceKind, Titles>> = {
  gold: {
    above: (f) => [
      `Hasta la referencia de tier (${f.r}%): tu parte del oro del equipo`,
      `Por encima de la referencia: +${f.excess} pts sobre el objetivo de tier`,
      "Resto del oro del equipo (aliados, conceptual)",
    ],
    below: (f) => [
      `Tu media actual: ${f.v}% del oro del equipo por partida`,
      `Falta hasta la referencia de tier: +${f.gap} pts (objetivo ${f.r}%)`,
      "Resto del oro del equipo desde la referencia (conceptual)",
    ],
    at: (f) => [
      `Tu media: ${f.v}% del oro total del equipo por partida`,
      "Resto del oro del equipo (aliados, conceptual)",
    ],
  },
  pressure: {
    above: (f) => [
      `Tu presión hasta la referencia (${f.r}%)`,
      `Presión extra sobre la referencia: +${f.excess} pts`,
      "Zona no cubierta por tu presión promedio",
    ],
    below: (f) => [
      `Tu presión media actual: ${f.v}%`,
      `Falta para el objetivo de presión: +${f.gap} pts (meta ${f.r}%)`,
      "Resto del rango por encima de la referencia",
    ],
    at: (f) => [`Tu presión media: ${f.v}%`, "Resto de la escala de presión"],
  },
  objectives: SHARED_TITLES,
  vision: SHARED_TITLES,
};

/** The thin reference line of the "at" position: where it stands and its title. */
export function referenceLine(row: ResourceRow): { left: number; title: string } | null {
  if (rowPosition(row) !== "at") return null;
  const b = d0(finite(row.benchmark));
  const title =
    row.spec.kind === "gold"
      ? `Referencia de alto rendimiento para tu tier: ${b}% de participación en oro (guía interna, no es dato de Riot).`
      : row.spec.kind === "pressure"
        ? `Referencia de presión para tu tier: ${b}%.`
        : `Referencia de tier para esta métrica: ${b}%.`;
  return { left: clampPercent(row.benchmark), title };
}

/** The p40 and p75 ticks of the objectives and vision rows. */
export function percentileTicks(row: ResourceRow): { left: number; title: string }[] {
  if (!row.percentiles || (row.spec.kind !== "objectives" && row.spec.kind !== "vision")) return [];
  const { p40, p75 } = row.percentiles;
  return [
    { left: clampPercent(Math.min(100, p40)), title: `p40 (riesgo): ${d0(p40)}%` },
    { left: clampPercent(Math.min(100, p75)), title: `p75 (excelente): ${d0(p75)}%` },
  ];
}

/** The figures right of the label: value and, after " · ", the reference part. */
export function headerFigures(row: ResourceRow): {
  value: string;
  referenceKey: TranslationKey;
  tierInLabel: boolean;
  reference: string;
} {
  const v = clampPercent(row.value);
  const r = clampPercent(row.benchmark);
  if (row.spec.kind === "gold")
    return {
      value: `${d1(v)}%`,
      referenceKey: "commandCenter.analyticsOverview.restOfTeam",
      tierInLabel: false,
      reference: `${d1(100 - v)}%`,
    };
  return {
    value: `${d1(v)}%`,
    referenceKey:
      row.spec.kind === "pressure"
        ? "commandCenter.analyticsOverview.objective"
        : "commandCenter.analyticsOverview.reference",
    tierInLabel: true,
    reference: `${d0(r)}%`,
  };
}

/** The line under the bar: the expected range and the personal baseline. */
export function percentileLine(row: ResourceRow, tierLabel: string): string | null {
  if (!row.percentiles) return null;
  const { p40, p60, p75 } = row.percentiles;
  let line = `Rango esperado (${tierLabel}): ${d0(p40)}–${d0(p75)}% · mediana ${d0(p60)}%`;
  if (row.baseline !== undefined) {
    const arrow = row.baseline >= p60 ? "↑" : "↓";
    line += ` · personal ${d1(row.baseline)}% ${arrow} ${d1(Math.abs(row.baseline - p60))} pts`;
  }
  return line;
}

/** The strip's label for assistive technology. */
export function stripLabel(row: ResourceRow, label: string): string {
  const v = d1(clampPercent(row.value));
  const r = d0(clampPercent(row.benchmark));
  const position = rowPosition(row);
  const belowShared =
    "Por debajo de la referencia; hay un tramo que muestra el hueco hasta el objetivo.";
  if (row.spec.kind === "gold") {
    const rest = d1(100 - clampPercent(row.value));
    const end = {
      above: "Superas la referencia; hay un tramo extra destacado.",
      below: belowShared,
      at: "Cerca de la referencia.",
    }[position];
    return `Oro del equipo: tu media ${v} por ciento, resto conceptual ${rest} por ciento. Referencia de tier ${r} por ciento. ${end}`;
  }
  if (row.spec.kind === "pressure") {
    const end = {
      above: "Superas la referencia de presión.",
      below: "Estás por debajo de la referencia de presión.",
      at: "Estás alineado con la referencia de presión.",
    }[position];
    return `Presión en mapa: ${v} por ciento. Referencia esperada ${r} por ciento. ${end}`;
  }
  const end = {
    above: "Superas la referencia; hay un tramo extra.",
    below: belowShared,
    at: "Cerca de la referencia.",
  }[position];
  return `${label}: tu media ${v} por ciento, referencia de tier ${r} por ciento. ${end}`;
}

/** The help card's explanation of the row's position. */
export function positionHelp(row: ResourceRow): string {
  const b = d0(finite(row.benchmark));
  const v = d1(clampPercent(row.value));
  const r = d0(clampPercent(row.benchmark));
  const position = rowPosition(row);
  switch (row.spec.kind) {
    case "gold":
      return {
        above: `Vas por encima de la referencia de tier (${b}%): el primer tramo es tu participación hasta el objetivo; el segundo tramo es lo que ya superas. Buena señal si buscas ser foco económico.`,
        below: `Vas por debajo del promedio de tu rango (${b}%). El tramo intermedio muestra cuánto te falta para llegar a la referencia; conviene mejorar farm, peleas y objetivos para subir tu parte del oro.`,
        at: `Estás alineado con la referencia de tier (${b}%). La línea vertical marca ese objetivo sobre la barra.`,
      }[position];
    case "pressure":
      return {
        above: `Tu presión supera la referencia (${b}%). El segundo tramo representa el excedente de presencia en mapa sobre el objetivo.`,
        below: `Tu presión está por debajo de la referencia (${b}%). El tramo intermedio marca cuánto te falta para alcanzar el objetivo esperado.`,
        at: `Tu presión está alineada con la referencia (${b}%). La línea vertical marca el punto objetivo en la barra.`,
      }[position];
    case "objectives":
      return {
        above: `Tu participación en objetivos neutrales (dragones, barón, heraldo) está por encima de la referencia de tu tier (${r}%). El primer tramo es tu media hasta esa meta; el segundo tramo es lo que ya superas.`,
        below: `Tu media (${v}%) está por debajo de la referencia (${r}%). El tramo intermedio (tono neutro) es la diferencia hasta la participación típica en dragones, heraldo y barón; el último tramo completa la escala.`,
        at: `Tu media (${v}%) está alineada con la referencia (${r}%). La línea vertical marca la meta sobre la barra.`,
      }[position];
    case "vision":
      return {
        above: `Tu eficiencia de visión supera la referencia de tier (${r}%). El segundo tramo es el excedente sobre la mediana esperada (wards colocados y destruidos).`,
        below: `Tu score (${v}%) queda por debajo de la referencia (${r}%). El tramo intermedio muestra el hueco hasta el nivel típico de visión de tu liga; mejorar control de mapa y sweep suele cerrar esa brecha.`,
        at: `Tu eficiencia está alineada con la referencia (${r}%). La línea vertical marca la meta en la escala de visión.`,
      }[position];
  }
}
