// The vision panel: wards placed and cleared per player, with the leaders.
import { Eye } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Bar, CartesianGrid, Cell, ComposedChart, Line, Tooltip, XAxis, YAxis } from "recharts";
import { FallbackImage } from "../../static-data/FallbackImage";
import { championIconUrl } from "../../static-data/urls";
import { barOpacity, tooltipShown, visionLeaders, type VisionRow } from "./chartData";
import { Sized } from "./Sized";
import { fixedOrDash, roundedOrDash } from "../../components/figures";
import {
  AXIS,
  PANEL,
  type BarSpec,
  type TooltipProps,
  TooltipBox,
  ChampionHead,
  ChampionTick,
} from "./chartPieces";

function LeaderTile({
  label,
  row,
  detail,
  version,
}: {
  label: string;
  row: VisionRow | null;
  detail: string;
  version: string;
}) {
  return (
    <div
      className="flex items-center gap-3 border border-line bg-background/40 p-3"
      data-slot="vision-leader"
    >
      {row && (
        <FallbackImage
          src={championIconUrl(row.champion, version)}
          alt=""
          className="size-10 border border-line"
        />
      )}
      <div className="flex flex-col">
        <span className="text-3xs font-black uppercase tracking-[0.15em] text-muted-foreground">
          {label}
        </span>
        {row && <span className="text-sm font-bold">{row.champion}</span>}
        {row && <span className="text-xs text-muted-foreground">{detail}</span>}
      </div>
    </div>
  );
}

export function VisionPanel({
  rows,
  selection,
  version,
}: {
  rows: VisionRow[];
  selection: readonly string[];
  version: string;
}) {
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
          <h3 className="text-sm font-black uppercase">
            {t("modals.matchTimeline.charts.visionEfficiencyTitle")}
          </h3>
          <span className="text-xs text-muted-foreground">
            {t("modals.matchTimeline.charts.visionEfficiencySubtitle")}
          </span>
        </div>
        <div className="ml-auto flex gap-2 text-3xs">
          <span className="border border-primary/50 px-2 py-0.5 text-primary">
            {t("modals.matchTimeline.charts.totalScore")}
          </span>
          <span className="border border-warning-500/50 px-2 py-0.5 text-warning-400">
            {t("modals.matchTimeline.charts.goldInvested")}
          </span>
        </div>
      </div>
      <Sized height={450}>
        {(width) => (
          <ComposedChart
            width={width}
            height={450}
            data={rows}
            margin={{ top: 8, right: 16, left: 0, bottom: 40 }}
          >
            <CartesianGrid strokeDasharray="3 3" vertical={false} stroke="#3f3f46" />
            <XAxis
              dataKey="champion"
              interval={0}
              tick={<ChampionTick version={version} />}
              height={60}
              stroke="#71717a"
            />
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
                    <span className="text-muted-foreground">
                      {t("modals.matchTimeline.charts.visionAnalysis")}
                    </span>
                    <span>
                      {t("modals.matchTimeline.charts.wardsPlaced")}:{" "}
                      {fixedOrDash(row.placedScore, 1)}
                    </span>
                    <span>
                      {t("modals.matchTimeline.charts.wardsDestroyed")}:{" "}
                      {fixedOrDash(row.killedScore, 1)}
                    </span>
                    <span>
                      {t("modals.matchTimeline.charts.objectiveControl")}:{" "}
                      {fixedOrDash(row.objectivesScore, 1)}
                    </span>
                    <span>
                      {t("modals.matchTimeline.charts.pinksBought")}: {row.controlWardsBought} (
                      {row.investment}g)
                    </span>
                  </TooltipBox>
                );
              }}
            />
            {bars.map((bar, i) => (
              <Bar
                key={bar.key}
                yAxisId="left"
                dataKey={bar.key}
                stackId="v"
                fill={bar.colour}
                radius={i === bars.length - 1 ? [4, 4, 0, 0] : 0}
                isAnimationActive={false}
              >
                {rows.map((row) => (
                  <Cell key={row.key} fillOpacity={barOpacity("vision", row.puuid, selection)} />
                ))}
              </Bar>
            ))}
            <Line
              yAxisId="right"
              type="stepAfter"
              dataKey="investment"
              stroke="#f59e0b"
              strokeWidth={3}
              dot={{ r: 4 }}
              isAnimationActive={false}
            />
          </ComposedChart>
        )}
      </Sized>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-3">
        <LeaderTile
          label={t("modals.matchTimeline.charts.visionLeader")}
          row={leaders.visionLeader}
          detail={t("modals.matchTimeline.charts.impactPts", {
            value: roundedOrDash(leaders.visionLeader?.totalVisionScore ?? 0),
          })}
          version={version}
        />
        <LeaderTile
          label={t("modals.matchTimeline.charts.topInvestor")}
          row={leaders.topInvestor}
          detail={t("modals.matchTimeline.charts.investmentGold", {
            value: leaders.topInvestor?.investment ?? 0,
          })}
          version={version}
        />
        <LeaderTile
          label={t("modals.matchTimeline.charts.mostEfficient")}
          row={leaders.mostEfficient}
          detail={t("modals.matchTimeline.charts.ptsPerPink", {
            value: fixedOrDash(leaders.mostEfficient?.efficiency ?? 0, 1),
          })}
          version={version}
        />
      </div>
    </section>
  );
}
