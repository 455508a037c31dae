import { Award, Flame, Medal, Trophy } from "lucide-react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../components/mergeClasses";
import { IconTile } from "../../components/performance/IconTile";
import type { TopChampionStats } from "../../core/records/season";
import { findChampionByKey } from "../../static-data/documents";
import { useChampionsData } from "../../queries/staticData";
import type { ChampionsDocument } from "../../static-data/types";
import { championIconUrl, championSplashUrl } from "../../static-data/urls";
import { appStore } from "../../stores/appStore";
import { uiStore } from "../../stores/uiStore";
import { hasStreak, isUnbeatable, kdaText, winRateTone } from "../../components/format";
import { clampPercent, finite, fixed } from "../../core/records/read";
import { Pulse } from "../../components/motion/Pulse";

const FALLBACK_ID = "Aatrox";

function championOf(documents: ChampionsDocument | undefined, entry: TopChampionStats) {
  const champion = findChampionByKey(documents, finite(entry.champion_id));
  return { id: champion?.id ?? FALLBACK_ID, name: champion?.name ?? "" };
}

const RANK_STYLES = {
  1: {
    frame: "border-gold-400/60 shadow-[0_0_30px_rgb(250_204_21/0.15)]",
    badge: "bg-gold-400 text-black",
    icon: Trophy,
    name: "text-2xl",
  },
  2: {
    frame: "border-steel-300/50",
    badge: "bg-steel-300 text-black",
    icon: Medal,
    name: "text-xl",
  },
  3: {
    frame: "border-warning-600/50",
    badge: "bg-warning-600 text-black",
    icon: Award,
    name: "text-xl",
  },
} as const;

const TILE_TONE = {
  high: "text-success-400",
  mid: "text-info-400",
  low: "text-muted-foreground",
} as const;
const BAR_TONE = { high: "bg-success-400", mid: "bg-info-400", low: "bg-ash-500" } as const;

function ChampionCard({
  champion,
  rank,
  championsData,
  version,
  onClick,
}: {
  champion: TopChampionStats;
  rank: number;
  championsData: ChampionsDocument | undefined;
  version: string;
  onClick: () => void;
}) {
  const { t } = useTranslation();
  const { id, name } = championOf(championsData, champion);
  const style = rank === 1 || rank === 2 || rank === 3 ? RANK_STYLES[rank] : null;
  const Icon = style?.icon;
  const winRate = clampPercent(champion.win_rate);
  return (
    <button
      type="button"
      data-testid="champion-card"
      onClick={onClick}
      className={mergeClasses(
        "relative flex w-full flex-col overflow-hidden border bg-panel p-4 text-left transition-colors hover:border-primary",
        style?.frame ?? "border-ash-700",
      )}
    >
      <img
        src={championSplashUrl(id, 0)}
        alt=""
        className="pointer-events-none absolute inset-y-0 right-0 h-full w-2/3 object-cover opacity-15"
      />
      <div className="relative flex items-center gap-3">
        <div className="relative">
          <img src={championIconUrl(id, version)} alt="" className="size-14 border border-line" />
          <span
            className={mergeClasses(
              "absolute -bottom-2 -right-2 flex size-6 items-center justify-center text-xs font-bold",
              style?.badge ?? "bg-ash-600 text-white",
            )}
          >
            {Icon ? <Icon aria-hidden className="size-3.5" /> : rank}
          </span>
        </div>
        <div className="min-w-0">
          <div
            data-testid="champion-name"
            className={mergeClasses("truncate font-display font-bold", style?.name ?? "text-lg")}
          >
            {name}
          </div>
          {isUnbeatable(champion.win_rate) ? (
            <span className="bg-primary/15 px-1.5 text-3xs font-bold uppercase text-primary">
              {t("commandCenter.topChampions.unbeatable")}
            </span>
          ) : null}
        </div>
      </div>
      <div className="relative mt-4 flex items-end justify-between gap-3">
        <div className="space-y-1 text-xs text-muted-foreground">
          <div>
            <span className="font-mono text-foreground">{finite(champion.games_played)}</span>{" "}
            {finite(champion.games_played) === 1 ? "Partida" : "Partidas"} ({finite(champion.wins)}
            W)
          </div>
          <div>
            <span className="font-mono text-foreground">{kdaText(champion.kda, 2)}</span> KDA
          </div>
          <div className="font-mono">
            {fixed(champion.kills, 1)} / {fixed(champion.deaths, 1)} / {fixed(champion.assists, 1)}
          </div>
          <div>
            <span className="font-mono text-foreground">{fixed(champion.cs, 1)}</span> CS/M
          </div>
          {hasStreak(champion.win_streak) ? (
            <span className="inline-flex items-center gap-1 bg-ember-500/15 px-1.5 text-ember-400">
              <Flame aria-hidden className="size-3" />
              {t("commandCenter.topChampions.streak")} {finite(champion.win_streak)}W
            </span>
          ) : null}
        </div>
        <div className="text-right">
          <div className="font-display text-3xl font-black">{Math.round(winRate)}%</div>
          <div className="text-3xs uppercase tracking-wider text-muted-foreground">
            {t("commandCenter.topChampions.winRate")}
          </div>
        </div>
      </div>
      <div className="relative mt-3 h-1 w-full bg-ash-800">
        <div
          className={mergeClasses("h-full", BAR_TONE[winRateTone(champion.win_rate)])}
          style={{ width: `${winRate}%` }}
        />
      </div>
    </button>
  );
}

