import { useMemo, useState, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { createRoot, type Root } from "react-dom/client";
import { AnimatePresence, motion } from "framer-motion";
import { BarChart3, Eye, Flame, HeartPulse, Shield, Skull, Wheat, Zap, type LucideIcon } from "lucide-react";
import { useTranslation } from "react-i18next";
import {
  Bar,
  BarChart,
  CartesianGrid,
  Cell,
  ComposedChart,
  Line,
  LineChart,
  Tooltip,
  XAxis,
  YAxis,
} from "recharts";
import { Button } from "../../components/Button";
import { mergeClasses } from "../../components/mergeClasses";
import type { TranslationKey, Translate } from "../../i18n/keys";
import { FallbackImage } from "../../static-data/FallbackImage";
import { championIconUrl } from "../../static-data/urls";
import {
  barOpacity,
  breakdownRows,
  deathRows,
  legendOrder,
  lineEmphasis,
  timeSeries,
  tooltipShown,
  visionLeaders,
  visionRows,
  type BreakdownRows,
  type Series,
  type SeriesRow,
  type VisionRow,
} from "./chartData";
import type { ChartsTabProps, ChartsWarmUpData } from "./tabProps";
import { Sized } from "./Sized";
import { WhenNear } from "./WhenNear";
import { fixedOrDash, groupedOrDash, plainOrDash, roundedOrDash } from "../../components/figures";

const BREAKDOWN_HEIGHT = 500;

type Breakdown = "cs" | "damage_split" | "mitigation" | "healing" | "cc" | "objectives";

const thousandsTick = (value: number) => (Math.abs(value) >= 1000 ? fixedOrDash(value / 1000, 1, "k") : plainOrDash(value));
const grouped = (value: number) => groupedOrDash(Math.round(value), "en-US");
const PANEL = "flex flex-col gap-3 border border-line bg-panel p-4";
const AXIS = { stroke: "#71717a", fontSize: 11 };

interface TooltipProps<T> {
  active?: boolean;
  payload?: readonly { payload?: T; name?: string | number; value?: unknown; color?: string }[];
  label?: string | number;
}

function TooltipBox({ children }: { children: ReactNode }) {
  return <div className="flex flex-col gap-1 border border-line bg-popover p-2 text-xs shadow-lg">{children}</div>;
}

function ChampionHead({ champion, version }: { champion: string; version: string }) {
  return (
    <div className="flex items-center gap-2 font-bold">
      <FallbackImage src={championIconUrl(champion, version)} alt="" className="size-5" />
      {champion}
    </div>
  );
}

// The line charts' legend: a round symbol and the name in each line's colour, in name order, centred
// under the plot. Drawn as plain markup below the chart instead of inside it, so the chart is laid
// out once instead of again after measuring its legend.
function SeriesLegend({ series }: { series: readonly Series[] }) {
  const entries = useMemo(() => legendOrder(series), [series]);
  return (
    <ul className="m-0 list-none p-0 pr-4 text-center text-[11px]" data-slot="series-legend">
      {entries.map((s) => (
        <li key={s.champion} className="mr-2.5 inline-block whitespace-nowrap">
          <svg width={14} height={14} viewBox="0 0 32 32" className="mr-1 inline-block align-middle" aria-hidden>
            <circle cx={16} cy={16} r={16} fill={s.colour} />
          </svg>
          <span style={{ color: s.colour }}>{s.champion}</span>
        </li>
      ))}
    </ul>
  );
}

function SeriesChart({
  rows,
  series,
  prefix,
  unit,
  selection,
  version,
  height,
}: {
  rows: SeriesRow[];
  series: Series[];
  prefix: string;
  unit: string;
  selection: readonly string[];
  version: string;
  height: number;
}) {
  const selectedChampions = new Set(series.filter((s) => selection.includes(s.puuid)).map((s) => s.champion));
  const colourOf = new Map(series.map((s) => [s.champion, s.colour]));
  const format = prefix === "gold_" ? grouped : (value: number) => String(value);
  return (
    <div className="flex w-full min-w-0 flex-col" style={{ height }}>
      <Sized>
        {(width, plotHeight) => (
          <LineChart width={width} height={plotHeight} data={rows} margin={{ top: 8, right: 16, left: 0, bottom: 0 }}>
            <CartesianGrid strokeDasharray="3 3" vertical={false} stroke="#3f3f46" />
            <XAxis dataKey="time" {...AXIS} />
            <YAxis {...AXIS} tickFormatter={thousandsTick} />
            <Tooltip
              content={({ active, payload, label }: TooltipProps<SeriesRow>) => {
                const shown = (payload ?? []).filter((entry) => selectedChampions.has(String(entry.name)));
                if (!active || shown.length === 0) return null;
                return (
                  <TooltipBox>
                    <span className="font-mono text-muted-foreground">{label}</span>
                    {shown.map((entry) => (
                      <div key={String(entry.name)} className="flex items-center gap-2">
                        <FallbackImage src={championIconUrl(String(entry.name), version)} alt="" className="size-4" />
                        <span className="size-2 rounded-full" style={{ backgroundColor: colourOf.get(String(entry.name)) }} />
                        <span>{String(entry.name)}</span>
                        <span className="ml-auto font-mono">
                          {format(Number(entry.value))} {unit}
                        </span>
                      </div>
                    ))}
                  </TooltipBox>
                );
              }}
            />
            {series.map((s) => {
              const emphasis = lineEmphasis(s.puuid, selection);
              return (
                <Line
                  key={s.champion}
                  dataKey={`${prefix}${s.champion}`}
                  name={s.champion}
                  type="monotone"
                  stroke={s.colour}
                  strokeWidth={emphasis.strokeWidth}
                  strokeOpacity={emphasis.opacity}
                  dot={false}
                  activeDot={{ r: 6, fill: "#ffffff" }}
                  isAnimationActive={false}
                />
              );
            })}
          </LineChart>
        )}
      </Sized>
      <SeriesLegend series={series} />
    </div>
  );
}

interface BarSpec {
  key: string;
  colour: string;
}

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

const num = (row: Record<string, unknown>, key: string) => (typeof row[key] === "number" ? (row[key] as number) : 0);

const BREAKDOWNS: Readonly<Record<Exclude<Breakdown, "cs">, BreakdownSpec>> = {
  damage_split: {
    icon: Flame,
    tone: "border-red-500/50 bg-red-500/15 text-red-400",
    title: "modals.matchTimeline.charts.titles.damageSplit",
    subtitle: "modals.matchTimeline.charts.subtitles.damageSplit",
    legend: ["modals.matchTimeline.physical", "modals.matchTimeline.magic", "modals.matchTimeline.true"],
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
    tone: "border-orange-500/50 bg-orange-500/15 text-orange-400",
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
    tone: "border-emerald-500/50 bg-emerald-500/15 text-emerald-400",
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
    tone: "border-purple-500/50 bg-purple-500/15 text-purple-400",
    title: "modals.matchTimeline.charts.titles.cc",
    subtitle: "modals.matchTimeline.charts.subtitles.cc",
    legend: [],
    bars: [{ key: "cc_time", colour: "#a855f7" }],
    rows: (r) => r.cc,
    fades: true,
    tooltip: (row, t) => [["", `${grouped(num(row, "cc_time"))}s (${t("modals.matchTimeline.totalCC")})`]],
  },
  objectives: {
    icon: BarChart3,
    tone: "border-amber-500/50 bg-amber-500/15 text-amber-400",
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

const VIEW_BUTTONS: readonly ({ id: Breakdown } & ({ key: TranslationKey } | { text: string }))[] = [
  { id: "cs", text: "CS" },
  { id: "damage_split", key: "modals.matchTimeline.charts.views.damage" },
  { id: "mitigation", key: "modals.matchTimeline.charts.views.tank" },
  { id: "healing", key: "modals.matchTimeline.charts.views.support" },
  { id: "cc", text: "CC" },
  { id: "objectives", key: "modals.matchTimeline.objectives" },
];

function BreakdownBars({ spec, rows, selection, version }: { spec: BreakdownSpec; rows: readonly { key: string; puuid: string; champion: string }[]; selection: readonly string[]; version: string }) {
  const { t } = useTranslation();
  const last = spec.bars.length - 1;
  return (
    <Sized height={BREAKDOWN_HEIGHT}>
      {(width) => (
        <BarChart width={width} height={BREAKDOWN_HEIGHT} data={rows as object[]} layout="vertical" margin={{ top: 8, right: 24, left: 16, bottom: 0 }}>
          <CartesianGrid strokeDasharray="3 3" horizontal={false} stroke="#3f3f46" />
          <XAxis type="number" {...AXIS} tickFormatter={spec.bars[0].key === "cc_time" ? (v: number) => String(v) : thousandsTick} />
          <YAxis
            type="category"
            dataKey="champion"
            width={110}
            tick={{ fill: "#ffffff", fontSize: 11, fontStyle: "italic", textTransform: "uppercase" } as object}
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
            <Bar key={bar.key} dataKey={bar.key} stackId="a" fill={bar.colour} radius={i === last ? [0, 4, 4, 0] : 0} isAnimationActive={false}>
              {/* Bars that never fade need no cell of their own. */}
              {spec.fades && rows.map((row) => <Cell key={row.key} fillOpacity={barOpacity("breakdown", row.puuid, selection)} />)}
            </Bar>
          ))}
        </BarChart>
      )}
    </Sized>
  );
}

