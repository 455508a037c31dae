// The breakdown panel: one figure per player at the end of the game, by kind.
import { useState } from "react";
import { AnimatePresence, motion } from "framer-motion";
import { BarChart3, Flame, HeartPulse, Shield, Wheat, Zap, type LucideIcon } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Bar, BarChart, CartesianGrid, Cell, Tooltip, XAxis, YAxis } from "recharts";
import { Button } from "../../components/Button";
import { mergeClasses } from "../../components/mergeClasses";
import type { TranslationKey, Translate } from "../../i18n/keys";
import {
  barOpacity,
  tooltipShown,
  type BreakdownRows,
  type Series,
  type SeriesRow,
} from "./chartData";
import { Sized } from "./Sized";
import {
  AXIS,
  PANEL,
  grouped,
  thousandsTick,
  type BarSpec,
  type TooltipProps,
  TooltipBox,
  ChampionHead,
} from "./chartPieces";
import { SeriesChart } from "./SeriesChart";

const BREAKDOWN_HEIGHT = 500;

type Breakdown = "cs" | "damage_split" | "mitigation" | "healing" | "cc" | "objectives";

interface BreakdownSpec {
  icon: LucideIcon;
  tone: string;
  title: TranslationKey;
  subtitle: TranslationKey;
  legend: readonly TranslationKey[];
  bars: readonly BarSpec[];
  rows: (rows: BreakdownRows) => readonly { key: string; puuid: string; champion: string }[];
  /** Bars that fade with the selection; damage split and objectives never do. */
  fades: boolean;
  tooltip: (row: Record<string, unknown>, t: Translate) => [string, string][];
}

const num = (row: Record<string, unknown>, key: string) =>
  typeof row[key] === "number" ? (row[key] as number) : 0;

