import { Filter } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Cell, Pie, PieChart, ResponsiveContainer, Tooltip } from "recharts";
import { mergeClasses } from "../../components/mergeClasses";
import { ringColour, specializationTone, type RoleEntry } from "./matchups";
import { fixedOrDash } from "../../components/figures";

const TONE_TEXT = {
  good: "text-success-400",
  even: "text-primary",
  bad: "text-error-400",
} as const;
const TONE_BAR = { good: "bg-success-400", even: "bg-primary", bad: "bg-error-400" } as const;

function RingTooltip({
  active,
  payload,
}: {
  active?: boolean;
  payload?: { payload?: RoleEntry }[];
}) {
  const { t } = useTranslation();
  const entry = payload?.[0]?.payload;
  if (!active || !entry) return null;
  return (
    <div className="border border-line bg-panel/95 px-3 py-2 text-xs shadow-lg">
      <div className="font-bold">{entry.name}</div>
      <div>
        {t("analytics.specialization.winRate")}: {fixedOrDash(entry.winRate, 2, "%")}
      </div>
      <div>
        {t("analytics.specialization.matches")}: {entry.total}
      </div>
    </div>
  );
}

export function SpecializationPanel({ entries }: { entries: RoleEntry[] }) {
  const { t } = useTranslation();
  return (
    <section data-section="specialization" className="border border-line bg-panel/60 p-5">
      <h2 className="font-display text-lg font-bold uppercase tracking-wide">
        {t("analytics.specialization.title")}
      </h2>
      <p className="mb-4 text-xs text-muted-foreground">{t("analytics.specialization.subtitle")}</p>
      {entries.length === 0 ? (
        <div className="flex flex-col items-center gap-2 py-8 text-muted-foreground">
          <Filter aria-hidden className="size-6" />
          <span>{t("analytics.specialization.noData")}</span>
        </div>
      ) : (
        <div className="flex items-center gap-4">
          <ul className="flex-1 space-y-3">
            {entries.map((entry, index) => {
              const tone = specializationTone(entry.winRate);
              return (
                <li key={index} data-role-entry={entry.name}>
                  <div className="flex items-baseline justify-between text-sm">
                    <span className="font-bold">{entry.name}</span>
                    <span className="text-xs text-muted-foreground">
                      {entry.total} {t("analytics.specialization.matches", { count: entry.total })}
                    </span>
                    <span className={mergeClasses("font-mono text-xs", TONE_TEXT[tone])}>
                      {fixedOrDash(entry.winRate, 2, "%")} WR
                    </span>
                  </div>
                  <div className="mt-1 h-1.5 bg-white/5">
                    <div
                      className={mergeClasses("h-full", TONE_BAR[tone])}
                      style={{ width: `${Math.max(0, Math.min(100, entry.winRate))}%` }}
                    />
                  </div>
                </li>
              );
            })}
          </ul>
          <div className="size-44 shrink-0" data-chart="specialization">
            <ResponsiveContainer width="100%" height="100%">
              <PieChart>
                <Pie
                  data={entries}
                  dataKey="total"
                  nameKey="name"
                  innerRadius={50}
                  outerRadius={80}
                  paddingAngle={5}
                  stroke="none"
                >
                  {entries.map((_, index) => (
                    <Cell key={index} fill={ringColour(index)} />
                  ))}
                </Pie>
                <Tooltip content={<RingTooltip />} />
              </PieChart>
            </ResponsiveContainer>
          </div>
        </div>
      )}
    </section>
  );
}
