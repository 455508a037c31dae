import { format } from "date-fns";
import { enUS, es } from "date-fns/locale";
import { Fragment, useMemo } from "react";
import { useTranslation } from "react-i18next";
import type { MatchSummary } from "../../../core/records/matches";
import { mergeClasses } from "../../../components/mergeClasses";
import { calendarDays, dayTone, type DayTone } from "./indices";
import { fixedOrDash } from "../../../components/figures";

const TONE_CLASSES: Readonly<Record<DayTone, string>> = {
  none: "bg-ash-800/60",
  strongLoss: "bg-error-600",
  lightLoss: "bg-error-400/60",
  even: "bg-ash-500",
  lightWin: "bg-success-400/60",
  strongWin: "bg-success-500",
};

const LEGEND: DayTone[] = ["strongLoss", "lightLoss", "none", "lightWin", "strongWin"];

export function ActivityCalendar({
  games,
  year = 0,
  split = 0,
}: {
  games: MatchSummary[];
  year?: number;
  split?: number;
}) {
  const { t, i18n } = useTranslation();
  const locale = i18n.language === "es" ? es : enUS;
  const days = useMemo(() => calendarDays(games, year, split), [games, year, split]);
  return (
    <div data-section="calendar">
      <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
        <h2 className="font-display text-lg font-bold uppercase tracking-wide">
          {t("dashboard.activityCalendar.title")}
        </h2>
        <div className="flex items-center gap-1 text-xs text-muted-foreground">
          <span>{t("dashboard.activityCalendar.losses")}</span>
          {LEGEND.map((tone) => (
            <span key={tone} className={mergeClasses("size-3", TONE_CLASSES[tone])} />
          ))}
          <span>{t("dashboard.activityCalendar.wins")}</span>
        </div>
      </div>
      <div className="flex flex-wrap gap-1">
        {days.map((day) => {
          const ratio = day.total > 0 ? day.wins / day.total : 0;
          return (
            <Fragment key={day.key}>
              {day.monthHeading && (
                <div className="w-full pt-1 text-3xs font-bold uppercase tracking-wider text-muted-foreground">
                  {format(day.date, "MMM yyyy", { locale })}
                </div>
              )}
              <div className="group relative">
                <div
                  data-day={day.key}
                  className={mergeClasses("size-3.5", TONE_CLASSES[dayTone(day.total, day.wins)])}
                />
                <div className="pointer-events-none absolute bottom-full left-1/2 z-20 mb-1 hidden w-max -translate-x-1/2 border border-line bg-panel px-2 py-1 text-2xs shadow-lg group-hover:block">
                  <div className="font-bold">{format(day.date, "PPPP", { locale })}</div>
                  <div>
                    {t("dashboard.activityCalendar.games")}: {day.total}
                  </div>
                  {day.total > 0 && (
                    <>
                      <div>
                        {t("dashboard.activityCalendar.wins")}: {day.wins}
                      </div>
                      <div className={ratio >= 0.5 ? "text-success-400" : "text-error-400"}>
                        {t("dashboard.activityCalendar.winRate")}:{" "}
                        {fixedOrDash(ratio * 100, 1, "%")}
                      </div>
                    </>
                  )}
                </div>
              </div>
            </Fragment>
          );
        })}
      </div>
    </div>
  );
}
