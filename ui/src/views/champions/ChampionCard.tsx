import { memo } from "react";
import {
  Crosshair,
  Flame,
  Shield,
  Swords,
  Target,
  Zap,
  Activity,
  type LucideIcon,
} from "lucide-react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../components/mergeClasses";
import type { TopChampionStats } from "../../core/records/season";
import type { ChampionMasteryEntry } from "../../core/records/summoner";
import { championIconUrl, championSplashUrl } from "../../static-data/urls";
import { Pulse } from "../../components/motion/Pulse";
import { countersOf } from "./counterPicks";
import { cardBadge, cardFigures, difficultyLevel, type ChampionEntry } from "./rules";

const CLASS_ICONS = new Map<string, { icon: LucideIcon; colour: string }>([
  ["Assassin", { icon: Target, colour: "text-error-400" }],
  ["Fighter", { icon: Swords, colour: "text-ember-400" }],
  ["Mage", { icon: Zap, colour: "text-info-400" }],
  ["Marksman", { icon: Crosshair, colour: "text-success-400" }],
  ["Support", { icon: Activity, colour: "text-frost-300" }],
  ["Tank", { icon: Shield, colour: "text-muted-foreground" }],
]);

const DIFFICULTY_TONE = {
  low: "border-success-400/40 text-success-400",
  medium: "border-info-400/40 text-info-400",
  high: "border-error-400/40 text-error-400",
} as const;

export const ChampionCard = memo(function ChampionCard({
  entry,
  record,
  mastery,
  version,
  numberLocale,
  onOpen,
}: {
  entry: ChampionEntry;
  record: TopChampionStats | undefined;
  mastery: ChampionMasteryEntry | undefined;
  version: string;
  numberLocale: string;
  onOpen: (entry: ChampionEntry) => void;
}) {
  const { t, i18n } = useTranslation();
  const badge = cardBadge(record, mastery);
  const figures = cardFigures(record, mastery, numberLocale);
  const counters = countersOf(entry.id);
  const level = difficultyLevel(entry.difficulty);
  return (
    <button
      type="button"
      data-testid="champion-card"
      data-champion={entry.id}
      onClick={() => onOpen(entry)}
      className="group relative flex h-[420px] flex-col justify-end overflow-hidden border border-line bg-panel text-left transition-[transform,border-color] duration-300 [contain-intrinsic-size:auto_420px] [content-visibility:auto] hover:scale-[1.02] hover:border-primary"
    >
      <img
        src={championSplashUrl(entry.id, 0)}
        alt=""
        loading="lazy"
        decoding="async"
        className="absolute inset-0 size-full object-cover transition-transform duration-500 group-hover:scale-110"
      />
      <div className="absolute inset-0 bg-gradient-to-t from-background via-background/70 to-transparent" />
      <div className="absolute inset-0 bg-success-500/0 transition-colors group-hover:bg-success-500/10" />
      <div className="absolute left-0 top-0 h-1 w-0 bg-gradient-to-r from-success-400 to-info-500 transition-[width] duration-500 group-hover:w-full" />

      <div className="absolute inset-x-3 top-3 flex items-start justify-between gap-2">
        <div className="shrink-0">
          {badge?.kind === "streak" ? (
            <Pulse
              as="span"
              className="flex items-center gap-1 bg-ember-500/90 px-2 py-0.5 text-2xs font-bold text-white"
            >
              <Flame aria-hidden className="size-3" />
              {t("champions.streak", { count: badge.count })}
            </Pulse>
          ) : badge?.kind === "potential" ? (
            <span className="flex items-center gap-1 bg-gold-400/90 px-2 py-0.5 text-2xs font-bold text-black">
              <Zap aria-hidden className="size-3" />
              {t("champions.potential")}
            </span>
          ) : null}
        </div>
        <div className="flex min-w-0 flex-col items-end gap-1.5">
          <span
            className={mergeClasses(
              "border bg-black/60 px-1.5 py-0.5 text-right text-3xs font-semibold uppercase",
              DIFFICULTY_TONE[level],
            )}
          >
            {i18n.language.startsWith("es") ? "Dificultad" : "Difficulty"}{" "}
            {t(`champions.difficulty.${level}`)}
          </span>
          <div className="flex gap-1">
            {entry.tags.map((tag, index) => {
              const look = CLASS_ICONS.get(tag);
              if (!look) return null;
              const Icon = look.icon;
              return (
                <span
                  key={index}
                  title={tag}
                  className="flex size-6 items-center justify-center bg-black/60"
                >
                  <Icon aria-hidden className={mergeClasses("size-3.5", look.colour)} />
                </span>
              );
            })}
          </div>
          <span className="text-4xs uppercase tracking-wider text-muted-foreground">
            {t("champions.stats.position")}
          </span>
        </div>
      </div>

      <div className="relative space-y-3 p-4">
        <div>
          <div
            data-testid="card-name"
            className="font-display text-2xl font-black uppercase tracking-wide group-hover:text-success-400"
          >
            {entry.name}
          </div>
          <div className="text-2xs uppercase tracking-wider text-muted-foreground">
            {entry.title}
          </div>
        </div>
        <div className="grid grid-cols-2 gap-2 border-y border-line/70 py-2 text-xs">
          {figures.kind === "record" ? (
            <>
              <div>
                <div className="text-3xs uppercase text-muted-foreground">
                  {t("analytics.mastery.winRate")}
                </div>
                <div data-testid="card-winrate" className="font-mono font-bold text-success-400">
                  {figures.winRate}
                </div>
              </div>
              <div>
                <div className="text-3xs uppercase text-muted-foreground">
                  {t("analytics.mastery.kda")}
                </div>
                <div className="font-mono font-bold">{figures.kda}</div>
              </div>
            </>
          ) : (
            <>
              <div>
                <div className="text-3xs uppercase text-muted-foreground">
                  {t("champions.stats.mastery")}
                </div>
                <div data-testid="card-level" className="font-mono font-bold text-gold-400">
                  {t("summoner.infoCard.level")} {figures.level}
                </div>
              </div>
              <div>
                <div className="text-3xs uppercase text-muted-foreground">
                  {t("champions.stats.points")}
                </div>
                <div data-testid="card-points" className="font-mono font-bold">
                  {figures.points}
                </div>
              </div>
            </>
          )}
        </div>
        <div className="flex items-end justify-between gap-2">
          <div className="min-w-0">
            <div className="text-3xs uppercase tracking-wider text-muted-foreground">
              {t("champions.filters.against")}
            </div>
            <div data-testid="card-counters" className="truncate text-xs">
              {counters ? counters.join(", ") : t("champions.noMatchups")}
            </div>
          </div>
          <span className="size-10 shrink-0 border border-line">
            <img
              src={championIconUrl(entry.id, version)}
              alt=""
              loading="lazy"
              className="size-full"
            />
          </span>
        </div>
      </div>
    </button>
  );
});
