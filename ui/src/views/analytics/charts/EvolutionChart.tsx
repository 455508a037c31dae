import { TrendingUp, ZoomOut } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import {
  Area,
  AreaChart,
  Brush,
  CartesianGrid,
  ReferenceLine,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
} from "recharts";
import { mergeClasses } from "../../../components/mergeClasses";
import {
  dayMarkers,
  GRANULARITIES,
  isZoomed,
  labelledDayMarkers,
  type EvolutionPoint,
  type Granularity,
} from "./indices";

interface EvolutionChartProps {
  data: EvolutionPoint[];
  granularity: Granularity;
  onGranularityChange: (granularity: Granularity) => void;
  tierBorder: string;
}

const GOLD = "#C89B3C";
const BLUE = "#3b82f6";

interface TooltipEntry {
  name?: string;
  value?: number;
  color?: string;
  payload?: EvolutionPoint;
}

function EvolutionTooltip({
  active,
  payload,
  label,
  granularity,
}: {
  active?: boolean;
  payload?: TooltipEntry[];
  label?: string | number;
  granularity: Granularity;
}) {
  const { t } = useTranslation();
  if (!active || !payload?.length) return null;
  const point = payload[0]?.payload;
  return (
    <div className="border border-line bg-panel/95 px-3 py-2 text-xs shadow-lg">
      <div className="mb-1 font-bold">
        {t(`analytics.evolution.${granularity}`)}: {String(label ?? "")}
        {granularity === "match" && point ? ` (${point.date})` : ""}
      </div>
      {payload.map((entry, index) => (
        <div key={index} className="flex items-center gap-2">
          <span className="size-2" style={{ background: entry.color }} />
          <span>{entry.name}:</span>
          <span className="font-mono">
            {Number.isFinite(entry.value) ? Number(entry.value).toFixed(2) : "0.00"}
          </span>
        </div>
      ))}
    </div>
  );
}