function BreakdownPanel(props: {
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
    <section className={mergeClasses(PANEL, "h-[600px]")} data-slot="breakdown-panel" data-breakdown={view}>
      <div className="flex flex-wrap items-center gap-3">
        <div className={mergeClasses("flex size-10 items-center justify-center border", spec?.tone ?? "border-primary/50 bg-primary/15 text-primary")}>
          <Icon className="size-5" />
        </div>
        <div className="flex flex-col">
          <h3 className="text-sm font-black uppercase">{t(spec?.title ?? "modals.matchTimeline.charts.titles.farm")}</h3>
          <span className="text-xs text-muted-foreground">
            {t(spec?.subtitle ?? "modals.matchTimeline.charts.subtitles.farm")}
            {spec?.legend.map((key, i) => (
              <span key={key} className="ml-2 inline-flex items-center gap-1">
                <span className="size-2" style={{ backgroundColor: spec.bars[i]?.colour }} /> {t(key)}
              </span>
            ))}
          </span>
        </div>
        <div className="ml-auto flex flex-wrap gap-1">
          {VIEW_BUTTONS.map((b) => (
            <Button key={b.id} size="xs" variant={view === b.id ? "default" : "outline"} aria-pressed={view === b.id} onClick={() => setView(b.id)}>
              {"key" in b ? t(b.key) : b.text}
            </Button>
          ))}
        </div>
      </div>
      <div className="min-h-0 flex-1">
        <AnimatePresence mode="wait" initial={false}>
          <motion.div key={view} className="size-full" initial={{ opacity: 0 }} animate={{ opacity: 1 }} exit={{ opacity: 0 }} transition={{ duration: 0.3 }}>
            {spec ? (
              <BreakdownBars spec={spec} rows={spec.rows(props.breakdown)} selection={props.selection} version={props.version} />
            ) : (
              <SeriesChart rows={props.rows} series={props.series} prefix="cs_min_" unit="CS" selection={props.selection} version={props.version} height={BREAKDOWN_HEIGHT} />
            )}
          </motion.div>
        </AnimatePresence>
      </div>
    </section>
  );
}

