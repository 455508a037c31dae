import { memo, useCallback, useState } from "react";
import { Sword, Trophy } from "lucide-react";
import { championIconUrl, itemIconUrl } from "../../static-data/urls";
import { objectivePortraitUrl } from "./assets";
import { useFadeIn } from "./fadeIn";
import { Skull } from "lucide-react";
import type { StructureCodes } from "./labels";
import {
  NO_CHAMPION,
  type EventKind,
  type EventLabel,
  type PlayerTimelineEvent,
} from "./playerEvents";

export const CARD_TONES: Readonly<Record<Exclude<EventKind, "end">, string>> = {
  kill: "bg-error-500",
  objective: "bg-epic-500",
  building: "bg-warning-500",
  item: "bg-success-500",
};

/** The cards' fixed texts, translated once by the lanes rather than by each of hundreds of cards. */
export interface CardLabels {
  assists: string;
  secured: string;
  destroyed: string;
  equipment: string;
  concluded: string;
  critical: string;
  supplies: (count: number) => string;
  /** The card's badge, by its label. */
  badge: (label: EventLabel) => string;
  monster: (type: string | undefined, subType: string | undefined) => string;
  structure: (codes: StructureCodes) => string;
}

// Several hundred cards with up to six images each: plain lazy images, fetched when a card
// scrolls near, without a state per image.
function Picture({ src, className, title }: { src: string; className?: string; title?: string }) {
  return (
    <img src={src} alt="" title={title} loading="lazy" decoding="async" className={className} />
  );
}

const CARD_BASE =
  "relative flex h-[124px] w-44 shrink-0 flex-col gap-1.5 border p-2 opacity-0 transition-opacity duration-300 data-[seen]:opacity-100 " +
  "data-[ringed]:ring-2 data-[ringed]:ring-primary data-[ringed]:ring-offset-4 data-[ringed]:ring-offset-background";
const CARD = `${CARD_BASE} border-line bg-panel`;
const CRITICAL_CARD = `${CARD_BASE} border-primary bg-primary/10`;

/** The card's element id, built only from a whole number of milliseconds. */
export const cardElementId = (timestamp: number) =>
  Number.isSafeInteger(timestamp) ? `event-${timestamp}` : undefined;

function ChampionIcon({
  name,
  version,
  className,
}: {
  name: string;
  version: string;
  className?: string;
}) {
  // An execution has no champion behind it: a neutral mark, not an image that cannot load.
  if (name === "" || name === NO_CHAMPION) {
    return (
      <span
        data-slot="no-champion"
        className={`inline-flex items-center justify-center border border-line text-muted-foreground ${className ?? "size-8"}`}
      >
        <Skull className="size-3/5" aria-hidden />
      </span>
    );
  }
  return (
    <Picture
      src={championIconUrl(name, version)}
      title={name}
      className={`border border-line ${className ?? "size-8"}`}
    />
  );
}

// Objectives and structures are named by their codes in the reader's language.
function cardTitle(event: PlayerTimelineEvent, labels: CardLabels): string {
  if (event.type === "objective") return labels.monster(event.monster_type, event.monster_sub_type);
  if (event.type === "building") return labels.structure(event.structure ?? {});
  return event.title;
}

