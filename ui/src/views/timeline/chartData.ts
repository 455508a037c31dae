import type { Participant } from "../../core/records/matchRecord";
import { colourOf } from "./players";
import { participantMaps, type Timeline } from "./timelineData";

// The chart tab's data: series per frame, per-player breakdowns, vision counters and the
// death-time estimate. Champion names become series keys, so rows have no prototype.

export type SeriesRow = Record<string, number | string>;

export interface Series {
  puuid: string;
  champion: string;
  colour: string;
}

const newRow = (): SeriesRow => Object.create(null) as SeriesRow;

/** The match's players that the timeline lists, by participant id. */
function playersById(timeline: Timeline, players: readonly Participant[]) {
  const byPuuid = new Map<string, Participant>();
  for (const player of players) if (!byPuuid.has(player.puuid)) byPuuid.set(player.puuid, player);
  const byId = new Map<number, Participant>();
  for (const { id, puuid } of timeline.participants) {
    const player = byPuuid.get(puuid);
    if (player && !byId.has(id)) byId.set(id, player);
  }
  return byId;
}

export function timeSeries(
  timeline: Timeline,
  players: readonly Participant[],
  colours: ReadonlyMap<string, string>,
): { rows: SeriesRow[]; series: Series[] } {
  const byId = playersById(timeline, players);
  const series: Series[] = [];
  const seen = new Set<string>();
  for (const player of byId.values()) {
    if (seen.has(player.championName)) continue;
    seen.add(player.championName);
    series.push({
      puuid: player.puuid,
      champion: player.championName,
      colour: colourOf(colours, player.puuid),
    });
  }
  const rows = timeline.frames.map((frame) => {
    const row = newRow();
    row.time = `${Math.floor(frame.timestamp / 60_000)}m`;
    row.timestamp = frame.timestamp;
    const minutes = frame.timestamp / 60_000 || 1;
    for (const entry of frame.entries) {
      const player = byId.get(entry.participantId);
      if (!player) continue;
      const c = player.championName;
      row[`gold_${c}`] = entry.totalGold;
      row[`xp_${c}`] = Math.round(entry.xp / minutes);
      row[`cs_min_${c}`] =
        Math.round(((entry.minionsKilled + entry.jungleMinionsKilled) / minutes) * 10) / 10;
    }
    return row;
  });
  return { rows, series };
}

const total = (player: Participant, key: string) => {
  const raw = player.raw;
  if (typeof raw !== "object" || raw === null || !Object.hasOwn(raw, key)) return 0;
  const value = (raw as Record<string, unknown>)[key];
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
};

interface PlayerRowBase {
  key: string;
  puuid: string;
  champion: string;
}

export interface BreakdownRows {
  support: (PlayerRowBase & { total_heal: number; shielding: number; healing: number })[];
  tanking: (PlayerRowBase & { total_taken: number; self_mitigated: number; sum: number })[];
  cc: (PlayerRowBase & { cc_time: number })[];
  damage: (PlayerRowBase & { physical: number; magic: number; true_dmg: number; total: number })[];
  objectives: (PlayerRowBase & { buildings: number; objectives: number; total: number })[];
}

const descending = <T>(rows: T[], by: (row: T) => number) => rows.sort((a, b) => by(b) - by(a));

export function breakdownRows(players: readonly Participant[]): BreakdownRows {
  const base = (p: Participant, i: number): PlayerRowBase => ({
    key: `${p.puuid}#${i}`,
    puuid: p.puuid,
    champion: p.championName,
  });
  return {
    support: descending(
      players.map((p, i) => {
        const heal = total(p, "total_heal");
        const shielding = total(p, "total_damage_shielded_on_teammates");
        return { ...base(p, i), total_heal: heal, shielding, healing: heal + shielding };
      }),
      (r) => r.healing,
    ),
    tanking: descending(
      players.map((p, i) => {
        const taken = total(p, "total_damage_taken");
        const mitigated = total(p, "damage_self_mitigated");
        return {
          ...base(p, i),
          total_taken: taken,
          self_mitigated: mitigated,
          sum: taken + mitigated,
        };
      }),
      (r) => r.sum,
    ),
    cc: descending(
      players.map((p, i) => ({ ...base(p, i), cc_time: total(p, "total_time_cc_dealt") })),
      (r) => r.cc_time,
    ),
    damage: descending(
      players.map((p, i) => ({
        ...base(p, i),
        physical: total(p, "physical_damage_dealt_to_champions"),
        magic: total(p, "magic_damage_dealt_to_champions"),
        true_dmg: total(p, "true_damage_dealt_to_champions"),
        total: total(p, "total_damage_dealt_to_champions"),
      })),
      (r) => r.total,
    ),
    objectives: descending(
      players.map((p, i) => {
        const buildings = total(p, "damage_dealt_to_buildings");
        const objectives = total(p, "damage_dealt_to_objectives");
        return { ...base(p, i), buildings, objectives, total: buildings + objectives };
      }),
      (r) => r.total,
    ),
  };
}

export interface VisionRow extends PlayerRowBase {
  placedScore: number;
  killedScore: number;
  objectivesScore: number;
  controlWardsBought: number;
  totalVisionScore: number;
  investment: number;
  efficiency: number;
}

const COUNTED_WARDS = new Set([
  "YELLOW_TRINKET",
  "SIGHT_WARD",
  "VISION_WARD",
  "CONTROL_WARD",
  "BLUE_TRINKET",
  "YELLOW_TRINKET_UPGRADE",
]);
const CONTROL_WARD_ITEM = 2055;