function ChampionTick({ x, y, payload, version }: { x?: number; y?: number; payload?: { value: string }; version: string }) {
  const name = payload?.value ?? "";
  return (
    <g transform={`translate(${x ?? 0},${y ?? 0})`}>
      <image href={championIconUrl(name, version)} x={-15} y={4} width={30} height={30} clipPath="inset(0 round 4px)" />
      <text x={0} y={48} textAnchor="middle" fill="#a1a1aa" fontSize={10}>
        {name}
      </text>
    </g>
  );
}

function LeaderTile({ label, row, detail, version }: { label: string; row: VisionRow | null; detail: string; version: string }) {
  return (
    <div className="flex items-center gap-3 border border-line bg-background/40 p-3" data-slot="vision-leader">
      {row && <FallbackImage src={championIconUrl(row.champion, version)} alt="" className="size-10 border border-line" />}
      <div className="flex flex-col">
        <span className="text-[10px] font-black uppercase tracking-[0.15em] text-muted-foreground">{label}</span>
        {row && <span className="text-sm font-bold">{row.champion}</span>}
        {row && <span className="text-xs text-muted-foreground">{detail}</span>}
      </div>
    </div>
  );
}

function VisionPanel({ rows, selection, version }: { rows: VisionRow[]; selection: readonly string[]; version: string }) {
  const { t } = useTranslation();
  const leaders = visionLeaders(rows);
  const bars: readonly BarSpec[] = [
    { key: "placedScore", colour: "#60A5FA" },
    { key: "killedScore", colour: "#F87171" },
    { key: "objectivesScore", colour: "#34D399" },
  ];
  return (
    <section className={PANEL} data-slot="vision-panel">
      <div className="flex flex-wrap items-center gap-3">
        <div className="flex size-10 items-center justify-center border border-primary/50 bg-primary/15 text-primary">
          <Eye className="size-5" />
        </div>
        <div className="flex flex-col">
          <h3 className="text-sm font-black uppercase">{t("modals.matchTimeline.charts.visionEfficiencyTitle")}</h3>
          <span className="text-xs text-muted-foreground">{t("modals.matchTimeline.charts.visionEfficiencySubtitle")}</span>
        </div>
        <div className="ml-auto flex gap-2 text-[10px]">
          <span className="border border-primary/50 px-2 py-0.5 text-primary">{t("modals.matchTimeline.charts.totalScore")}</span>
          <span className="border border-amber-500/50 px-2 py-0.5 text-amber-400">{t("modals.matchTimeline.charts.goldInvested")}</span>
        </div>
      </div>
      <Sized height={450}>
        {(width) => (
            <ComposedChart width={width} height={450} data={rows} margin={{ top: 8, right: 16, left: 0, bottom: 40 }}>
              <CartesianGrid strokeDasharray="3 3" vertical={false} stroke="#3f3f46" />
              <XAxis dataKey="champion" interval={0} tick={<ChampionTick version={version} />} height={60} stroke="#71717a" />
              <YAxis yAxisId="left" {...AXIS} unit=" pts" />
              <YAxis yAxisId="right" orientation="right" {...AXIS} unit="g" stroke="#f59e0b" />
              <Tooltip
                cursor={{ fill: "rgb(255 255 255 / 0.04)" }}
                content={({ active, payload }: TooltipProps<VisionRow>) => {
                  const row = payload?.[0]?.payload;
                  if (!active || !row || !tooltipShown(row.puuid, selection)) return null;
                  return (
                    <TooltipBox>
                      <ChampionHead champion={row.champion} version={version} />
                      <span className="text-muted-foreground">{t("modals.matchTimeline.charts.visionAnalysis")}</span>
                      <span>
                        {t("modals.matchTimeline.charts.wardsPlaced")}: {fixedOrDash(row.placedScore, 1)}
                      </span>
                      <span>
                        {t("modals.matchTimeline.charts.wardsDestroyed")}: {fixedOrDash(row.killedScore, 1)}
                      </span>
                      <span>
                        {t("modals.matchTimeline.charts.objectiveControl")}: {fixedOrDash(row.objectivesScore, 1)}
                      </span>
                      <span>
                        {t("modals.matchTimeline.charts.pinksBought")}: {row.controlWardsBought} ({row.investment}g)
                      </span>
                    </TooltipBox>
                  );
                }}
              />
              {bars.map((bar, i) => (
                <Bar key={bar.key} yAxisId="left" dataKey={bar.key} stackId="v" fill={bar.colour} radius={i === bars.length - 1 ? [4, 4, 0, 0] : 0} isAnimationActive={false}>
                  {rows.map((row) => (
                    <Cell key={row.key} fillOpacity={barOpacity("vision", row.puuid, selection)} />
                  ))}
                </Bar>
              ))}
              <Line yAxisId="right" type="stepAfter" dataKey="investment" stroke="#f59e0b" strokeWidth={3} dot={{ r: 4 }} isAnimationActive={false} />
            </ComposedChart>
        )}
      </Sized>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-3">
        <LeaderTile
          label={t("modals.matchTimeline.charts.visionLeader")}
          row={leaders.visionLeader}
          detail={t("modals.matchTimeline.charts.impactPts", { value: roundedOrDash(leaders.visionLeader?.totalVisionScore ?? 0) })}
          version={version}
        />
        <LeaderTile
          label={t("modals.matchTimeline.charts.topInvestor")}
          row={leaders.topInvestor}
          detail={t("modals.matchTimeline.charts.investmentGold", { value: leaders.topInvestor?.investment ?? 0 })}
          version={version}
        />
        <LeaderTile
          label={t("modals.matchTimeline.charts.mostEfficient")}
          row={leaders.mostEfficient}
          detail={t("modals.matchTimeline.charts.ptsPerPink", { value: fixedOrDash(leaders.mostEfficient?.efficiency ?? 0, 1) })}
          version={version}
        />
      </div>
    </section>
  );
}