const BREAKDOWNS: Readonly<Record<Exclude<Breakdown, "cs">, BreakdownSpec>> = {
  damage_split: {
    icon: Flame,
    tone: "border-error-500/50 bg-error-500/15 text-error-400",
    title: "modals.matchTimeline.charts.titles.damageSplit",
    subtitle: "modals.matchTimeline.charts.subtitles.damageSplit",
    legend: [
      "modals.matchTimeline.physical",
      "modals.matchTimeline.magic",
      "modals.matchTimeline.true",
    ],
    bars: [
      { key: "physical", colour: "#ef4444" },
      { key: "magic", colour: "#3b82f6" },
      { key: "true_dmg", colour: "#ffffff" },
    ],
    rows: (r) => r.damage,
    fades: false,
    tooltip: (row, t) => [
      [t("modals.matchTimeline.physical"), grouped(num(row, "physical"))],
      [t("modals.matchTimeline.magic"), grouped(num(row, "magic"))],
      [t("modals.matchTimeline.true"), grouped(num(row, "true_dmg"))],
      [t("modals.matchTimeline.charts.total"), grouped(num(row, "total"))],
    ],
  },
  mitigation: {
    icon: Shield,
    tone: "border-ember-500/50 bg-ember-500/15 text-ember-400",
    title: "modals.matchTimeline.charts.titles.mitigation",
    subtitle: "modals.matchTimeline.charts.subtitles.mitigation",
    legend: ["modals.matchTimeline.charts.received", "modals.matchTimeline.mitigated"],
    bars: [
      { key: "total_taken", colour: "#ef4444" },
      { key: "self_mitigated", colour: "#f97316" },
    ],
    rows: (r) => r.tanking,
    fades: true,
    tooltip: (row, t) => [
      [t("modals.matchTimeline.damageTaken"), grouped(num(row, "total_taken"))],
      [t("modals.matchTimeline.mitigated"), grouped(num(row, "self_mitigated"))],
      [t("modals.matchTimeline.totalAbsorbed"), grouped(num(row, "sum"))],
    ],
  },
  healing: {
    icon: HeartPulse,
    tone: "border-success-500/50 bg-success-500/15 text-success-400",
    title: "modals.matchTimeline.charts.titles.support",
    subtitle: "modals.matchTimeline.charts.subtitles.support",
    legend: ["modals.matchTimeline.charts.healing", "modals.matchTimeline.charts.shields"],
    bars: [
      { key: "total_heal", colour: "#10b981" },
      { key: "shielding", colour: "#3b82f6" },
    ],
    rows: (r) => r.support,
    fades: true,
    tooltip: (row, t) => [
      [t("modals.matchTimeline.charts.healing"), grouped(num(row, "total_heal"))],
      [t("modals.matchTimeline.charts.shields"), grouped(num(row, "shielding"))],
      [t("modals.matchTimeline.charts.total"), grouped(num(row, "healing"))],
    ],
  },
  cc: {
    icon: Zap,
    tone: "border-epic-500/50 bg-epic-500/15 text-epic-400",
    title: "modals.matchTimeline.charts.titles.cc",
    subtitle: "modals.matchTimeline.charts.subtitles.cc",
    legend: [],
    bars: [{ key: "cc_time", colour: "#a855f7" }],
    rows: (r) => r.cc,
    fades: true,
    tooltip: (row, t) => [
      ["", `${grouped(num(row, "cc_time"))}s (${t("modals.matchTimeline.totalCC")})`],
    ],
  },
  objectives: {
    icon: BarChart3,
    tone: "border-warning-500/50 bg-warning-500/15 text-warning-400",
    title: "modals.matchTimeline.charts.titles.objectives",
    subtitle: "modals.matchTimeline.charts.subtitles.objectives",
    legend: ["modals.matchTimeline.buildings", "modals.matchTimeline.objectives"],
    bars: [
      { key: "buildings", colour: "#f59e0b" },
      { key: "objectives", colour: "#06b6d4" },
    ],
    rows: (r) => r.objectives,
    fades: false,
    tooltip: (row, t) => [
      [t("modals.matchTimeline.buildings"), grouped(num(row, "buildings"))],
      [t("modals.matchTimeline.objectives"), grouped(num(row, "objectives"))],
      [t("modals.matchTimeline.charts.total"), grouped(num(row, "total"))],
    ],
  },
};

const VIEW_BUTTONS: readonly ({ id: Breakdown } & ({ key: TranslationKey } | { text: string }))[] =
  [
    { id: "cs", text: "CS" },
    { id: "damage_split", key: "modals.matchTimeline.charts.views.damage" },
    { id: "mitigation", key: "modals.matchTimeline.charts.views.tank" },
    { id: "healing", key: "modals.matchTimeline.charts.views.support" },
    { id: "cc", text: "CC" },
    { id: "objectives", key: "modals.matchTimeline.objectives" },
  ];

