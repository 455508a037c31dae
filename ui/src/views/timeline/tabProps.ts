import type { MatchTimeline } from "../../core/records/matches";
import type { Match, Participant } from "../../core/records/matchRecord";
import type { EventFilter } from "./playerEvents";
import type { Timeline } from "./timelineData";

// What the timeline view hands its tabs.

/** The "Análisis" tab (fights, trades, key moments and the map replay), shown with a timeline. */
export interface AnalysisTabProps {
  /** The answer as its reader left it. */
  timeline: MatchTimeline;
  /** The same answer, already checked (participants 1..10, numeric frames). */
  checkedTimeline: Timeline;
  participantIdToChampion: ReadonlyMap<number, string>;
  region: string;
  matchId: string;
  version: string;
  /** The selection as participant ids; selected puuids the timeline does not list are dropped. */
  selectedIds: readonly number[];
  /** Takes participant ids; unknown ids are dropped; the store's player is left as it is. */
  onSelectIds: (ids: readonly number[]) => void;
  /** Player colour by participant id, in the shared palette. */
  colourOfId: (id: number) => string;
  /** The participant id of the player the timeline is read for, when the timeline lists them. */
  viewedId?: number;
}

export interface ChartsTabProps {
  timeline: Timeline;
  players: readonly Participant[];
  version: string;
  selection: readonly string[];
  colours: ReadonlyMap<string, string>;
}

/** What the chart library is warmed with before the charts tab is first shown. */
export type ChartsWarmUpData = Omit<ChartsTabProps, "selection">;

export interface EventsTabProps {
  match: Match;
  players: readonly Participant[];
  timeline: Timeline | null;
  selection: readonly string[];
  participantIdToChampion: ReadonlyMap<number, string>;
  version: string;
  itemNames: ReadonlyMap<number, string>;
  filter: EventFilter;
  onFilter: (filter: EventFilter) => void;
  openCards: readonly string[];
  onToggleCard: (puuid: string) => void;
}