function DeathPanel({ timelineRows, players, selection, version }: { timelineRows: ReturnType<typeof deathRows>; players: ChartsTabProps["players"]; selection: readonly string[]; version: string }) {
  const { t } = useTranslation();
  const puuidOf = new Map<string, string>();
  for (const p of players) if (!puuidOf.has(p.championName)) puuidOf.set(p.championName, p.puuid);
  return (
    <section className={PANEL} data-slot="death-panel">
      <div className="flex items-center gap-3">
        <div className="flex size-10 items-center justify-center border border-zinc-500/50 bg-zinc-500/15 text-zinc-300">
          <Skull className="size-5" />
        </div>
        <h3 className="text-sm font-black uppercase">{t("modals.matchTimeline.charts.deathTimeAccumulated")}</h3>
      </div>
      <div className="grid grid-cols-2 gap-2 md:grid-cols-5 2xl:grid-cols-10">
        {timelineRows.map((row, i) => (
          <div key={`${row.champion}#${i}`} className="flex items-center gap-2 border border-line bg-background/40 p-2" data-slot="death-tile">
            <FallbackImage src={championIconUrl(row.champion, version)} alt="" className="size-8" />
            <div className="flex min-w-0 flex-col">
              <span className="font-mono text-sm font-bold">{row.duration}s</span>
              <span className="truncate text-[10px] text-muted-foreground">{row.champion}</span>
            </div>
          </div>
        ))}
      </div>
      <Sized height={250}>
        {(width) => (
            <BarChart width={width} height={250} data={timelineRows} margin={{ top: 8, right: 16, left: 0, bottom: 0 }}>
              <CartesianGrid strokeDasharray="3 3" vertical={false} stroke="#3f3f46" />
              <XAxis dataKey="champion" {...AXIS} interval={0} />
              <YAxis {...AXIS} unit="s" />
              <Tooltip
                cursor={{ fill: "rgb(255 255 255 / 0.04)" }}
                content={({ active, payload }: TooltipProps<{ champion: string; duration: number }>) => {
                  const row = payload?.[0]?.payload;
                  if (!active || !row || !tooltipShown(puuidOf.get(row.champion) ?? "", selection)) return null;
                  return (
                    <TooltipBox>
                      <ChampionHead champion={row.champion} version={version} />
                      <span>
                        {row.duration}s ({t("modals.matchTimeline.charts.deathTime")})
                      </span>
                    </TooltipBox>
                  );
                }}
              />
              <Bar dataKey="duration" radius={[4, 4, 0, 0]} isAnimationActive={false}>
                {timelineRows.map((row, i) => (
                  <Cell key={`${row.champion}#${i}`} fill={row.colour} fillOpacity={barOpacity("death", puuidOf.get(row.champion) ?? "", selection)} />
                ))}
              </Bar>
            </BarChart>
        )}
      </Sized>
    </section>
  );
}

