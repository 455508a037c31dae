import { useTranslation } from "react-i18next";
import { Bar, BarChart, Cell, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import type { HourBucket } from "./indices";
import { fixedOrDash } from "../../../components/figures";

function HourlyTooltip({
  active,
  payload,
}: {
  active?: boolean;
  payload?: { payload?: HourBucket }[];
}) {
  const { t } = useTranslation();
  const bucket = payload?.[0]?.payload;
  if (!active || !bucket) return null;
  return (
    <div className="border border-line bg-panel/95 px-3 py-2 text-xs shadow-lg">
      <div className="font-bold">{bucket.hour}:00 hrs</div>
      <div>{fixedOrDash(bucket.winRate, 1, "%")} WR</div>
      <div className="text-muted-foreground">
        {bucket.total} {t("analytics.hourly.games", { count: bucket.total })}
      </div>
    </div>
  );
}

export function HourlyChart({ buckets }: { buckets: HourBucket[] }) {
  return (
    <div className="h-40" data-chart="hourly">
      <ResponsiveContainer width="100%" height="100%">
        <BarChart data={buckets}>
          <XAxis
            dataKey="hour"
            axisLine={false}
            tickLine={false}
            tick={{ fill: "#71717a", fontSize: 8, fontWeight: 700 }}
          />
          <YAxis hide domain={[0, 100]} />
          <Tooltip cursor={{ fill: "#ffffff05" }} content={<HourlyTooltip />} />
          <Bar dataKey="winRate" radius={[2, 2, 0, 0]}>
            {buckets.map((bucket) => (
              <Cell
                key={bucket.hour}
                fill={bucket.winRate >= 50 ? "#C89B3C" : "#3f3f46"}
                fillOpacity={bucket.total > 0 ? 1 : 0.1}
              />
            ))}
          </Bar>
        </BarChart>
      </ResponsiveContainer>
    </div>
  );
}
