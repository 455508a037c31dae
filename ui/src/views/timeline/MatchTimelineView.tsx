import { useCallback, useEffect, useEffectEvent, useMemo, useState } from "react";
import { ArrowLeft, BarChart3, ListOrdered, Loader2, Map as MapIcon, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { mergeClasses } from "../../components/mergeClasses";
import { addressVersion } from "../../core/version";
import { appStore } from "../../stores/appStore";
import { dialogOf, shownDialogName, uiStore } from "../../stores/uiStore";
import { allPlayers, readMatch } from "../../core/records/matchRecord";
import type { EventFilter } from "./playerEvents";
import { championMap, colourOf, defaultPlayer, playerColours } from "./players";
import { selectionReducer, type SelectionAction } from "./selection";
import { SelectorBar } from "./SelectorBar";
import { participantMaps, readTimeline } from "./timelineData";
import { EventsTab } from "./EventsTab";
import AnalysisTab from "./AnalysisTab";
import { ChartsSlot, preloadChartsTabWhenIdle } from "./ChartsSlot";
import { useItemNames } from "./useItemNames";
import { useMatchTimeline } from "../../queries/useTimeline";
import type { TranslationKey } from "../../i18n/keys";

type Tab = "analysis" | "charts" | "events";
const TABS: readonly { id: Tab; key: TranslationKey; icon: typeof MapIcon }[] = [
  { id: "analysis", key: "modals.matchTimeline.analysisTab", icon: MapIcon },
  { id: "charts", key: "modals.matchTimeline.chartsTab", icon: BarChart3 },
  { id: "events", key: "modals.matchTimeline.eventsTab", icon: ListOrdered },
];

export default function MatchTimelineView() {
  const { t } = useTranslation();
  const dialog = uiStore((state) => dialogOf(state, "matchTimeline"));
  const selectedMatch = dialog?.match;
  const storePlayer = dialog?.puuid ?? null;
  const setStorePlayer = uiStore((state) => state.setMatchTimelinePuuid);
  const active = uiStore((state) => shownDialogName(state) === "matchTimeline");
  const stackDepth = uiStore((state) => state.navigationStack.length);
  const goBack = uiStore((state) => state.goBack);
  const closeAllModals = uiStore((state) => state.closeAllModals);
  const region = appStore((state) => state.selectedRegion) ?? "la1";
  const summonerPuuid = appStore((state) => state.summonerData?.puuid ?? null);
  const version = addressVersion(appStore((state) => state.dataDragonVersion));

  const match = useMemo(() => readMatch(selectedMatch), [selectedMatch]);
  const query = useMatchTimeline(region, match?.id ?? "", active);
  const timeline = useMemo(() => readTimeline(query.data), [query.data]);
  const players = useMemo(() => allPlayers(match), [match]);
  const colours = useMemo(() => playerColours(timeline, players), [timeline, players]);
  const champions = useMemo(() => championMap(timeline, players), [timeline, players]);
  const fallbackPlayer = useMemo(
    () => (match ? defaultPlayer(match.allies, match.enemies, summonerPuuid) : null),
    [match, summonerPuuid],
  );

  const [tab, setTab] = useState<Tab>("analysis");
  const [selection, setSelection] = useState<string[]>([]);
  const [filter, setFilter] = useState<EventFilter>("all");
  const [openCards, setOpenCards] = useState<string[]>([]);
  const itemNames = useItemNames(version);

  const dispatch = useCallback(
    (action: SelectionAction) => {
      const next = selectionReducer({ selected: selection, storePlayer }, action);
      if (next.selected !== selection) setSelection(next.selected);
      if (next.storePlayer !== storePlayer) setStorePlayer(next.storePlayer);
    },
    [selection, storePlayer, setStorePlayer],
  );

  // The selection is never left empty while the match has players. It settles when the store's
  // player, the default player or the selection's size changes, not on every new selection.
  const settle = useEffectEvent(() => dispatch({ type: "settle", defaultPlayer: fallbackPlayer }));
  useEffect(() => {
    settle();
  }, [storePlayer, fallbackPlayer, selection.length]);

  // The charts chunk arrives while the first tab is looked at, not when the charts are asked for.
  useEffect(
    () => preloadChartsTabWhenIdle(timeline ? { timeline, players, version, colours } : null),
    [timeline, players, version, colours],
  );

  // Players who leave the selection lose their summary card.
  useEffect(() => {
    setOpenCards((open) => {
      const kept = open.filter((puuid) => selection.includes(puuid));
      return kept.length === open.length ? open : kept;
    });
  }, [selection]);

  const { idByPuuid, puuidById } = useMemo(() => participantMaps(timeline), [timeline]);
  const selectedIds = useMemo(
    () =>
      selection.map((puuid) => idByPuuid.get(puuid)).filter((id): id is number => id !== undefined),
    [selection, idByPuuid],
  );
  const onSelectIds = useCallback(
    (ids: readonly number[]) =>
      dispatch({
        type: "set",
        puuids: ids.map((id) => puuidById.get(id)).filter((p): p is string => p !== undefined),
      }),
    [dispatch, puuidById],
  );
  const viewedPuuid = storePlayer ?? fallbackPlayer;
  const viewedId = viewedPuuid === null ? undefined : idByPuuid.get(viewedPuuid);
  const colourOfId = useCallback(
    (id: number) => colourOf(colours, puuidById.get(id) ?? ""),
    [colours, puuidById],
  );
  const onToggleCard = useCallback(
    (puuid: string) =>
      setOpenCards((open) =>
        open.includes(puuid) ? open.filter((p) => p !== puuid) : [...open, puuid],
      ),
    [],
  );

  if (!match) return <div data-view="match-timeline" data-state="empty" />;

  return (
    <div
      data-view="match-timeline"
      data-state={query.isError ? "error" : timeline ? "ready" : "loading"}
      className="flex min-h-0 flex-1 flex-col"
    >
      <header className="flex flex-wrap items-center gap-4 border-b border-line px-6 py-4">
        {stackDepth > 1 && (
          <Button
            variant="ghost"
            size="icon-sm"
            onClick={goBack}
            aria-label={t("common.back")}
            data-slot="back"
          >
            <ArrowLeft />
          </Button>
        )}
        <div className="flex flex-col">
          <h2 className="text-xl font-black uppercase">{t("modals.matchTimeline.timeline")}</h2>
          <span className="text-xs text-muted-foreground">
            {t("modals.matchTimeline.strategicDeployment")}
          </span>
        </div>
        <span
          className={mergeClasses(
            "border px-2 py-0.5 text-xs font-black uppercase",
            match.win
              ? "border-success-500/60 text-success-400"
              : "border-error-500/60 text-error-400",
          )}
        >
          {t(match.win ? "modals.matchDetail.victory" : "modals.matchDetail.defeat")}
        </span>
        <div className="ml-auto flex gap-1" role="tablist">
          {TABS.map(({ id, key, icon: Icon }) => (
            <Button
              key={id}
              role="tab"
              aria-selected={tab === id}
              size="sm"
              variant={tab === id ? "default" : "ghost"}
              onClick={() => setTab(id)}
              data-slot={`tab-${id}`}
            >
              <Icon /> {t(key)}
            </Button>
          ))}
        </div>
        <Button
          variant="ghost"
          size="icon-sm"
          onClick={closeAllModals}
          aria-label={t("common.close")}
          data-slot="close"
        >
          <X />
        </Button>
      </header>
      <SelectorBar
        allies={match.allies}
        enemies={match.enemies}
        selection={selection}
        colours={colours}
        version={version}
        onToggle={(puuid) => dispatch({ type: "toggle", puuid })}
        onSelectAll={() => dispatch({ type: "selectAll", players: players.map((p) => p.puuid) })}
        onDeselectAll={() => dispatch({ type: "deselectAll" })}
      />
      {query.isError && (
        <p
          role="alert"
          data-slot="timeline-error"
          className="border-b border-destructive/40 bg-destructive/10 px-6 py-2 text-xs text-destructive"
        >
          {t("modals.matchTimeline.loadError")}
        </p>
      )}
      {!timeline && !query.isError && (
        <p
          role="status"
          data-slot="timeline-loading"
          className="flex items-center gap-2 border-b border-line px-6 py-2 text-xs text-muted-foreground"
        >
          <Loader2 className="size-3.5 animate-spin" aria-hidden />
          {t("modals.matchTimeline.states.loading")}
        </p>
      )}
      {/* Without frames there is nothing to place on the map or chart; the events still list. */}
      {timeline && timeline.frames.length === 0 && tab !== "events" && (
        <p
          role="status"
          data-slot="timeline-no-frames"
          className="border-b border-line px-6 py-2 text-xs text-muted-foreground"
        >
          {t("modals.matchTimeline.states.noFrames")}
        </p>
      )}
      <div className="relative flex min-h-0 flex-1 flex-col overflow-hidden">
        {tab === "analysis" && timeline && query.data && (
          <AnalysisTab
            timeline={query.data}
            checkedTimeline={timeline}
            participantIdToChampion={champions}
            region={region}
            matchId={match.id}
            version={version}
            selectedIds={selectedIds}
            onSelectIds={onSelectIds}
            colourOfId={colourOfId}
            viewedId={viewedId}
          />
        )}
        {tab === "charts" && timeline && (
          <ChartsSlot
            timeline={timeline}
            players={players}
            version={version}
            selection={selection}
            colours={colours}
          />
        )}
        {tab === "events" && (
          <EventsTab
            match={match}
            players={players}
            timeline={timeline}
            selection={selection}
            participantIdToChampion={champions}
            version={version}
            itemNames={itemNames}
            filter={filter}
            onFilter={setFilter}
            openCards={openCards}
            onToggleCard={onToggleCard}
          />
        )}
      </div>
    </div>
  );
}
