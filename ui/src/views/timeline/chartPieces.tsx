// Pieces the charts tab's panels share: the panel frame, the axis style, tick and tooltip
// formatters, the champion heads and the legend.
import { useMemo, type ReactNode } from "react";
import { FallbackImage } from "../../static-data/FallbackImage";
import { championIconUrl } from "../../static-data/urls";
import { legendOrder, type Series } from "./chartData";
import { fixedOrDash, groupedOrDash, plainOrDash } from "../../components/figures";

export const thousandsTick = (value: number) =>
  Math.abs(value) >= 1000 ? fixedOrDash(value / 1000, 1, "k") : plainOrDash(value);
export const grouped = (value: number) => groupedOrDash(Math.round(value), "en-US");
export const PANEL = "flex flex-col gap-3 border border-line bg-panel p-4";
export const AXIS = { stroke: "#71717a", fontSize: 11 };

/** One bar of a bar chart: the row member it draws and its colour. */
export interface BarSpec {
  key: string;
  colour: string;
}

export interface TooltipProps<T> {
  active?: boolean;
  payload?: readonly { payload?: T; name?: string | number; value?: unknown; color?: string }[];
  label?: string | number;
}

export function TooltipBox({ children }: { children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1 border border-line bg-popover p-2 text-xs shadow-lg">
      {children}
    </div>
  );
}

export function ChampionHead({ champion, version }: { champion: string; version: string }) {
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
export function SeriesLegend({ series }: { series: readonly Series[] }) {
  const entries = useMemo(() => legendOrder(series), [series]);
  return (
    <ul className="m-0 list-none p-0 pr-4 text-center text-2xs" data-slot="series-legend">
      {entries.map((s) => (
        <li key={s.champion} className="mr-2.5 inline-block whitespace-nowrap">
          <svg
            width={14}
            height={14}
            viewBox="0 0 32 32"
            className="mr-1 inline-block align-middle"
            aria-hidden
          >
            <circle cx={16} cy={16} r={16} fill={s.colour} />
          </svg>
          <span style={{ color: s.colour }}>{s.champion}</span>
        </li>
      ))}
    </ul>
  );
}

export function ChampionTick({
  x,
  y,
  payload,
  version,
}: {
  x?: number;
  y?: number;
  payload?: { value: string };
  version: string;
}) {
  const name = payload?.value ?? "";
  return (
    <g transform={`translate(${x ?? 0},${y ?? 0})`}>
      <image
        href={championIconUrl(name, version)}
        x={-15}
        y={4}
        width={30}
        height={30}
        clipPath="inset(0 round 4px)"
      />
      <text x={0} y={48} textAnchor="middle" fill="#a1a1aa" fontSize={10}>
        {name}
      </text>
    </g>
  );
}
