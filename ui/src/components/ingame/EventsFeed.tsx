import { memo, useMemo, useState } from "react";
import { Swords } from "lucide-react";
import { useTranslation } from "react-i18next";
import type { InGameEvent, InGamePlayer } from "../../core/records/live";
import { championIconUrl } from "../../static-data/urls";
import { FallbackImage } from "../../static-data/FallbackImage";
import { appStore } from "../../stores/appStore";
import { mergeClasses } from "../mergeClasses";
import { dragonIcon, eventIconUrl, type EventIconName } from "./eventIcons";
import {
  buildNameResolver,
  eventChampions,
  feedEvents,
  formatClock,
  rosterKey,
  sameEvent,
  stableKeys,
  withAcer,
} from "./rules";

interface IconStyle {
  icon: EventIconName;
  tile: string;
  row: string;
  faded?: boolean;
}

const RED = "border-error text-error";
const PURPLE = "border-epic-500 text-epic-400";
const AMBER = "border-warning text-warning";

function eventStyle(event: InGameEvent): IconStyle {
  switch (event.event_name) {
    case "ChampionKill":
      return { icon: "kill", tile: RED, row: "border-l-error" };
    case "DragonKill":
      return {
        icon: dragonIcon(event.dragon_type),
        tile: event.stolen ? RED : PURPLE,
        row: event.stolen ? "border-l-error" : "border-l-success",
      };
    case "BaronKill":
      return {
        icon: "BARON_NASHOR",
        tile: event.stolen ? RED : PURPLE,
        row: event.stolen ? "border-l-error" : "border-l-epic-500",
      };
    case "HeraldKill":
      return { icon: "RIFTHERALD", tile: PURPLE, row: "border-l-brand-accent" };
    case "TurretKilled":
      return { icon: "turret", tile: AMBER, row: "border-l-warning" };
    case "InhibKilled":
      return { icon: "inhibitor", tile: AMBER, row: "border-l-ember-500" };
    case "GameEnd":
      return { icon: "nexus", tile: "border-brand-primary", row: "border-l-brand-primary" };
    default:
      return {
        icon: "kill",
        tile: "border-line text-muted-foreground",
        row: "border-l-line",
        faded: true,
      };
  }
}

function Avatar({
  champion,
  name,
  version,
  className,
}: {
  champion: string | undefined;
  name: string | null;
  version: string;
  className?: string;
}) {
  if (!champion) {
    return (
      <span
        data-testid="feed-avatar"
        title={name ?? ""}
        className={mergeClasses("inline-block size-7 shrink-0 rounded-full bg-muted", className)}
      />
    );
  }
  return (
    <FallbackImage
      data-testid="feed-avatar"
      src={championIconUrl(champion, version)}
      alt={champion}
      title={champion}
      className={mergeClasses("size-7 shrink-0 rounded-full", className)}
    />
  );
}

function EventIcon({ style }: { style: IconStyle }) {
  return (
    <span
      data-testid="event-icon"
      data-icon={style.icon}
      className={mergeClasses(
        "inline-flex size-8 shrink-0 items-center justify-center border bg-canvas/60",
        style.tile,
      )}
    >
      <img
        src={eventIconUrl(style.icon)}
        alt=""
        className={mergeClasses("size-6", style.faded && "opacity-40")}
      />
    </span>
  );
}

const OBJECTIVES: ReadonlySet<string> = new Set([
  "DragonKill",
  "BaronKill",
  "HeraldKill",
  "TurretKilled",
  "InhibKilled",
]);

// Rows of one player's feat: they name who did it.
const STREAKS: ReadonlySet<string> = new Set(["Multikill", "Ace"]);

type RowChampions = ReturnType<typeof eventChampions>;

const sameChampions = (a: RowChampions, b: RowChampions) =>
  a.killer === b.killer &&
  a.victim === b.victim &&
  a.assisters.length === b.assisters.length &&
  a.assisters.every((champion, index) => champion === b.assisters[index]);

