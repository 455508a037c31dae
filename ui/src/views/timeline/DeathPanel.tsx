// The deaths panel: how often and for how long each player lay dead.
import { Skull } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Bar, BarChart, CartesianGrid, Cell, Tooltip, XAxis, YAxis } from "recharts";
import { FallbackImage } from "../../static-data/FallbackImage";
import { championIconUrl } from "../../static-data/urls";
import { barOpacity, deathRows, tooltipShown } from "./chartData";
import type { ChartsTabProps } from "./tabProps";
import { Sized } from "./Sized";
import { AXIS, PANEL, type TooltipProps, TooltipBox, ChampionHead } from "./chartPieces";

export function DeathPanel({
  timelineRows,
  players,
  selection,
  version,
}: {
  timelineRows: ReturnType<typeof deathRows>;
  players: ChartsTabProps["players"];
  selection: readonly string[];
  version: string;
}) {
  const { t } = useTranslation();
  const puuidOf = new Map<string, string>();
  for (const p of players) if (!puuidOf.has(p.championName)) puuidOf.set(p.championName, p.puuid);
  return (
    <section className={PANEL} data-slot="death-panel">
      <div className="flex items-center gap-3">
        <div className="flex size-10 items-center justify-center border border-ash-500/50 bg-ash-500/15 text-ash-300">
          <Skull className="size-5" />
        </div>
        <h3 className="text-sm font-black uppercase">
          {t("modals.matchTimeline.charts.deathTimeAccumulated")}
        </h3>
      </div>
      <div className="grid grid-cols-2 gap-2 md:grid-cols-5 2xl:grid-cols-10">
        {timelineRows.map((row, i) => (
          <div
            key={`${row.champion}#${i}`}
            className="flex items-center gap-2 border border-line bg-background/40 p-2"
            data-slot="death-tile"
          >
            <FallbackImage src={championIconUrl(row.champion, version)} alt="" className="size-8" />
            <div className="flex min-w-0 flex-col">
              <span className="font-mono text-sm font-bold">{row.duration}s</span>
              <span className="truncate text-3xs text-muted-foreground">{row.champion}</span>
            </div>
          </div>
        ))}
      </div>
      <Sized height={250}>
        {(width) => (
          <BarChart
            width={width}
            height={250}
            data={timelineRows}
            margin={{ top: 8, right: 16, left: 0, bottom: 0 }}
          >
            <CartesianGrid strokeDasharray="3 3" vertical={false} stroke="#3f3f46" />
            <XAxis dataKey="champion" {...AXIS} interval={0} />
            <YAxis {...AXIS} unit="s" />
            <Tooltip
              cursor={{ fill: "rgb(255 255 255 / 0.04)" }}
              content={({
                active,
                payload,
              }: TooltipProps<{ champion: string; duration: number }>) => {
                const row = payload?.[0]?.payload;
                if (!active || !row || !tooltipShown(puuidOf.get(row.champion) ?? "", selection))
                  return null;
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
                <Cell
                  key={`${row.champion}#${i}`}
                  fill={row.colour}
                  fillOpacity={barOpacity("death", puuidOf.get(row.champion) ?? "", selection)}
                />
              ))}
            </Bar>
          </BarChart>
        )}
      </Sized>
    </section>
  );
}
