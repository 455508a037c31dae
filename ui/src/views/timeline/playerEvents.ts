import type { Match } from "../../core/records/matchRecord";
import { clockTime } from "../../components/matchFormats";
import {
  deathPingUrl,
  killPingUrl,
  laneName,
  monsterIconUrl,
  storeIconUrl,
  structureIconUrl,
  towerTierName,
  trashIconUrl,
} from "./assets";
import { participantMaps, teamOf, type Timeline, type TimelineEventRecord } from "./timelineData";

// Each selected player's story as lanes of cards: kills, purchases and sales, objectives and
// structures of the player's team, and the end of the game.

export type EventKind = "kill" | "item" | "objective" | "building" | "end";
export type EventLabel =
  "kill" | "assist" | "death" | "item" | "venta" | "objective" | "building" | "end";
export type Phase = "early" | "mid" | "late";
export type Impact = "High" | "Medium" | "Critical";
export type EventFilter = "all" | "kill" | "item" | "objective" | "building";

export const EVENT_FILTERS: readonly EventFilter[] = [
  "all",
  "kill",
  "item",
  "objective",
  "building",
];
export const PHASES: readonly Phase[] = ["early", "mid", "late"];

export interface PlayerTimelineEvent {
  /** Unique within a lane: the source event's position in the answer, or "end". */
  key: string;
  type: EventKind;
  label: EventLabel;
  phase: Phase;
  time: string;
  timestamp: number;
  title: string;
  impact: Impact;
  icon: string | null;
  gold: number;
  killer?: string;
  victim?: string;
  assists?: string[];
  item_id?: number;
  items?: number[];
  monster_type?: string;
  monster_sub_type?: string;
  /** A structure's codes, named in the reader's language where the card is drawn. */
  structure?: { buildingType: string; towerType: string; laneType: string };
}

export function phaseOf(timestamp: number): Phase {
  const minute = Math.floor(timestamp / 60_000);
  return minute < 10 ? "early" : minute < 20 ? "mid" : "late";
}

const MERGE_WINDOW_MS = 10_000;
/** The name given to a participant the match does not know, such as the killer of an execution. */
export const NO_CHAMPION = "None";
const NONE = NO_CHAMPION;

const OBJECTIVE_TITLES = new Map<string, string>([
  ["DRAGON", "Dragón Asegurado"],
  ["BARON_NASHOR", "Barón Nashor"],
  ["HORDE", "Larvas del Vacío"],
]);

/** The team that took an objective or structure: the killer's, else the event's team. */
function securingTeam(event: TimelineEventRecord): number {
  if (event.killerId > 0) return teamOf(event.killerId);
  return event.teamId;
}

// A structure carries its owner in `team_id`, so without a killer the other team destroyed it.
function destroyingTeam(event: TimelineEventRecord): number {
  if (event.killerId > 0) return teamOf(event.killerId);
  return event.teamId === 100 ? 200 : 100;
}

function buildingTitle(event: TimelineEventRecord): { title: string; icon: string } {
  const type = event.buildingType.toUpperCase();
  if (type.includes("TOWER")) {
    const parts = ["Torre", towerTierName(event.towerType), laneName(event.laneType)];
    return { title: parts.filter(Boolean).join(" "), icon: structureIconUrl("TOWER") };
  }
  if (type.includes("INHIBITOR")) {
    const parts = ["Inhibidor", laneName(event.laneType)];
    return { title: parts.filter(Boolean).join(" "), icon: structureIconUrl("INHIBITOR") };
  }
  return { title: "Estructura Caída", icon: structureIconUrl("TOWER") };
}

function entry(
  event: TimelineEventRecord,
  fields: Omit<PlayerTimelineEvent, "key" | "phase" | "time" | "timestamp">,
): PlayerTimelineEvent {
  return {
    key: String(event.index),
    phase: phaseOf(event.timestamp),
    time: clockTime(event.timestamp),
    timestamp: event.timestamp,
    ...fields,
  };
}

const ITEM_TYPES = new Set(["ITEM_PURCHASED", "ITEM_SOLD", "ITEM_DESTROYED", "ITEM_UNDO"]);

