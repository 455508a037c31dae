// A line chart of one figure per player over the game, with its legend.
import { CartesianGrid, Line, LineChart, Tooltip, XAxis, YAxis } from "recharts";
import { FallbackImage } from "../../static-data/FallbackImage";
import { championIconUrl } from "../../static-data/urls";
import { lineEmphasis, type Series, type SeriesRow } from "./chartData";
import { Sized } from "./Sized";
import {
  AXIS,
  grouped,
  thousandsTick,
  type TooltipProps,
  TooltipBox,
  SeriesLegend,
} from "./chartPieces";

export function SeriesChart({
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
  const selectedChampions = new Set(
    series.filter((s) => selection.includes(s.puuid)).map((s) => s.champion),
  );
  const colourOf = new Map(series.map((s) => [s.champion, s.colour]));
  const format = prefix === "gold_" ? grouped : (value: number) => String(value);
  return (
    <div className="flex w-full min-w-0 flex-col" style={{ height }}>
      <Sized>
        {(width, plotHeight) => (
          <LineChart
            width={width}
            height={plotHeight}
            data={rows}
            margin={{ top: 8, right: 16, left: 0, bottom: 0 }}
          >
            <CartesianGrid strokeDasharray="3 3" vertical={false} stroke="#3f3f46" />
            <XAxis dataKey="time" {...AXIS} />
            <YAxis {...AXIS} tickFormatter={thousandsTick} />
            <Tooltip
              content={({ active, payload, label }: TooltipProps<SeriesRow>) => {
                const shown = (payload ?? []).filter((entry) =>
                  selectedChampions.has(String(entry.name)),
                );
                if (!active || shown.length === 0) return null;
                return (
                  <TooltipBox>
                    <span className="font-mono text-muted-foreground">{label}</span>
                    {shown.map((entry) => (
                      <div key={String(entry.name)} className="flex items-center gap-2">
                        <FallbackImage
                          src={championIconUrl(String(entry.name), version)}
                          alt=""
                          className="size-4"
                        />
                        <span
                          className="size-2 rounded-full"
                          style={{ backgroundColor: colourOf.get(String(entry.name)) }}
                        />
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