function BreakdownBars({
  spec,
  rows,
  selection,
  version,
}: {
  spec: BreakdownSpec;
  rows: readonly { key: string; puuid: string; champion: string }[];
  selection: readonly string[];
  version: string;
}) {
  const { t } = useTranslation();
  const last = spec.bars.length - 1;
  return (
    <Sized height={BREAKDOWN_HEIGHT}>
      {(width) => (
        <BarChart
          width={width}
          height={BREAKDOWN_HEIGHT}
          data={rows as object[]}
          layout="vertical"
          margin={{ top: 8, right: 24, left: 16, bottom: 0 }}
        >
          <CartesianGrid strokeDasharray="3 3" horizontal={false} stroke="#3f3f46" />
          <XAxis
            type="number"
            {...AXIS}
            tickFormatter={
              spec.bars[0].key === "cc_time" ? (v: number) => String(v) : thousandsTick
            }
          />
          <YAxis
            type="category"
            dataKey="champion"
            width={110}
            tick={
              {
                fill: "#ffffff",
                fontSize: 11,
                fontStyle: "italic",
                textTransform: "uppercase",
              } as object
            }
            tickFormatter={(value: string) => value.toUpperCase()}
          />
          <Tooltip
            cursor={{ fill: "rgb(255 255 255 / 0.04)" }}
            content={({ active, payload }: TooltipProps<Record<string, unknown>>) => {
              const row = payload?.[0]?.payload;
              if (!active || !row || !tooltipShown(String(row.puuid), selection)) return null;
              return (
                <TooltipBox>
                  <ChampionHead champion={String(row.champion)} version={version} />
                  {spec.tooltip(row, t).map(([label, value], i) => (
                    <div key={i} className="flex justify-between gap-4">
                      <span className="text-muted-foreground">{label}</span>
                      <span className="font-mono">{value}</span>
                    </div>
                  ))}
                </TooltipBox>
              );
            }}
          />
          {spec.bars.map((bar, i) => (
            <Bar
              key={bar.key}
              dataKey={bar.key}
              stackId="a"
              fill={bar.colour}
              radius={i === last ? [0, 4, 4, 0] : 0}
              isAnimationActive={false}
            >
              {/* Bars that never fade need no cell of their own. */}
              {spec.fades &&
                rows.map((row) => (
                  <Cell key={row.key} fillOpacity={barOpacity("breakdown", row.puuid, selection)} />
                ))}
            </Bar>
          ))}
        </BarChart>
      )}
    </Sized>
  );
}

export function BreakdownPanel(props: {
  rows: SeriesRow[];
  series: Series[];
  breakdown: BreakdownRows;
  selection: readonly string[];
  version: string;
}) {
  const { t } = useTranslation();
  const [view, setView] = useState<Breakdown>("damage_split");
  const spec = view === "cs" ? null : BREAKDOWNS[view];
  const Icon = spec?.icon ?? Wheat;
  return (
    <section
      className={mergeClasses(PANEL, "h-[600px]")}
      data-slot="breakdown-panel"
      data-breakdown={view}
    >
      <div className="flex flex-wrap items-center gap-3">
        <div
          className={mergeClasses(
            "flex size-10 items-center justify-center border",
            spec?.tone ?? "border-primary/50 bg-primary/15 text-primary",
          )}
        >
          <Icon className="size-5" />
        </div>
        <div className="flex flex-col">
          <h3 className="text-sm font-black uppercase">
            {t(spec?.title ?? "modals.matchTimeline.charts.titles.farm")}
          </h3>
          <span className="text-xs text-muted-foreground">
            {t(spec?.subtitle ?? "modals.matchTimeline.charts.subtitles.farm")}
            {spec?.legend.map((key, i) => (
              <span key={key} className="ml-2 inline-flex items-center gap-1">
                <span className="size-2" style={{ backgroundColor: spec.bars[i]?.colour }} />{" "}
                {t(key)}
              </span>
            ))}
          </span>
        </div>
        <div className="ml-auto flex flex-wrap gap-1">
          {VIEW_BUTTONS.map((b) => (
            <Button
              key={b.id}
              size="xs"
              variant={view === b.id ? "default" : "outline"}
              aria-pressed={view === b.id}
              onClick={() => setView(b.id)}
            >
              {"key" in b ? t(b.key) : b.text}
            </Button>
          ))}
        </div>
      </div>
      <div className="min-h-0 flex-1">
        <AnimatePresence mode="wait" initial={false}>
          <motion.div
            key={view}
            className="size-full"
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            exit={{ opacity: 0 }}
            transition={{ duration: 0.3 }}
          >
            {spec ? (
              <BreakdownBars
                spec={spec}
                rows={spec.rows(props.breakdown)}
                selection={props.selection}
                version={props.version}
              />
            ) : (
              <SeriesChart
                rows={props.rows}
                series={props.series}
                prefix="cs_min_"
                unit="CS"
                selection={props.selection}
                version={props.version}
                height={BREAKDOWN_HEIGHT}
              />
            )}
          </motion.div>
        </AnimatePresence>
      </div>
    </section>
  );
}