function ChampionTile({
  champion,
  championsData,
  version,
  onClick,
}: {
  champion: TopChampionStats;
  championsData: ChampionsDocument | undefined;
  version: string;
  onClick: () => void;
}) {
  const { t } = useTranslation();
  const { id, name } = championOf(championsData, champion);
  return (
    <button
      type="button"
      data-testid="champion-tile"
      onClick={onClick}
      className="relative flex items-center gap-3 overflow-hidden border border-line bg-panel p-3 text-left hover:border-primary"
    >
      <img
        src={championSplashUrl(id, 0)}
        alt=""
        className="pointer-events-none absolute inset-0 size-full object-cover opacity-10"
      />
      <img
        src={championIconUrl(id, version)}
        alt=""
        className="relative size-10 border border-line"
      />
      <div className="relative min-w-0 flex-1 text-xs">
        <div className="truncate font-semibold">{name}</div>
        <div className="text-muted-foreground">
          {finite(champion.games_played)}P ({finite(champion.wins)}W) · {kdaText(champion.kda, 1)}{" "}
          KDA · {fixed(champion.cs, 1)} CS
        </div>
        {hasStreak(champion.win_streak) ? (
          <span className="text-ember-400">
            {finite(champion.win_streak)} {t("commandCenter.topChampions.winStreak")}
          </span>
        ) : null}
      </div>
      <span
        className={mergeClasses(
          "relative font-mono text-sm font-bold",
          TILE_TONE[winRateTone(champion.win_rate)],
        )}
      >
        {Math.round(clampPercent(champion.win_rate))}%
      </span>
    </button>
  );
}

export function TopChampions({
  champions,
  loading,
}: {
  champions: readonly TopChampionStats[];
  loading: boolean;
}) {
  const { t } = useTranslation();
  const { data: championsData } = useChampionsData();
  const version = appStore((state) => state.dataDragonVersion);
  const openDialog = uiStore((state) => state.openDialog);

  if (loading && champions.length === 0) {
    return (
      <section data-testid="top-champions-loading" className="space-y-4">
        <Pulse className="h-10 w-64" />
        <div className="grid gap-4 md:grid-cols-3">
          <Pulse className="h-56" />
          <Pulse className="h-56" />
          <Pulse className="h-56" />
        </div>
      </section>
    );
  }

  const open = (entry: TopChampionStats) => openDialog({ name: "championDetail", champion: entry });
  const others = champions.slice(3, 10);
  return (
    <section data-testid="top-champions" className="space-y-4">
      <div className="flex items-center gap-3">
        <IconTile tone="primary">
          <Trophy aria-hidden className="size-5" />
        </IconTile>
        <div>
          <h2 className="font-display text-xl font-bold uppercase tracking-wide">
            {t("commandCenter.topChampions.title")}
          </h2>
          <p className="text-sm text-muted-foreground">
            {t("commandCenter.topChampions.subtitle")}
          </p>
        </div>
      </div>
      <div className="grid gap-4 md:grid-cols-3">
        {champions.slice(0, 3).map((entry, index) => (
          <ChampionCard
            key={index}
            champion={entry}
            rank={index + 1}
            championsData={championsData}
            version={version}
            onClick={() => open(entry)}
          />
        ))}
      </div>
      {others.length > 0 ? (
        <div className="space-y-2">
          <h3 className="text-sm font-semibold uppercase tracking-wider text-muted-foreground">
            {t("commandCenter.topChampions.others")}
          </h3>
          <div className="grid gap-2 sm:grid-cols-2 lg:grid-cols-3">
            {others.map((entry, index) => (
              <ChampionTile
                key={index}
                champion={entry}
                championsData={championsData}
                version={version}
                onClick={() => open(entry)}
              />
            ))}
          </div>
        </div>
      ) : null}
    </section>
  );
}