function laneOf(
  participantId: number,
  timeline: Timeline,
  itemNames: ReadonlyMap<number, string>,
  champions: ReadonlyMap<number, string>,
): PlayerTimelineEvent[] {
  const team = teamOf(participantId);
  const champion = (id: number) => champions.get(id) ?? NONE;
  const list: PlayerTimelineEvent[] = [];
  // A player the timeline does not list has no team and takes part in nothing.
  if (participantId === 0) return list;
  for (const event of timeline.events) {
    if (event.type === "CHAMPION_KILL") {
      const isKiller = event.killerId === participantId;
      const isAssist = event.assists.includes(participantId);
      const isVictim = event.victimId === participantId;
      if (!isKiller && !isAssist && !isVictim) continue;
      const label: EventLabel = isKiller ? "kill" : isAssist ? "assist" : "death";
      list.push(
        entry(event, {
          type: "kill",
          label,
          title:
            label === "kill"
              ? "Eliminación Enemiga"
              : label === "assist"
                ? "Asistencia Clave"
                : "Muerte en Combate",
          impact: label === "death" ? "Medium" : "High",
          icon: label === "death" ? deathPingUrl() : killPingUrl(),
          // The gold of a kill goes to its killer: a death earns its victim nothing.
          gold: label === "death" ? 0 : event.goldReward,
          killer: champion(event.killerId),
          victim: champion(event.victimId),
          assists: event.assists.map(champion),
        }),
      );
    } else if (ITEM_TYPES.has(event.type)) {
      if (event.participantId !== participantId) continue;
      // A destroyed item was used up (a potion, a ward), not sold: it makes no card.
      if (event.type === "ITEM_DESTROYED") continue;
      const name = itemNames.get(event.itemId);
      if (name === undefined) continue;
      if (event.type === "ITEM_UNDO") {
        for (let i = list.length - 1; i >= 0; i--) {
          if (list[i].type === "item" && list[i].item_id === event.itemId) {
            list.splice(i, 1);
            break;
          }
        }
        continue;
      }
      const sale = event.type !== "ITEM_PURCHASED";
      list.push(
        entry(event, {
          type: "item",
          label: sale ? "venta" : "item",
          title: name,
          impact: "Medium",
          icon: sale ? trashIconUrl() : storeIconUrl(),
          gold: event.goldReward,
          item_id: event.itemId,
        }),
      );
    } else if (event.type === "ELITE_MONSTER_KILL") {
      if (securingTeam(event) !== team) continue;
      list.push(
        entry(event, {
          type: "objective",
          label: "objective",
          title: OBJECTIVE_TITLES.get(event.monsterType) ?? "Objetivo Neutral",
          impact: "Critical",
          icon: monsterIconUrl(event.monsterType, event.monsterSubType),
          gold: event.goldReward,
          monster_type: event.monsterType,
          monster_sub_type: event.monsterSubType,
        }),
      );
    } else if (event.type === "BUILDING_KILL") {
      if (destroyingTeam(event) !== team) continue;
      const { title, icon } = buildingTitle(event);
      const structure = {
        buildingType: event.buildingType,
        towerType: event.towerType,
        laneType: event.laneType,
      };
      list.push(
        entry(event, {
          type: "building",
          label: "building",
          title,
          impact: "High",
          icon,
          gold: event.goldReward,
          structure,
        }),
      );
    }
  }
  return list;
}

// Purchases (or sales) within ten seconds of the first of their run fold into one card.
function mergeItems(list: readonly PlayerTimelineEvent[]): PlayerTimelineEvent[] {
  const kept: PlayerTimelineEvent[] = [];
  for (const current of list) {
    const previous = kept[kept.length - 1];
    if (
      current.type === "item" &&
      previous?.type === "item" &&
      previous.label === current.label &&
      Math.abs(current.timestamp - previous.timestamp) <= MERGE_WINDOW_MS
    ) {
      kept[kept.length - 1] = {
        ...previous,
        items: [...(previous.items ?? [previous.item_id ?? 0]), current.item_id ?? 0],
        title: previous.label === "venta" ? "Suministros Vendidos" : "Suministros Adquiridos",
      };
      continue;
    }
    kept.push(current);
  }
  return kept;
}

function endEntry(match: Match): PlayerTimelineEvent {
  const timestamp = match.duration * 1000;
  return {
    key: "end",
    type: "end",
    label: "end",
    phase: "late",
    time: clockTime(timestamp),
    timestamp,
    title: match.win ? "Nexo Destruido" : "Derrota Táctica",
    impact: "High",
    icon: structureIconUrl("NEXUS"),
    gold: 0,
  };
}

/** Item ids the player bought and kept through undos; sales and destructions remove nothing. */
function purchasedItemsOf(participantId: number, timeline: Timeline): number[] {
  const items: number[] = [];
  if (participantId === 0) return items;
  for (const event of timeline.events) {
    if (event.participantId !== participantId) continue;
    if (event.type === "ITEM_PURCHASED") items.push(event.itemId);
    else if (event.type === "ITEM_UNDO") {
      const at = items.lastIndexOf(event.itemId);
      if (at >= 0) items.splice(at, 1);
    }
  }
  return items;
}

export interface PlayerEvents {
  events: Map<string, PlayerTimelineEvent[]>;
  purchasedItems: Map<string, number[]>;
}

export function buildPlayerEvents(
  match: Match | null,
  timeline: Timeline | null,
  selection: readonly string[],
  itemNames: ReadonlyMap<number, string>,
  filter: EventFilter,
  champions: ReadonlyMap<number, string>,
): PlayerEvents {
  const events = new Map<string, PlayerTimelineEvent[]>();
  const purchasedItems = new Map<string, number[]>();
  if (!match || !timeline) return { events, purchasedItems };
  const { idByPuuid } = participantMaps(timeline);
  for (const puuid of selection) {
    if (events.has(puuid)) continue;
    const id = idByPuuid.get(puuid) ?? 0;
    const lane = mergeItems(laneOf(id, timeline, itemNames, champions));
    lane.push(endEntry(match));
    // A stable sort: equal timestamps keep their order.
    lane.sort((a, b) => a.timestamp - b.timestamp);
    events.set(
      puuid,
      filter === "all" ? lane : lane.filter((e) => e.type === filter || e.type === "end"),
    );
    purchasedItems.set(puuid, purchasedItemsOf(id, timeline));
  }
  return { events, purchasedItems };
}

/** Where a mark sits on the progress bar, in percent, kept on the bar. */
export function markPosition(timestamp: number, durationSeconds: number): number | null {
  if (!(durationSeconds > 0) || !Number.isFinite(timestamp)) return null;
  return Math.min(100, Math.max(0, (timestamp / (durationSeconds * 1000)) * 100));
}
