import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { Activity, Clock, Trophy, type LucideIcon } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { mergeClasses } from "../../components/mergeClasses";
import { FallbackImage } from "../../static-data/FallbackImage";
import { championIconUrl } from "../../static-data/urls";
import { minutesSeconds } from "../../components/matchFormats";
import { FadeInContext, useSharedFadeIn } from "./fadeIn";
import { PlayerSummaryCard, SummaryToggleIcon } from "./PlayerSummaryCard";
import {
  buildPlayerEvents,
  EVENT_FILTERS,
  markPosition,
  PHASES,
  type EventFilter,
  type Phase,
  type PlayerTimelineEvent,
} from "./playerEvents";
import type { EventsTabProps } from "./tabProps";
import { badgeLabel, monsterLabel, structureLabel } from "./labels";
import { CARD_TONES, cardElementId, TimelineEventCard, type CardLabels } from "./TimelineEventCard";
import type { TranslationKey } from "../../i18n/keys";

const FILTER_KEYS: Readonly<Record<EventFilter, TranslationKey>> = {
  all: "modals.matchTimeline.filters.all",
  kill: "modals.matchTimeline.filters.kills",
  item: "modals.matchTimeline.filters.items",
  objective: "modals.matchTimeline.filters.objectives",
  building: "modals.matchTimeline.filters.buildings",
};

const PHASE_ICONS: Readonly<Record<Phase, LucideIcon>> = {
  early: Clock,
  mid: Activity,
  late: Trophy,
};

const LEGEND: readonly { key: TranslationKey; tone: string }[] = [
  { key: "modals.matchTimeline.legend.kill", tone: CARD_TONES.kill },
  { key: "modals.matchTimeline.legend.obj", tone: CARD_TONES.objective },
  { key: "modals.matchTimeline.legend.item", tone: CARD_TONES.item },
  { key: "modals.matchTimeline.legend.buildings", tone: CARD_TONES.building },
];

const SCROLL_DELAY_MS = 100;
const RING_MS = 2000;
const RING = "data-ringed";

// Jumps to a card: after a short wait, the first card with the entry's id scrolls to the
// middle of the lanes and wears a ring for two seconds. A new jump replaces the last one.
function useJumpToCard() {
  const timers = useRef<{
    scroll?: ReturnType<typeof setTimeout>;
    ring?: ReturnType<typeof setTimeout>;
    element?: Element;
  }>({});
  const clear = useCallback(() => {
    const own = timers.current;
    clearTimeout(own.scroll);
    clearTimeout(own.ring);
    own.element?.removeAttribute(RING);
    timers.current = {};
  }, []);
  useEffect(() => clear, [clear]);
  return useCallback(
    (id: string) => {
      clear();
      timers.current.scroll = setTimeout(() => {
        const element = document.getElementById(id);
        if (!element) return;
        element.scrollIntoView({ behavior: "smooth", block: "center", inline: "center" });
        element.setAttribute(RING, "");
        timers.current.element = element;
        timers.current.ring = setTimeout(() => element.removeAttribute(RING), RING_MS);
      }, SCROLL_DELAY_MS);
    },
    [clear],
  );
}

function ProgressBar({
  entries,
  duration,
}: {
  entries: readonly PlayerTimelineEvent[];
  duration: number;
}) {
  const { t } = useTranslation();
  const jump = useJumpToCard();
  return (
    <div className="flex flex-col gap-1" data-slot="progress-bar">
      <div className="relative h-3 border border-line bg-surface-muted">
        {entries.map((entry) => {
          const left = markPosition(entry.timestamp, duration);
          const id = cardElementId(entry.timestamp);
          if (left === null || entry.type === "end") return null;
          return (
            <button
              key={entry.key}
              type="button"
              data-slot="progress-mark"
              title={`${entry.time} - ${entry.title}\n${t("modals.matchTimeline.clickToNavigate")}`}
              onClick={() => id && jump(id)}
              className={mergeClasses(
                "absolute top-0 h-full w-1 -translate-x-1/2 hover:w-1.5",
                CARD_TONES[entry.type],
              )}
              style={{ left: `${left}%` }}
            />
          );
        })}
      </div>
      <div className="flex justify-between font-mono text-3xs text-muted-foreground">
        <span>00:00</span>
        <span>{minutesSeconds(duration)}</span>
      </div>
    </div>
  );
}

