import type { ReactNode } from "react";
import { CircleHelp, Crosshair, Eye, Shield, Star, Swords, Wheat } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { mergeClasses } from "../../components/mergeClasses";
import { tierBorderClass } from "../../components/tierStyles";
import { FallbackImage } from "../../static-data/FallbackImage";
import { remoteEmblemUrl } from "../../static-data/urls";
import { fixedOrDash } from "../../components/matchFormats";
import type { RankHeader, SeasonStats, SoloRecord } from "./historyRules";

const CARD = "relative flex min-h-32 flex-col gap-2 border border-line bg-panel p-4";
const CAPTION = "text-3xs font-black uppercase tracking-[0.15em] text-muted-foreground";

function StatLine({
  icon,
  label,
  sub,
  value,
}: {
  icon: ReactNode;
  label: string;
  sub: string;
  value: string;
}) {
  return (
    <div className="flex items-center gap-2 text-xs">
      <span className="text-muted-foreground">{icon}</span>
      <div className="flex min-w-0 flex-1 flex-col leading-tight">
        <span className="font-bold">{label}</span>
        <span className="truncate text-3xs text-muted-foreground">{sub}</span>
      </div>
      <span className="font-mono font-bold" data-slot="stat-value">
        {value}
      </span>
    </div>
  );
}

interface HistoryHeaderProps {
  rank: RankHeader;
  solo: SoloRecord;
  stats: SeasonStats | null;
  onScoringHelp: () => void;
}

export function HistoryHeader({ rank, solo, stats, onScoringHelp }: HistoryHeaderProps) {
  const { t } = useTranslation();
  const unranked = rank.tier.toUpperCase() === "UNRANKED";
  const emblem = unranked ? "" : remoteEmblemUrl(rank.tier);
  return (
    <div
      className="grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-4"
      data-slot="history-header"
    >
      <div className={mergeClasses(CARD, "items-center text-center", tierBorderClass(rank.tier))}>
        {emblem ? (
          <FallbackImage src={emblem} alt="" className="size-16 object-contain" />
        ) : (
          <Shield className="size-12 text-muted-foreground" aria-hidden />
        )}
        <span className={CAPTION}>{t("history.header.currentRank")}</span>
        <span className="text-lg font-black uppercase">{`${rank.tier} ${rank.rank}`.trim()}</span>
        <span className="text-xs text-muted-foreground">{rank.lp} LP</span>
      </div>
      <div className={CARD} data-slot="solo-card">
        <span className={CAPTION}>{t("history.header.statsSoloQ")}</span>
        <span className="text-2xl font-black">
          {solo.games}{" "}
          <span className="text-sm font-normal text-muted-foreground">
            {t("history.header.games")}
          </span>
        </span>
        {solo.ranked ? (
          <>
            <span className="text-sm" data-slot="solo-record">
              {solo.wins}
              {t("history.header.wins")} / {solo.losses}
              {t("history.header.losses")}
            </span>
            <span
              className={mergeClasses(
                "text-xl font-black",
                solo.winRate >= 50 ? "text-brand-accent" : "text-error-400",
              )}
              data-slot="win-rate"
            >
              {fixedOrDash(solo.winRate, 1)}%
            </span>
          </>
        ) : (
          <>
            <span className="text-sm text-muted-foreground" data-slot="no-solo-league">
              {t("history.states.noSoloLeague")}
            </span>
            <span className="text-xl font-black text-muted-foreground" data-slot="win-rate">
              —
            </span>
          </>
        )}
        <span className={CAPTION}>{t("history.header.winRate")}</span>
      </div>
      <div className={CARD} data-slot="combat-card">
        <div className="flex items-center justify-between gap-2">
          <span className={CAPTION}>{t("history.header.combatDominance")}</span>
          {stats && (
            <span
              data-slot="streak"
              className={mergeClasses(
                "shrink-0 border px-1.5 py-0.5 text-3xs font-black whitespace-nowrap uppercase",
                stats.streak > 0
                  ? "border-brand-accent/50 text-brand-accent"
                  : "border-error-500/50 text-error-400",
              )}
            >
              {Math.abs(stats.streak)}{" "}
              {t(stats.streak > 0 ? "history.header.winStreak" : "history.header.lossStreak")}
            </span>
          )}
        </div>
        <StatLine
          icon={<Swords className="size-4" />}
          label={t("history.header.avgDamage")}
          sub={t("history.header.perGame")}
          value={`${fixedOrDash((stats?.avgDamage ?? 0) / 1000, 1)}k`}
        />
        <StatLine
          icon={<Crosshair className="size-4" />}
          label={t("history.header.kda")}
          sub={stats ? `${stats.kdaRatio} : 1` : t("history.header.noData")}
          value={stats ? stats.avgKda : t("history.header.noData")}
        />
        <StatLine
          icon={<Wheat className="size-4" />}
          label={t("history.header.farming")}
          sub={t("history.header.average")}
          value={stats ? fixedOrDash(stats.avgCsPerMin, 1) : "0.0"}
        />
        <StatLine
          icon={<Star className="size-4" />}
          label={t("history.header.score")}
          sub={t("history.header.performance")}
          value={fixedOrDash(stats?.avgScore ?? 0, 0)}
        />
        <StatLine
          icon={<Eye className="size-4" />}
          label={t("history.header.vision")}
          sub={t("history.header.avgVisionScore")}
          value={fixedOrDash(stats?.avgVision ?? 0, 1)}
        />
      </div>
      <div className={CARD}>
        <Button
          variant="ghost"
          size="icon-sm"
          className="absolute top-2 right-2"
          aria-label={t("history.scoringHelp.title")}
          onClick={onScoringHelp}
          data-slot="scoring-help"
        >
          <CircleHelp />
        </Button>
        <span className={CAPTION}>{t("history.header.scoring.title")}</span>
        <span className="text-xl font-black">{t("history.header.scoring.system")}</span>
        <span className="text-xs text-brand-accent">{t("history.header.scoring.basedOnRole")}</span>
        <p className="text-xs text-muted-foreground">{t("history.header.scoring.description")}</p>
      </div>
    </div>
  );
}
