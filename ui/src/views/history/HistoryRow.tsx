import { memo } from "react";
import { useTranslation } from "react-i18next";
import { mergeClasses } from "../../components/mergeClasses";
import {
  performanceRankBorderClass,
  performanceRankClass,
} from "../../components/performance/rating";
import { FallbackImage } from "../../static-data/FallbackImage";
import { championIconUrl } from "../../static-data/urls";
import { fixedOrDash, minutesSeconds, timeAgo } from "../../components/matchFormats";
import type { Match, Participant } from "../../core/records/matchRecord";
import { ItemTiles, RoleBadge, RuneIcons, SpellIcons } from "../../components/MatchPieces";
import { outcome, rowFigures, type Outcome } from "./historyRules";
import type { TranslationKey } from "../../i18n/keys";

const OUTCOME_STYLE: Readonly<
  Record<Outcome, { tint: string; text: string; key: TranslationKey }>
> = {
  win: { tint: "border-l-info-500 bg-info-500/10", text: "text-info-400", key: "history.list.win" },
  remake: {
    tint: "border-l-ash-500 bg-ash-500/10",
    text: "text-ash-400",
    key: "history.list.remake",
  },
  loss: {
    tint: "border-l-error-500 bg-error-500/10",
    text: "text-error-400",
    key: "history.list.loss",
  },
};

function TeamLine({ players, version }: { players: readonly Participant[]; version: string }) {
  return (
    <div className="flex gap-0.5">
      {players.map((p, i) => {
        const na = p.performanceRank === "N/A";
        return (
          <div
            key={`${p.puuid}#${i}`}
            title={`${p.summonerName} (${p.performanceRank})`}
            className={mergeClasses(
              "relative size-6 border",
              performanceRankBorderClass(p.performanceRank),
            )}
          >
            <FallbackImage
              src={championIconUrl(p.championName, version)}
              alt=""
              loading="lazy"
              className="size-full"
            />
            <span
              className={mergeClasses(
                "absolute -right-1 -bottom-1 bg-black/80 px-0.5 text-5xs leading-none font-bold",
                na ? "text-ash-500" : performanceRankClass(p.performanceRank),
              )}
            >
              {na ? "•" : p.performanceRank}
            </span>
          </div>
        );
      })}
    </div>
  );
}

interface HistoryRowProps {
  match: Match;
  version: string;
  spanish: boolean;
  onOpen: (match: Match) => void;
}

export const HistoryRow = memo(function HistoryRow({
  match,
  version,
  spanish,
  onOpen,
}: HistoryRowProps) {
  const { t } = useTranslation();
  const result = outcome(match);
  const style = OUTCOME_STYLE[result];
  const figures = rowFigures(match);
  const local = match.allies.find((p) => p.isLocal);
  const na = match.performanceRank === "N/A";
  return (
    <button
      type="button"
      data-slot="history-row"
      data-outcome={result}
      data-match={match.id}
      onClick={() => onOpen(match)}
      className={mergeClasses(
        "grid w-full cursor-pointer grid-cols-1 items-center gap-4 border border-l-4 border-line p-3 text-left transition-colors hover:bg-white/5",
        "md:grid-cols-3 xl:grid-cols-[7rem_10rem_6rem_5rem_minmax(0,1fr)_auto_6.5rem]",
        "[contain-intrinsic-size:auto_96px] [content-visibility:auto]",
        style.tint,
      )}
    >
      <div className="flex flex-col">
        <span className={mergeClasses("text-sm font-black uppercase", style.text)}>
          {t(style.key)}
        </span>
        <span className="text-xs text-muted-foreground">
          {timeAgo(match.timestamp, spanish) ?? t("history.list.recently")}
        </span>
        <span className="text-xs text-muted-foreground">{minutesSeconds(match.duration)}</span>
      </div>
      <div className="flex items-center gap-2">
        <div className="relative size-12 shrink-0">
          <FallbackImage
            src={championIconUrl(match.championName, version)}
            alt={match.championName}
            className="size-full border border-line"
          />
          {local && <RoleBadge position={local.position} />}
        </div>
        <SpellIcons spells={match.spells} version={version} />
        <RuneIcons runes={match.runes} />
      </div>
      <div className="flex flex-col">
        <span className="text-sm font-bold">
          {match.kills} / <span className="text-error-400">{match.deaths}</span> / {match.assists}
        </span>
        <span className="text-xs text-muted-foreground">{figures.kda} KDA</span>
      </div>
      <div className="hidden flex-col xl:flex" data-slot="row-rank">
        <span
          className={mergeClasses(
            "text-lg font-black",
            na ? "text-ash-500" : performanceRankClass(match.performanceRank),
          )}
        >
          {na ? "0" : match.performanceRank}
        </span>
        <span className="text-xs text-muted-foreground">
          {fixedOrDash(match.score, 1)} {t("history.list.score")}
        </span>
      </div>
      <div className="hidden flex-col gap-1 xl:flex">
        <TeamLine players={match.allies} version={version} />
        <TeamLine players={match.enemies} version={version} />
      </div>
      <ItemTiles items={match.items} version={version} />
      <div className="hidden flex-col text-xs xl:flex">
        <span className="font-bold">{match.cs} CS</span>
        <span className="text-muted-foreground">{figures.csPerMinute} / m</span>
        <span className="text-muted-foreground">
          {figures.damage}k {t("history.list.damage")}
        </span>
      </div>
    </button>
  );
});
