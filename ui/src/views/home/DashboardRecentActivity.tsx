import { useDeferredValue } from "react";
import { CircleHelp } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Pulse } from "../../components/motion/Pulse";
import { mergeClasses } from "../../components/mergeClasses";
import type { MatchSummary } from "../../core/records/matches";
import { displayRole } from "../../static-data/roles";
import {
  championIconUrl,
  itemIconUrl,
  roleIconUrl,
  spellIconUrl,
  staticImageUrl,
} from "../../static-data/urls";
import { appStore } from "../../stores/appStore";
import { uiStore } from "../../stores/uiStore";
import { itemSlots, localPosition, recentRankClass, timeAgo } from "../../components/format";
import { finite, fixed, list, text } from "../../core/records/read";

function RecentGame({ game, version }: { game: MatchSummary; version: string }) {
  const { t, i18n } = useTranslation();
  const openDialog = uiStore((state) => state.openDialog);
  const win = game.win === true;
  const position = localPosition(game);
  const spells = list(game.spells).filter((spell): spell is string => typeof spell === "string");
  const runes = list(game.runes).filter((rune): rune is string => typeof rune === "string");
  const ago = timeAgo(game.timestamp, i18n.language) ?? t("commandCenter.recentActivity.recently");
  const rank = text(game.performance_rank);
  return (
    <button
      type="button"
      data-testid="recent-game"
      data-result={win ? "win" : "loss"}
      onClick={() => openDialog({ name: "matchDetail", match: game })}
      className={mergeClasses(
        // Off-screen cards skip layout and paint: a season can hold hundreds of games.
        "flex w-full gap-3 border border-l-2 p-3 text-left transition-colors [content-visibility:auto] [contain-intrinsic-size:auto_130px]",
        win
          ? "border-info/25 border-l-info bg-info/5 hover:bg-info/10"
          : "border-destructive/25 border-l-destructive bg-destructive/5 hover:bg-destructive/10",
      )}
    >
      <div className="flex shrink-0 flex-col items-center gap-1">
        <div className="relative">
          <img
            src={championIconUrl(text(game.champion_name), version)}
            alt=""
            loading="lazy"
            className="size-11 border border-line"
          />
          {position !== null && roleIconUrl(position) !== "" ? (
            <img
              src={roleIconUrl(position)}
              alt={displayRole(position)}
              loading="lazy"
              className="absolute -bottom-1 -left-1 size-5 bg-background"
            />
          ) : null}
          <span
            className={mergeClasses(
              "absolute -right-1 -top-1 size-2.5 rounded-full",
              win ? "bg-info" : "bg-destructive",
            )}
          />
        </div>
        <div className="flex gap-0.5">
          {spells.map((spell, index) => (
            <img
              key={index}
              src={spellIconUrl(spell, version)}
              alt=""
              loading="lazy"
              className="size-4"
            />
          ))}
        </div>
        <div className="flex items-center gap-0.5">
          {runes.map((rune, index) => (
            <img
              key={index}
              src={staticImageUrl(rune)}
              alt=""
              loading="lazy"
              className={index === 0 ? "size-5" : "size-3.5"}
            />
          ))}
        </div>
      </div>
      <div className="min-w-0 flex-1 space-y-1">
        <div className="flex items-center justify-between gap-2">
          <span className="truncate font-semibold">{text(game.champion_name)}</span>
          <span
            className={mergeClasses(
              "px-1.5 text-3xs font-bold uppercase",
              win ? "bg-info/15 text-info" : "bg-destructive/15 text-destructive",
            )}
          >
            {win ? "Victoria" : "Derrota"}
          </span>
        </div>
        <div data-testid="time-ago" className="text-2xs text-muted-foreground">
          {ago}
        </div>
        <div className="flex items-center justify-between gap-2 text-xs">
          <span className="font-mono">
            {finite(game.kills)}/{finite(game.deaths)}/{finite(game.assists)}
          </span>
          <span className="font-mono">
            <span
              data-testid="performance-rank"
              className={mergeClasses("font-bold", recentRankClass(rank))}
            >
              {rank}
            </span>{" "}
            <span className="text-muted-foreground">{fixed(game.score, 1)}</span>
          </span>
        </div>
        <div className="flex gap-1">
          {itemSlots(game.items).map((item, index) =>
            item === null ? (
              <span
                key={index}
                data-testid="empty-slot"
                className="size-6 border border-line bg-muted"
              />
            ) : (
              <img
                key={index}
                src={itemIconUrl(item, version)}
                alt=""
                loading="lazy"
                className="size-6 border border-line"
              />
            ),
          )}
        </div>
      </div>
    </button>
  );
}

const NONE: readonly MatchSummary[] = [];
// A long season draws its first cards at once and the rest in a background render that input
// can interrupt; a short one is drawn whole.
const FIRST_CARDS = 24;
const DRAWN_AT_ONCE = 60;

export function DashboardRecentActivity({
  games = NONE,
  loading = false,
}: {
  games?: readonly MatchSummary[];
  loading?: boolean;
}) {
  const { t } = useTranslation();
  const deferred = useDeferredValue(games, NONE);
  const shown =
    deferred === games || games.length <= DRAWN_AT_ONCE ? games : games.slice(0, FIRST_CARDS);
  const version = appStore((state) => state.dataDragonVersion);
  const openDialog = uiStore((state) => state.openDialog);
  return (
    <section
      data-testid="recent-activity"
      className="flex flex-col gap-3 border border-line bg-card/80 p-4"
    >
      <div className="flex items-center justify-between">
        <h2 className="font-display text-lg font-bold uppercase tracking-wide">
          {t("commandCenter.recentActivity.title")}
        </h2>
        <button
          type="button"
          title={t("commandCenter.recentActivity.scoringHelp")}
          aria-label={t("commandCenter.recentActivity.scoringHelp")}
          onClick={() => openDialog({ name: "scoringHelp" })}
          className="text-muted-foreground hover:text-primary"
        >
          <CircleHelp aria-hidden className="size-5" />
        </button>
      </div>
      {loading ? (
        <div
          data-testid="recent-loading"
          role="status"
          aria-label={t("common.loading")}
          className="space-y-2"
        >
          <Pulse className="h-16 w-full" />
          <Pulse className="h-16 w-full" />
          <Pulse className="h-16 w-full" />
        </div>
      ) : games.length === 0 ? (
        <p data-testid="recent-empty" className="text-sm text-muted-foreground">
          {t("commandCenter.recentActivity.noGames")}
        </p>
      ) : (
        <div className="max-h-[95vh] space-y-2 overflow-y-auto pr-1">
          {shown.map((game, index) => (
            <RecentGame key={`${text(game.id)}:${index}`} game={game} version={version} />
          ))}
        </div>
      )}
    </section>
  );
}