export function EvolutionChart({
  data,
  granularity,
  onGranularityChange,
  tierBorder,
}: EvolutionChartProps) {
  const { t } = useTranslation();
  const [range, setRange] = useState<{ start: number; end: number } | null>(null);
  const [brushKey, setBrushKey] = useState(0);
  // A new series or granularity starts unzoomed.
  useEffect(() => {
    setRange(null);
    setBrushKey((key) => key + 1);
  }, [data, granularity]);
  const zoomed = isZoomed(range, data.length);
  const byMatch = granularity === "match";
  const duration = (full: number) => (zoomed ? 600 : full);
  const markers = byMatch ? dayMarkers(data) : [];
  const labelled = labelledDayMarkers(markers, range ? range.end - range.start + 1 : data.length);
  const resetZoom = () => {
    setRange(null);
    setBrushKey((key) => key + 1);
  };

  return (
    <section
      data-section="evolution"
      className={mergeClasses("border border-line bg-panel/60 p-5", tierBorder)}
    >
      <div className="mb-4 flex flex-wrap items-center justify-between gap-3">
        <div className="flex items-center gap-3">
          <TrendingUp aria-hidden className="size-5 text-brand-accent" />
          <div>
            <h2 className="font-display text-lg font-bold uppercase tracking-wide">
              {t("analytics.evolution.curve")}
            </h2>
            <p className="text-xs text-muted-foreground">{t("analytics.evolution.subtitle")}</p>
          </div>
        </div>
        <div className="flex items-center gap-3">
          <div className="flex border border-line" role="group">
            {GRANULARITIES.map((option) => (
              <button
                key={option}
                type="button"
                data-granularity={option}
                aria-pressed={option === granularity}
                onClick={() => onGranularityChange(option)}
                className={mergeClasses(
                  "px-3 py-1 text-xs font-bold uppercase",
                  option === granularity
                    ? "bg-brand-accent/20 text-brand-accent"
                    : "text-muted-foreground hover:text-foreground",
                )}
              >
                {t(`analytics.evolution.${option}`)}
              </button>
            ))}
          </div>
          <div className="hidden items-center gap-3 text-xs lg:flex">
            <span className="flex items-center gap-1">
              <span className="size-2 rounded-full" style={{ background: GOLD }} />
              {t("analytics.evolution.csPerMin")}
            </span>
            <span className="flex items-center gap-1">
              <span className="size-2 rounded-full" style={{ background: BLUE }} />
              {t("analytics.evolution.impact")}
            </span>
          </div>
        </div>
      </div>
      {byMatch && (
        <div className="mb-2 flex items-center justify-between text-xs text-muted-foreground">
          <span>{t("analytics.evolution.zoomHint")}</span>
          {zoomed && (
            <button
              type="button"
              onClick={resetZoom}
              className="flex items-center gap-1 text-brand-accent"
            >
              <ZoomOut aria-hidden className="size-3.5" />
              {t("analytics.evolution.resetZoom")}
            </button>
          )}
        </div>
      )}
      <div className="h-[400px]" data-chart="evolution">
        <ResponsiveContainer width="100%" height="100%">
          {/* Side margins of half a long date label: the first and last ticks are centred on the edges. */}
          <AreaChart data={data} margin={{ top: 10, right: 40, left: 40, bottom: 0 }}>
            <defs>
              <linearGradient id="evolution-cs" x1="0" y1="0" x2="0" y2="1">
                <stop offset="5%" stopColor={GOLD} stopOpacity={0.4} />
                <stop offset="95%" stopColor={GOLD} stopOpacity={0} />
              </linearGradient>
              <linearGradient id="evolution-impact" x1="0" y1="0" x2="0" y2="1">
                <stop offset="5%" stopColor={BLUE} stopOpacity={0.4} />
                <stop offset="95%" stopColor={BLUE} stopOpacity={0} />
              </linearGradient>
            </defs>
            <CartesianGrid vertical={false} strokeDasharray="3 3" stroke="#ffffff03" />
            {byMatch ? (
              <XAxis
                dataKey="matchNumber"
                type="number"
                allowDecimals={false}
                domain={["dataMin", "dataMax"]}
                tick={{ fill: "#52525b", fontSize: 10, fontWeight: 800 }}
                tickMargin={15}
              />
            ) : (
              <XAxis
                dataKey="date"
                type="category"
                tick={{ fill: "#52525b", fontSize: 10, fontWeight: 800 }}
                tickMargin={15}
              />
            )}
            <YAxis hide domain={["auto", "auto"]} />
            <Tooltip content={<EvolutionTooltip granularity={granularity} />} />
            {byMatch &&
              markers.map((point) => (
                <ReferenceLine
                  key={point.matchNumber}
                  x={point.matchNumber}
                  stroke="#ffffff20"
                  strokeDasharray="4 4"
                  label={
                    point.matchNumber !== undefined && labelled.has(point.matchNumber)
                      ? {
                          value: point.date,
                          position: "insideTopLeft",
                          fill: "#71717a",
                          fontSize: 9,
                          fontWeight: 800,
                        }
                      : undefined
                  }
                />
              ))}
            <Area
              type="monotone"
              dataKey="csPerMin"
              name={t("analytics.evolution.csPerMin")}
              stroke={GOLD}
              strokeWidth={4}
              fill="url(#evolution-cs)"
              animationDuration={duration(2000)}
            />
            <Area
              type="monotone"
              dataKey="impactIndex"
              name={t("analytics.evolution.impactIndex")}
              stroke={BLUE}
              strokeWidth={4}
              fill="url(#evolution-impact)"
              animationDuration={duration(2500)}
            />
            {byMatch && data.length > 1 && (
              <Brush
                key={brushKey}
                dataKey="matchNumber"
                height={26}
                stroke={GOLD}
                fill="#09090b"
                travellerWidth={10}
                onChange={(next) => {
                  if (typeof next?.startIndex === "number" && typeof next?.endIndex === "number")
                    setRange({ start: next.startIndex, end: next.endIndex });
                }}
              />
            )}
          </AreaChart>
        </ResponsiveContainer>
      </div>
    </section>
  );
}