export default function ChartsTab({ timeline, players, version, selection, colours }: ChartsTabProps) {
  const { t } = useTranslation();
  const { rows, series } = useMemo(() => timeSeries(timeline, players, colours), [timeline, players, colours]);
  const breakdown = useMemo(() => breakdownRows(players), [players]);
  const vision = useMemo(() => visionRows(timeline, players), [timeline, players]);
  const deaths = useMemo(() => deathRows(timeline, players, colours), [timeline, players, colours]);
  const appear = { initial: { opacity: 0, y: 12 }, animate: { opacity: 1, y: 0 }, transition: { duration: 0.3 } };
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto p-4" data-slot="charts-tab">
      <motion.div {...appear} className="grid grid-cols-1 gap-4 2xl:grid-cols-2">
        <section className={PANEL} data-slot="gold-chart">
          <h3 className="text-sm font-black uppercase">{t("modals.matchTimeline.charts.goldOverTime")}</h3>
          <SeriesChart rows={rows} series={series} prefix="gold_" unit="G" selection={selection} version={version} height={400} />
        </section>
        <section className={PANEL} data-slot="xp-chart">
          <h3 className="text-sm font-black uppercase">{t("modals.matchTimeline.charts.avgXpPerMin")}</h3>
          <SeriesChart rows={rows} series={series} prefix="xp_" unit="XP" selection={selection} version={version} height={400} />
        </section>
      </motion.div>
      <WhenNear placeholderHeight={600} slot="breakdown-waiting">
        <motion.div {...appear}>
          <BreakdownPanel rows={rows} series={series} breakdown={breakdown} selection={selection} version={version} />
        </motion.div>
      </WhenNear>
      <WhenNear placeholderHeight={640} slot="vision-waiting">
        <motion.div {...appear}>
          <VisionPanel rows={vision} selection={selection} version={version} />
        </motion.div>
      </WhenNear>
      <WhenNear placeholderHeight={420} slot="death-waiting">
        <motion.div {...appear}>
          <DeathPanel timelineRows={deaths} players={players} selection={selection} version={version} />
        </motion.div>
      </WhenNear>
    </div>
  );
}

