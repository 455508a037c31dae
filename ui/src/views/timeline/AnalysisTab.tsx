import { useCallback, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { analyzeTimeline, filterAnalysis, teamOf } from "./fights/analysis";
import { chooseFocus, resolveFocus, type FocusKind, type FocusRef } from "./fights/focus";
import { FocusPanel } from "./fights/FocusPanel";
import { HighlightsPanel } from "./fights/HighlightsPanel";
import { labelMoments } from "./labels";
import {
  buildLevelTable,
  buildMovement,
  buildRespawnTable,
  markersAt,
  replayWindow,
  scrubberDots,
  type ReplayTables,
} from "./fights/replay";
import { Scrubber } from "./fights/Scrubber";
import { TimelineMap } from "./fights/TimelineMap";
import { useReplay } from "./fights/useReplay";
import { useTimelineAnimation } from "../../queries/useTimelineAnimation";
import type { AnalysisTabProps } from "./tabProps";

// The analysis tab: the highlights on the left, the map replaying the focus in the middle and
// the focus explained on the right. Everything but the markers is built once per answer; the
// markers, the slider and the elapsed time follow the clock, frame by frame while playing,
// without rendering the tab.
export default function AnalysisTab({
  timeline,
  participantIdToChampion,
  region,
  matchId,
  version,
  selectedIds,
  onSelectIds,
  viewedId,
}: AnalysisTabProps) {
  const { t } = useTranslation();
  const analysis = useMemo(() => labelMoments(analyzeTimeline(timeline), t), [timeline, t]);
  const shown = useMemo(() => filterAnalysis(analysis, selectedIds), [analysis, selectedIds]);
  const [focusRef, setFocusRef] = useState<FocusRef | null>(null);
  const focus = useMemo(() => resolveFocus(focusRef, analysis), [focusRef, analysis]);
  const onChoose = useCallback(
    (kind: FocusKind, id: string) => setFocusRef((current) => chooseFocus(current, kind, id)),
    [],
  );
  const championName = useCallback(
    (id: number) => participantIdToChampion.get(id),
    [participantIdToChampion],
  );

  const animation = useTimelineAnimation(region, matchId);
  const tables = useMemo<ReplayTables>(() => {
    const answer = animation.data;
    return {
      movement: buildMovement(timeline, answer),
      levels: buildLevelTable(timeline),
      respawns: buildRespawnTable(timeline, answer),
    };
  }, [timeline, animation.data]);

  const replay = useReplay(useMemo(() => replayWindow(focus, timeline), [focus, timeline]));
  const { window, clock } = replay;
  const deathText = t("modals.matchTimeline.death");
  // The markers at a game time: the map asks for them frame by frame while playing.
  const markersAtTime = useMemo(
    () =>
      window
        ? (time: number) =>
            markersAt(
              tables,
              time,
              focus,
              window,
              analysis.keyMoments,
              (id) => participantIdToChampion.get(id) ?? "",
              deathText,
            )
        : null,
    [tables, focus, window, analysis.keyMoments, participantIdToChampion, deathText],
  );
  const dots = useMemo(
    () => (window ? scrubberDots(window, focus, analysis.keyMoments) : []),
    [window, focus, analysis.keyMoments],
  );

  return (
    <div
      data-slot="analysis-tab"
      data-selected={selectedIds.join(",")}
      data-focus={focusRef ? `${focusRef.kind}:${focusRef.id}` : undefined}
      className="grid min-h-0 flex-1 grid-cols-1 gap-4 overflow-y-auto p-4 xl:grid-cols-[300px_minmax(0,1fr)_400px] xl:overflow-hidden"
    >
      <div
        data-slot="analysis-highlights"
        className="flex max-h-[400px] min-h-0 flex-col xl:max-h-none"
      >
        <HighlightsPanel
          analysis={shown}
          focus={focusRef}
          onChoose={onChoose}
          selectedIds={selectedIds}
          onSelectIds={onSelectIds}
          championName={championName}
          version={version}
        />
      </div>
      <div
        data-slot="analysis-map"
        className="order-first flex min-h-0 flex-col items-center gap-3 xl:order-none xl:overflow-y-auto"
      >
        <div className="w-full xl:w-3/5">
          <TimelineMap
            markersAt={markersAtTime}
            clock={clock}
            frames={replay.frames}
            championName={championName}
            version={version}
            playing={replay.playing}
          />
        </div>
        {window && clock !== null && (
          <div className="w-full xl:w-3/5">
            <Scrubber
              window={window}
              clock={clock}
              playing={replay.playing}
              speed={replay.speed}
              dots={dots}
              frames={replay.frames}
              championName={championName}
              version={version}
              onToggle={replay.toggle}
              onReset={replay.reset}
              onSeek={replay.seek}
              onSpeed={replay.setSpeed}
            />
          </div>
        )}
      </div>
      <div data-slot="analysis-focus" className="flex min-h-0 flex-col">
        <FocusPanel
          focus={focus}
          viewedTeam={teamOf(viewedId ?? 0)}
          selectedIds={selectedIds}
          championName={championName}
          version={version}
        />
      </div>
    </div>
  );
}
