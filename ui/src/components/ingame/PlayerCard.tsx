import { memo } from "react";
import { EyeOff, Skull } from "lucide-react";
import { useTranslation } from "react-i18next";
import type { InGamePlayer, PlayerAnalysis, SmartTag } from "../../core/records/live";
import { championIconUrl, itemIconUrl } from "../../static-data/urls";
import { FallbackImage } from "../../static-data/FallbackImage";
import { keysByName } from "../../i18n/keys";
import { appStore } from "../../stores/appStore";
import { mergeClasses } from "../mergeClasses";
import { Tooltip, TooltipContent, TooltipTrigger } from "../Tooltip";
import { computeLiveTags, itemSlots, respawnText, sameCardPlayer, sameLiveTags } from "./rules";

const WARD_ITEM = 3340;

// Vision medals are coloured by their id; any id not listed is amber.
const VISION_COLOURS = new Map<string, { tile: string; text: string }>([
  ["high_vision", { tile: "bg-success/25 border-success", text: "text-success" }],
  ["low_vision", { tile: "bg-error/25 border-error", text: "text-error" }],
]);
const AMBER = { tile: "bg-warning/25 border-warning", text: "text-warning" };
const VISION_TOOLTIPS = keysByName("liveGame.player.visionTooltip.", [
  "high_vision",
  "avg_vision",
  "low_vision",
]);

function VisionMedal({ tag, version }: { tag: SmartTag; version: string }) {
  const { t } = useTranslation();
  const colour = VISION_COLOURS.get(tag.id) ?? AMBER;
  const tooltip = VISION_TOOLTIPS.get(tag.id);
  const description = tooltip ? t(tooltip) : tag.label;
  return (
    <Tooltip delayDuration={150}>
      <TooltipTrigger asChild>
        <span
          data-testid="vision-medal"
          data-medal={tag.id}
          className="relative inline-flex size-10 items-center justify-center"
        >
          <span className={mergeClasses("absolute size-7 rotate-45 border", colour.tile)} />
          <img src={itemIconUrl(WARD_ITEM, version)} alt="" className="relative size-6" />
        </span>
      </TooltipTrigger>
      <TooltipContent side="top" className="max-w-56 bg-panel-elevated text-foreground">
        <p className={mergeClasses("font-bold", colour.text)}>{tag.label}</p>
        <p>{description}</p>
      </TooltipContent>
    </Tooltip>
  );
}

export interface PlayerCardProps {
  player: InGamePlayer;
  isActivePlayer: boolean;
  gameTime: number;
  analysis: PlayerAnalysis | null;
  isOverlay: boolean;
}