function Body({
  event,
  version,
  labels,
}: {
  event: PlayerTimelineEvent;
  version: string;
  labels: CardLabels;
}) {
  switch (event.type) {
    case "kill":
      return (
        <div className="flex items-center gap-2">
          <ChampionIcon name={event.killer ?? "None"} version={version} />
          <Sword className="size-4 text-error-400" aria-hidden />
          <ChampionIcon
            name={event.victim ?? "None"}
            version={version}
            className="size-8 opacity-50 grayscale"
          />
          {event.assists && event.assists.length > 0 && (
            <div className="ml-1 flex flex-col">
              <span className="text-5xs uppercase text-muted-foreground">{labels.assists}</span>
              <div className="grid grid-cols-2 gap-0.5">
                {event.assists.slice(0, 4).map((name, i) => (
                  <ChampionIcon key={i} name={name} version={version} className="size-4" />
                ))}
              </div>
            </div>
          )}
        </div>
      );
    case "objective": {
      const kind = labels.monster(event.monster_type, event.monster_sub_type);
      const portrait =
        objectivePortraitUrl(event.monster_sub_type ?? "") ??
        objectivePortraitUrl(event.monster_type ?? "");
      return (
        <div className="flex items-center gap-2">
          {portrait && <Picture src={portrait} className="size-8 rounded-full" />}
          <div className="flex min-w-0 flex-col">
            <span className="truncate text-3xs">{kind}</span>
            <span className="text-4xs font-black text-epic-400">{labels.secured}</span>
          </div>
        </div>
      );
    }
    case "building":
      return (
        <div className="flex items-center gap-2">
          {event.icon && <Picture src={event.icon} className="size-6" />}
          <div className="flex min-w-0 flex-col">
            <span className="truncate text-3xs">{labels.structure(event.structure ?? {})}</span>
            <span className="text-4xs font-black text-warning-400">{labels.destroyed}</span>
          </div>
        </div>
      );
    case "item": {
      const ids = event.items ?? (event.item_id !== undefined ? [event.item_id] : []);
      return (
        <div className="flex flex-col gap-1">
          <div className="flex gap-1">
            {ids.slice(0, 3).map((id, i) => (
              <Picture
                key={i}
                src={itemIconUrl(id, version)}
                className="size-7 border border-line"
              />
            ))}
          </div>
          <span className="text-4xs font-black text-success-400">
            {event.items ? labels.supplies(event.items.length) : labels.equipment}
          </span>
        </div>
      );
    }
    case "end":
      return (
        <div className="flex items-center gap-2">
          <Trophy className="size-6 text-gold-400" aria-hidden />
          <div className="flex min-w-0 flex-col">
            <span className="truncate text-3xs">{event.title}</span>
            <span className="text-4xs font-black text-gold-400">{labels.concluded}</span>
          </div>
        </div>
      );
  }
}

export const TimelineEventCard = memo(function TimelineEventCard({
  event,
  version,
  labels,
}: {
  event: PlayerTimelineEvent;
  version: string;
  labels: CardLabels;
}) {
  const fade = useFadeIn();
  const [seen, setSeen] = useState(!fade.deferred);
  const register = useCallback(
    (element: HTMLDivElement | null) => {
      if (!element || seen) return;
      fade.observe(element, () => setSeen(true));
      return () => fade.unobserve(element);
    },
    [fade, seen],
  );
  const critical = event.impact === "Critical";
  return (
    <div
      ref={register}
      id={cardElementId(event.timestamp)}
      data-slot="event-card"
      data-type={event.type}
      data-seen={seen ? "" : undefined}
      title={cardTitle(event, labels)}
      className={critical ? CRITICAL_CARD : CARD}
    >
      {seen && (
        <>
          <div className="flex items-center gap-1.5">
            <span className="font-mono text-3xs text-muted-foreground">{event.time}</span>
            {event.icon && event.type !== "building" && (
              <Picture src={event.icon} className="size-4" />
            )}
            <span
              data-slot="card-badge"
              className="ml-auto border border-line px-1 text-5xs font-black uppercase"
            >
              {labels.badge(event.label)}
            </span>
          </div>
          <div className="flex gap-1">
            {event.gold > 0 && (
              <span className="border border-gold-500/50 px-1 text-5xs font-bold text-gold-400">
                +{event.gold}G
              </span>
            )}
            {critical && (
              <span className="border border-primary px-1 text-5xs font-black text-primary">
                {labels.critical}
              </span>
            )}
          </div>
          <div data-slot="card-body">
            <Body event={event} version={version} labels={labels} />
          </div>
        </>
      )}
    </div>
  );
});