function FeedRowView({
  event,
  champions,
  version,
}: {
  event: InGameEvent;
  champions: RowChampions;
  version: string;
}) {
  const style = eventStyle(event);
  return (
    <li
      data-testid="feed-row"
      data-event={event.event_name}
      className={mergeClasses(
        "flex items-center gap-2 border-l-4 bg-panel/70 px-2 py-1",
        style.row,
      )}
    >
      <div className="flex min-w-0 flex-1 items-center gap-1.5">
        {event.event_name === "ChampionKill" ? (
          <>
            <Avatar champion={champions.killer} name={event.killer_name} version={version} />
            <Swords className="size-4 shrink-0 text-error" aria-hidden />
            <Avatar
              champion={champions.victim}
              name={event.victim_name}
              version={version}
              className="opacity-60"
            />
            {event.assisters.length > 0 && (
              <span className="ml-1 flex -space-x-1.5">
                {event.assisters.slice(0, 4).map((name, i) => (
                  <Avatar
                    key={i}
                    champion={champions.assisters[i]}
                    name={name}
                    version={version}
                    className="size-5 ring-1 ring-canvas"
                  />
                ))}
              </span>
            )}
          </>
        ) : OBJECTIVES.has(event.event_name) ? (
          <>
            <Avatar champion={champions.killer} name={event.killer_name} version={version} />
            <span className="text-muted-foreground">→</span>
            <EventIcon style={style} />
          </>
        ) : STREAKS.has(event.event_name) && (champions.killer || event.killer_name) ? (
          <>
            <Avatar champion={champions.killer} name={event.killer_name} version={version} />
            <span data-testid="feed-champion" className="min-w-0 truncate text-xs font-bold">
              {champions.killer ?? event.killer_name}
            </span>
            <EventIcon style={style} />
          </>
        ) : (
          <EventIcon style={style} />
        )}
      </div>
      <span data-testid="feed-time" className="shrink-0 font-mono text-xs text-muted-foreground">
        {formatClock(event.event_time)}
      </span>
    </li>
  );
}

// A poll brings the same events again, as new records, with one more at most: the rows already
// shown are not drawn again. Events and champions are compared by value.
const FeedRow = memo(
  FeedRowView,
  (a, b) =>
    a.version === b.version &&
    sameEvent(a.event, b.event) &&
    sameChampions(a.champions, b.champions),
);

// The resolver is built again only when a player's name or champion changes, not with every
// answer (the players' records change with every farm or item change).
function useNameResolver(players: readonly InGamePlayer[]) {
  const roster = rosterKey(players);
  const [built, setBuilt] = useState(() => ({ roster, resolve: buildNameResolver(players) }));
  if (built.roster === roster) return built.resolve;
  const next = { roster, resolve: buildNameResolver(players) };
  setBuilt(next);
  return next.resolve;
}

interface FeedBodyProps {
  shown: readonly InGameEvent[];
  champions: readonly RowChampions[];
  version: string;
  className?: string;
}

function FeedBodyView({ shown, champions, version, className }: FeedBodyProps) {
  const { t } = useTranslation();
  const keys = useMemo(() => stableKeys(shown.map((event) => event.event_id)), [shown]);
  return (
    <section
      data-testid="events-feed"
      className={mergeClasses("flex min-h-0 flex-col gap-2", className)}
    >
      <h3 className="text-xs font-bold tracking-wide text-muted-foreground uppercase">
        {t("liveGame.events.title")}
      </h3>
      {shown.length === 0 ? (
        <p className="border border-line bg-panel/60 p-3 text-center text-xs text-muted-foreground">
          {t("liveGame.events.noEvents")}
        </p>
      ) : (
        <ol className="custom-scrollbar flex min-h-0 flex-col gap-1 overflow-y-auto">
          {shown.map((event, index) => (
            // Ids come from outside and may repeat.
            <FeedRow
              key={keys[index]}
              event={event}
              champions={champions[index]}
              version={version}
            />
          ))}
        </ol>
      )}
    </section>
  );
}

// Most polls leave the list of the last minute as it was: then nothing of the feed is drawn.
const FeedBody = memo(
  FeedBodyView,
  (a, b) =>
    a.version === b.version &&
    a.className === b.className &&
    a.shown.length === b.shown.length &&
    a.shown.every((event, index) => sameEvent(event, b.shown[index])) &&
    a.champions.every((champions, index) => sameChampions(champions, b.champions[index])),
);

function EventsFeedView({
  events,
  gameTime,
  players = [],
  className,
}: {
  events: readonly InGameEvent[];
  gameTime: number;
  players?: readonly InGamePlayer[];
  className?: string;
}) {
  const version = appStore((state) => state.dataDragonVersion);
  const resolve = useNameResolver(players);
  const shown = useMemo(
    () => feedEvents(events, gameTime).map((event) => withAcer(event, events)),
    [events, gameTime],
  );
  const champions = useMemo(
    () => shown.map((event) => eventChampions(event, resolve)),
    [shown, resolve],
  );
  return <FeedBody shown={shown} champions={champions} version={version} className={className} />;
}

export const EventsFeed = memo(EventsFeedView);