export function visionRows(timeline: Timeline, players: readonly Participant[]): VisionRow[] {
  if (timeline.events.length === 0) return [];
  const { puuidById } = participantMaps(timeline);
  const rows = new Map<string, VisionRow>();
  players.forEach((p, i) => {
    if (rows.has(p.puuid)) return;
    rows.set(p.puuid, {
      key: `${p.puuid}#${i}`,
      puuid: p.puuid,
      champion: p.championName,
      placedScore: 0,
      killedScore: 0,
      objectivesScore: 0,
      controlWardsBought: 0,
      totalVisionScore: 0,
      investment: 0,
      efficiency: 0,
    });
  });
  const rowOf = (id: number) => {
    const puuid = puuidById.get(id);
    return puuid === undefined ? undefined : rows.get(puuid);
  };
  for (const event of timeline.events) {
    if (event.type === "WARD_PLACED") {
      // The placer is named by `participant_id` in some answers and by `creator_id` in others.
      const row = rowOf(event.participantId || event.creatorId);
      if (row && (event.wardType === null || COUNTED_WARDS.has(event.wardType))) {
        row.placedScore += 1;
        row.totalVisionScore += 1;
      }
    } else if (event.type === "WARD_KILL") {
      const row = rowOf(event.killerId);
      if (row) {
        row.killedScore += 1;
        row.totalVisionScore += 1;
      }
    } else if (event.type === "ELITE_MONSTER_KILL") {
      const row = rowOf(event.killerId);
      if (row) row.objectivesScore += 1;
    } else if (event.type === "ITEM_PURCHASED" && event.itemId === CONTROL_WARD_ITEM) {
      const row = rowOf(event.participantId);
      if (row) row.controlWardsBought += 1;
    }
  }
  const list = [...rows.values()];
  for (const row of list) {
    row.investment = row.controlWardsBought * 75;
    row.efficiency = row.totalVisionScore / (row.controlWardsBought || 1);
  }
  return descending(list, (r) => r.totalVisionScore);
}

/** The first row with the highest value; a later row must be strictly higher to win. */
function leader<T>(rows: readonly T[], by: (row: T) => number): T | null {
  let best: T | null = null;
  for (const row of rows) if (best === null || by(row) > by(best)) best = row;
  return best;
}

export function visionLeaders(rows: readonly VisionRow[]) {
  return {
    visionLeader: rows[0] ?? null,
    topInvestor: leader(rows, (r) => r.investment),
    mostEfficient: leader(rows, (r) => r.efficiency),
  };
}

const DEATH_BAR_FALLBACK = "#52525b";

export interface DeathRow {
  champion: string;
  duration: number;
  colour: string;
}

/** Seconds a victim of this level waits, by the tab's own estimate (halves round up). */
export const estimatedDeathSeconds = (level: number) =>
  Math.round((level > 0 ? level : 1) * 2.5 + 7);

export function deathRows(
  timeline: Timeline,
  players: readonly Participant[],
  colours: ReadonlyMap<string, string>,
): DeathRow[] {
  if (timeline.events.length === 0) return [];
  const seconds = new Map<string, number>();
  const colourByChampion = new Map<string, string>();
  for (const p of players) {
    if (!seconds.has(p.championName)) seconds.set(p.championName, 0);
    if (!colourByChampion.has(p.championName))
      colourByChampion.set(p.championName, colourOf(colours, p.puuid));
  }
  const byId = playersById(timeline, players);
  for (const event of timeline.events) {
    if (event.type !== "CHAMPION_KILL") continue;
    const victim = byId.get(event.victimId);
    if (!victim) continue;
    const frame = timeline.frames.find(
      (f) => f.timestamp <= event.timestamp && f.timestamp > event.timestamp - 60_000,
    );
    const level = frame?.entries.find((e) => e.participantId === event.victimId)?.level ?? 1;
    seconds.set(
      victim.championName,
      (seconds.get(victim.championName) ?? 0) + estimatedDeathSeconds(level),
    );
  }
  return descending(
    [...seconds].map(([champion, duration]) => ({
      champion,
      duration,
      colour: colourByChampion.get(champion) ?? DEATH_BAR_FALLBACK,
    })),
    (r) => r.duration,
  );
}

// Emphasis of the selected players; an empty selection emphasises nobody.
/** The line charts' legend entries: by name, in code-unit order (stable for equal names). */
export const legendOrder = (series: readonly Series[]): Series[] =>
  [...series].sort((a, b) => (a.champion < b.champion ? -1 : a.champion > b.champion ? 1 : 0));

export function lineEmphasis(puuid: string, selection: readonly string[]) {
  if (selection.length === 0) return { strokeWidth: 1.5, opacity: 0.8 };
  return selection.includes(puuid)
    ? { strokeWidth: 3, opacity: 1 }
    : { strokeWidth: 1.5, opacity: 0.05 };
}

export type BarChartKind = "breakdown" | "vision" | "death";
const EMPTY_SELECTION_OPACITY: Readonly<Record<BarChartKind, number>> = {
  breakdown: 0.8,
  vision: 0.6,
  death: 0.7,
};

export function barOpacity(
  kind: BarChartKind,
  puuid: string,
  selection: readonly string[],
): number {
  if (selection.length === 0) return EMPTY_SELECTION_OPACITY[kind];
  return selection.includes(puuid) ? 1 : 0.1;
}

/** Whether a bar's tooltip may show: not for a player outside a non-empty selection. */
export const tooltipShown = (puuid: string, selection: readonly string[]) =>
  selection.length === 0 || selection.includes(puuid);