function PlayerCardView({
  player,
  isActivePlayer,
  gameTime,
  analysis,
  isOverlay,
}: PlayerCardProps) {
  const { t } = useTranslation();
  const version = appStore((state) => state.dataDragonVersion);
  const compact = isOverlay;
  const tags = compact ? [] : computeLiveTags(player, gameTime);
  const medals = compact || !analysis ? [] : analysis.tags;
  const slots = itemSlots(player.items);
  const respawn = respawnText(player);
  return (
    <div
      data-testid="player-card"
      data-active={isActivePlayer ? "" : undefined}
      data-dead={player.is_dead ? "" : undefined}
      className={mergeClasses(
        "flex min-w-0 flex-col gap-1.5 border bg-panel/80 p-2",
        compact && "gap-1 p-1.5",
        isActivePlayer
          ? "border-2 border-brand-primary shadow-[0_0_12px_var(--brand-primary)]"
          : "border-line",
        player.is_dead && "bg-canvas/90 opacity-60",
      )}
    >
      <div className="flex min-w-0 items-center gap-2">
        <div className="relative shrink-0">
          <FallbackImage
            src={championIconUrl(player.champion_name, version)}
            alt={player.champion_name}
            className={compact ? "size-7" : "size-9"}
          />
          <span className="absolute -right-1 -bottom-1 bg-canvas px-0.5 text-4xs font-bold leading-none">
            {player.level}
          </span>
        </div>
        <div className="min-w-0 flex-1">
          {player.streamer_mode ? (
            <p className="flex items-center gap-1 truncate text-xs text-muted-foreground italic">
              <EyeOff className="size-3" aria-hidden />
              {t("liveGame.player.streamerMode")}
            </p>
          ) : (
            <p data-testid="player-name" className="truncate text-xs font-bold">
              {player.summoner_name}
            </p>
          )}
          {!compact && (
            <p className="truncate text-2xs text-muted-foreground">{player.champion_name}</p>
          )}
        </div>
        {player.is_dead && (
          <span
            data-testid="respawn"
            className="flex shrink-0 items-center gap-0.5 text-xs text-error"
          >
            <Skull className="size-3.5" aria-hidden />
            {respawn}
          </span>
        )}
      </div>
      <p className="text-xs tabular-nums">
        <span className="text-success">{player.scores.kills}</span>
        {" / "}
        <span className="text-error">{player.scores.deaths}</span>
        {" / "}
        <span className="text-info">{player.scores.assists}</span>
        <span className="text-muted-foreground">
          {" · "}
          {player.scores.creep_score} CS
        </span>
      </p>
      <div className="flex gap-0.5">
        {slots.map((item, slot) => (
          <span
            key={slot}
            data-testid="item-slot"
            className={mergeClasses(
              "shrink-0 border border-line bg-canvas/60",
              compact ? "size-4" : "size-6",
            )}
          >
            {item && (
              <img
                src={itemIconUrl(item.item_id, version)}
                alt=""
                title={item.display_name}
                className="size-full"
              />
            )}
          </span>
        ))}
      </div>
      {(tags.length > 0 || medals.length > 0) && (
        <div className="flex flex-col gap-1">
          {tags.length > 0 && (
            <>
              <p className="text-3xs font-bold text-muted-foreground uppercase">
                {t("liveGame.player.behavior")}
              </p>
              <div className="flex flex-wrap gap-1">
                {tags.map((tag) => (
                  <span
                    key={tag.id}
                    data-testid="live-tag"
                    className={mergeClasses(
                      "border px-1.5 py-0.5 text-3xs font-bold",
                      tag.positive
                        ? "border-success/50 text-success"
                        : "border-error/50 text-error",
                    )}
                  >
                    {t(tag.key, { count: tag.count })}
                  </span>
                ))}
              </div>
            </>
          )}
          {medals.length > 0 && (
            <>
              <p className="text-3xs font-bold text-muted-foreground uppercase">
                {t("liveGame.player.medals")}
              </p>
              <div className="flex flex-wrap items-center gap-1">
                {medals.map((tag, index) =>
                  tag.category === "vision" ? (
                    <VisionMedal key={`${index}-${tag.id}`} tag={tag} version={version} />
                  ) : (
                    <span
                      key={`${index}-${tag.id}`}
                      data-testid="medal"
                      className={mergeClasses(
                        "border px-1.5 py-0.5 text-3xs font-bold",
                        tag.positive
                          ? "border-info/50 text-info"
                          : "border-ember-500/50 text-ember-400",
                      )}
                    >
                      {tag.label}
                    </span>
                  ),
                )}
              </div>
            </>
          )}
        </div>
      )}
    </div>
  );
}

// A card is drawn again on a poll only when what it shows changed: its player's shown fields,
// and for a full card its live tags (the game time and the scores matter to them only through
// their thresholds); the compact card has no tags.
function sameCard(a: PlayerCardProps, b: PlayerCardProps) {
  if (
    a.isActivePlayer !== b.isActivePlayer ||
    a.analysis !== b.analysis ||
    a.isOverlay !== b.isOverlay
  ) {
    return false;
  }
  if (a.player === b.player && (a.isOverlay || a.gameTime === b.gameTime)) return true;
  if (!sameCardPlayer(a.player, b.player)) return false;
  return (
    a.isOverlay ||
    sameLiveTags(computeLiveTags(a.player, a.gameTime), computeLiveTags(b.player, b.gameTime))
  );
}

export const PlayerCard = memo(PlayerCardView, sameCard);