export function EventsTab({
  match,
  players,
  timeline,
  selection,
  participantIdToChampion,
  version,
  itemNames,
  filter,
  onFilter,
  openCards,
  onToggleCard,
}: EventsTabProps) {
  const { t } = useTranslation();
  const bounds = useRef<HTMLDivElement | null>(null);
  const [lanes, setLanes] = useState<HTMLDivElement | null>(null);
  const fadeIn = useSharedFadeIn(lanes);
  const { events, purchasedItems } = useMemo(
    () => buildPlayerEvents(match, timeline, selection, itemNames, filter, participantIdToChampion),
    [match, timeline, selection, itemNames, filter, participantIdToChampion],
  );
  const byPuuid = useMemo(() => {
    const map = new Map<string, (typeof players)[number]>();
    for (const p of players) if (!map.has(p.puuid)) map.set(p.puuid, p);
    return map;
  }, [players]);
  const lanesOf = useMemo(
    () =>
      selection.map((puuid) => {
        const entries = events.get(puuid) ?? [];
        const byPhase: Record<Phase, PlayerTimelineEvent[]> = { early: [], mid: [], late: [] };
        for (const entry of entries) byPhase[entry.phase].push(entry);
        return { puuid, byPhase };
      }),
    [selection, events],
  );
  const labels = useMemo<CardLabels>(
    () => ({
      assists: t("modals.matchTimeline.assists"),
      secured: t("modals.matchTimeline.secured"),
      destroyed: t("modals.matchTimeline.destroyed"),
      equipment: t("modals.matchTimeline.equipment"),
      concluded: t("modals.matchTimeline.concluded"),
      critical: t("modals.matchTimeline.critical"),
      supplies: (count) => t("modals.matchTimeline.supplies", { count }),
      badge: (label) => badgeLabel(t, label),
      monster: (type, subType) => monsterLabel(t, type, subType),
      structure: (codes) => structureLabel(t, codes),
    }),
    [t],
  );
  const phaseShown = (phase: Phase) => lanesOf.some((lane) => lane.byPhase[phase].length > 0);
  const firstEntries = selection.length > 0 ? (events.get(selection[0]) ?? []) : [];

  return (
    <div
      ref={bounds}
      data-slot="events-tab"
      className="relative flex min-h-0 flex-1 flex-col gap-3 p-4"
    >
      <div className="flex flex-wrap gap-1" role="group">
        {EVENT_FILTERS.map((id) => (
          <Button
            key={id}
            size="xs"
            variant={filter === id ? "default" : "outline"}
            aria-pressed={filter === id}
            onClick={() => onFilter(id)}
          >
            {t(FILTER_KEYS[id])}
          </Button>
        ))}
      </div>
      <div className="flex flex-wrap items-center gap-4">
        <h3 className="text-xs font-black uppercase tracking-[0.15em]">
          {t("modals.matchTimeline.operationalTimeline")}
        </h3>
        {LEGEND.map(({ key, tone }) => (
          <span key={key} className="flex items-center gap-1 text-3xs text-muted-foreground">
            <span className={mergeClasses("size-2", tone)} aria-hidden /> {t(key)}
          </span>
        ))}
      </div>
      <ProgressBar entries={firstEntries} duration={match.duration} />
      <FadeInContext value={fadeIn}>
        <div
          ref={setLanes}
          className="min-h-0 flex-1 overflow-auto border border-line"
          data-slot="lanes"
        >
          <div className="grid w-max grid-cols-[14rem_repeat(3,minmax(16rem,max-content))]">
            <div className="sticky top-0 left-0 z-20 border-r border-b border-line bg-background" />
            {PHASES.map((phase) => {
              const Icon = PHASE_ICONS[phase];
              const shown = phaseShown(phase);
              return (
                <div
                  key={phase}
                  data-slot="phase-head"
                  data-phase={phase}
                  data-empty={shown ? undefined : ""}
                  className={mergeClasses(
                    "sticky top-0 z-10 flex items-center gap-2 border-b border-line bg-background px-3 py-2",
                    !shown && "opacity-40",
                  )}
                >
                  {shown && <Icon className="size-4 text-primary" aria-hidden />}
                  <span className="text-xs font-black uppercase">
                    {t(`modals.matchTimeline.phases.${phase}`)}
                  </span>
                  {shown && (
                    <span className="text-3xs text-muted-foreground">
                      {t(`modals.matchTimeline.phases.${phase}Desc`)}
                    </span>
                  )}
                </div>
              );
            })}
            {lanesOf.map(({ puuid, byPhase }, row) => {
              const player = byPuuid.get(puuid);
              const open = openCards.includes(puuid);
              return [
                <button
                  key={`player-${puuid}-${row}`}
                  type="button"
                  data-slot="lane-player"
                  onClick={() => onToggleCard(puuid)}
                  className="sticky left-0 z-10 flex h-[140px] items-center gap-2 border-r border-b border-line bg-background px-3 text-left hover:bg-panel-elevated"
                >
                  <FallbackImage
                    src={championIconUrl(player?.championName ?? "", version)}
                    alt=""
                    className="size-10 border border-line"
                  />
                  <span className="min-w-0 flex-1 truncate text-xs font-bold">
                    {player?.summonerName ?? ""}
                  </span>
                  <SummaryToggleIcon open={open} />
                </button>,
                ...PHASES.map((phase) => {
                  const entries = byPhase[phase];
                  return (
                    <div
                      key={`${phase}-${puuid}-${row}`}
                      data-slot="lane-cell"
                      className="flex h-[140px] items-center gap-2 border-b border-line px-3"
                    >
                      {phaseShown(phase) ? (
                        entries.map((entry) => (
                          <TimelineEventCard
                            key={entry.key}
                            event={entry}
                            version={version}
                            labels={labels}
                          />
                        ))
                      ) : (
                        <span className="text-xs text-muted-foreground">
                          {t("modals.matchTimeline.noEvents")}
                        </span>
                      )}
                    </div>
                  );
                }),
              ];
            })}
          </div>
        </div>
      </FadeInContext>
      {openCards
        .filter((puuid) => selection.includes(puuid))
        .map((puuid, index) => {
          const player = byPuuid.get(puuid);
          if (!player) return null;
          return (
            <PlayerSummaryCard
              key={puuid}
              player={player}
              match={match}
              itemNames={itemNames}
              purchasedItems={purchasedItems.get(puuid) ?? []}
              version={version}
              index={index}
              bounds={bounds}
              onClose={() => onToggleCard(puuid)}
            />
          );
        })}
    </div>
  );
}