/**
 * Draws the tab's panels once with the match's data, out of sight, one per long idle period
 * (first the first screen's: a line chart of ten series and the breakdown panel), and then
 * throws them away. The chart library's first drawing in a page costs several times a later
 * one (its code compiled and still cold, its text measures not yet taken); this moves that
 * cost out of the tab's first showing and out of the first scroll to its lower panels.
 * Returns the stop; a stopped warm-up still clears its charts in idle time rather than in the
 * middle of whatever stopped it.
 */
export function warmUpCharts(data: ChartsWarmUpData, whenIdle: (step: () => void) => () => void, onDone: () => void): () => void {
  const host = document.createElement("div");
  host.setAttribute("aria-hidden", "true");
  host.dataset.slot = "charts-warm-up";
  const width = Math.max(320, Math.floor(window.innerWidth * 0.45));
  Object.assign(host.style, {
    position: "fixed",
    left: "0",
    top: "0",
    width: `${width}px`,
    height: "700px",
    overflow: "hidden",
    visibility: "hidden",
    pointerEvents: "none",
    contain: "strict",
    zIndex: "-1",
  });
  let root: Root | null = null;
  // A chart that fails here is the tab's to report when it is shown; the warm-up just ends.
  let failed = false;
  const draw = (chart: ReactNode) => {
    if (!root) {
      document.body.appendChild(host);
      root = createRoot(host, {
        onUncaughtError: () => {
          failed = true;
        },
      });
    }
    const shown = root;
    flushSync(() => shown.render(<div className="flex h-full flex-col">{chart}</div>));
  };
  const steps = [
    () => {
      const { rows, series } = timeSeries(data.timeline, data.players, data.colours);
      draw(<SeriesChart rows={rows} series={series} prefix="gold_" unit="G" selection={[]} version={data.version} height={400} />);
    },
    () => {
      const { rows, series } = timeSeries(data.timeline, data.players, data.colours);
      draw(<BreakdownPanel rows={rows} series={series} breakdown={breakdownRows(data.players)} selection={[]} version={data.version} />);
    },
    // The panels below come into sight as the tab is scrolled.
    () => draw(<VisionPanel rows={visionRows(data.timeline, data.players)} selection={[]} version={data.version} />),
    () => {
      const deaths = deathRows(data.timeline, data.players, data.colours);
      draw(<DeathPanel timelineRows={deaths} players={data.players} selection={[]} version={data.version} />);
    },
  ];
  const clear = () => {
    root?.unmount();
    root = null;
    host.remove();
  };
  let cancel = () => {};
  const run = (index: number) => {
    cancel = whenIdle(() => {
      if (index === steps.length || failed) {
        clear();
        onDone();
        return;
      }
      try {
        steps[index]();
      } catch {
        failed = true;
      }
      run(index + 1);
    });
  };
  run(0);
  return () => {
    cancel();
    if (root) whenIdle(clear);
  };
}
