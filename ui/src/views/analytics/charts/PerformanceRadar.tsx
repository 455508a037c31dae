import { Filter, Shield } from "lucide-react";
import { useTranslation } from "react-i18next";
import {
  PolarAngleAxis,
  PolarGrid,
  PolarRadiusAxis,
  Radar,
  RadarChart,
  ResponsiveContainer,
  Tooltip,
} from "recharts";
import { mergeClasses } from "../../../components/mergeClasses";
import { roleIconUrl } from "../../../static-data/urls";
import { radarDifference, type RadarPoint } from "./indices";
import { fixedOrDash } from "../../../components/figures";
import type { TranslationKey } from "../../../i18n/keys";

const RADAR_ROLES = ["ALL", "TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"] as const;
const ROLE_TITLES: Record<(typeof RADAR_ROLES)[number], TranslationKey> = {
  ALL: "common.all",
  TOP: "common.roles.top",
  JUNGLE: "common.roles.jungle",
  MIDDLE: "common.roles.mid",
  BOTTOM: "common.roles.adc",
  UTILITY: "common.roles.support",
};

function RadarTooltip({
  active,
  payload,
}: {
  active?: boolean;
  payload?: { payload?: RadarPoint }[];
}) {
  const { t } = useTranslation();
  const point = payload?.[0]?.payload;
  if (!active || !point) return null;
  const difference = radarDifference(point.A, point.B);
  const ahead =
    (Number.isFinite(point.A) ? point.A : 0) >= (Number.isFinite(point.B) ? point.B : 0);
  return (
    <div className="border border-line bg-panel/95 px-3 py-2 text-xs shadow-lg">
      <div className="mb-1 font-bold">{point.subject}</div>
      <div className="flex gap-2">
        <span className="size-2 self-center" style={{ background: "#3b82f6" }} />
        {t("analytics.performance.benchmark")}: {fixedOrDash(point.B, 2)}
      </div>
      <div className="flex gap-2">
        <span className="size-2 self-center" style={{ background: "#C89B3C" }} />
        {t("analytics.performance.player")}: {fixedOrDash(point.A, 2)}
      </div>
      <div
        className={mergeClasses(
          "mt-1 border-t border-line pt-1 font-bold",
          ahead ? "text-success-400" : "text-loss-400",
        )}
      >
        {ahead ? "+" : ""}
        {fixedOrDash(difference, 1, "%")}
      </div>
    </div>
  );
}

export function PerformanceRadar({
  data,
  role,
  onRoleChange,
}: {
  data: RadarPoint[];
  role: string;
  onRoleChange: (role: string) => void;
}) {
  const { t } = useTranslation();
  return (
    <section data-section="radar" className="border border-line bg-panel/60 p-5">
      <div className="mb-3 flex items-center gap-3">
        <Shield aria-hidden className="size-5 text-brand-accent" />
        <div>
          <h2 className="font-display text-lg font-bold uppercase tracking-wide">
            {t("analytics.performance.title")}
          </h2>
          <p className="text-xs text-muted-foreground">{t("analytics.radar.subtitle")}</p>
        </div>
      </div>
      <div className="mb-3 flex gap-1">
        {RADAR_ROLES.map((option) => (
          <button
            key={option}
            type="button"
            title={t(ROLE_TITLES[option])}
            aria-label={t(ROLE_TITLES[option])}
            aria-pressed={option === role}
            data-radar-role={option}
            onClick={() => onRoleChange(option)}
            className={mergeClasses(
              "flex size-8 items-center justify-center border",
              option === role
                ? "border-brand-accent bg-brand-accent/20"
                : "border-line opacity-50 grayscale",
            )}
          >
            {option === "ALL" ? (
              <Filter aria-hidden className="size-4" />
            ) : (
              <img alt="" src={roleIconUrl(option)} className="size-5" />
            )}
          </button>
        ))}
      </div>
      <div className="h-[350px]" data-chart="radar">
        <ResponsiveContainer width="100%" height="100%">
          <RadarChart data={data} outerRadius="80%">
            <PolarGrid stroke="#ffffff10" />
            <PolarAngleAxis
              dataKey="subject"
              tick={{ fill: "#71717a", fontSize: 10, fontWeight: 700 }}
            />
            <PolarRadiusAxis angle={30} domain={[0, 100]} tick={false} axisLine={false} />
            <Radar
              name={t("analytics.performance.player")}
              dataKey="Anorm"
              stroke="#C89B3C"
              fill="#C89B3C"
              fillOpacity={0.5}
              animationDuration={2000}
            />
            <Radar
              name={t("analytics.performance.benchmark")}
              dataKey="Bnorm"
              stroke="#3b82f6"
              fill="#3b82f6"
              fillOpacity={0.1}
              animationDuration={2500}
            />
            <Tooltip content={<RadarTooltip />} />
          </RadarChart>
        </ResponsiveContainer>
      </div>
    </section>
  );
}
