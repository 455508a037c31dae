// A match's champion kills grouped into team fights and trades, its key moments (epic monsters
// and structures), and how much each participant fought in a window of time, measured from
// the frames' running totals. Pure: no React, no fetching.
import type {
  CombatStats,
  MapPosition,
  MatchTimeline,
  ParticipantFrame,
  TimelineEvent,
  TimelineFrame,
} from "../../../core/records/matches";
import { finite, text } from "../../../core/records/read";

export interface TeamFight {
  id: string;
  startTime: number;
  endTime: number;
  kills: TimelineEvent[];
  participants: number[];
  team1Kills: number;
  team2Kills: number;
  stats: CombatStats;
}

export interface Trade {
  id: string;
  timestamp: number;
  killerId: number;
  victimId: number;
  position?: MapPosition;
  stats: CombatStats;
}

export interface KeyMoment {
  id: string;
  type: "objective" | "building";
  timestamp: number;
  title: string;
  description: string;
  position?: MapPosition;
  participantId?: number;
  // The team that took the objective or destroyed the structure (100 blue, 200 red), when known.
  killerTeamId?: number;
  killerId?: number;
  victimId?: number;
  assists: number[];
  goldReward?: number;
  monsterType?: string;
  monsterSubType?: string;
  buildingType?: string;
  towerType?: string;
  laneType?: string;
  stats?: CombatStats;
}

export interface TimelineAnalysis {
  teamFights: TeamFight[];
  trades: Trade[];
  keyMoments: KeyMoment[];
}

const FIGHT_MARGIN_MS = 5_000;
const FIGHT_GAP_MS = 30_000;
const TRADE_BEFORE_MS = 5_000;
const TRADE_AFTER_MS = 2_000;

function participantId(value: unknown): number {
  const id = finite(value);
  return Number.isInteger(id) && id > 0 ? id : 0;
}

// A name, where an empty one counts as none.
const name = (value: unknown): string | undefined => text(value) || undefined;

function position(value: unknown): MapPosition | undefined {
  if (typeof value !== "object" || value === null) return undefined;
  const { x, y } = value as { x?: unknown; y?: unknown };
  if (
    typeof x !== "number" ||
    typeof y !== "number" ||
    !Number.isFinite(x) ||
    !Number.isFinite(y)
  ) {
    return undefined;
  }
  return { x, y };
}

export function teamOf(id: number): 100 | 200 | null {
  if (id >= 1 && id <= 5) return 100;
  if (id >= 6 && id <= 10) return 200;
  return null;
}

function framesOf(timeline: MatchTimeline | null | undefined): TimelineFrame[] {
  return Array.isArray(timeline?.frames) ? timeline.frames : [];
}

// The last frame at or before t (else the first); frames are in ascending time order.
function frameIndexAtOrBefore(frames: readonly TimelineFrame[], t: number): number {
  let found = -1;
  let lo = 0;
  let hi = frames.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (finite(frames[mid].timestamp) <= t) {
      found = mid;
      lo = mid + 1;
    } else hi = mid - 1;
  }
  return found === -1 ? 0 : found;
}

// The first frame at or after t (else the last).
function frameIndexAtOrAfter(frames: readonly TimelineFrame[], t: number): number {
  let found = -1;
  let lo = 0;
  let hi = frames.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (finite(frames[mid].timestamp) >= t) {
      found = mid;
      hi = mid - 1;
    } else lo = mid + 1;
  }
  return found === -1 ? frames.length - 1 : found;
}

function participantFrame(
  frame: TimelineFrame | undefined,
  id: number,
): ParticipantFrame | undefined {
  const list = Array.isArray(frame?.participant_frames) ? frame.participant_frames : [];
  return list.find((entry) => entry?.participant_id === id);
}

function emptyStats(): CombatStats {
  return {
    totalDamageDealt: 0,
    totalDamageTaken: 0,
    totalDamageToObjectives: 0,
    totalTimeCCing: 0,
    participants: [],
  };
}

// What each participant did between two times, from the difference of the frames around
// them. Every figure is at least 0, even when a later frame holds a smaller total.
export function combatStatsBetween(
  frames: readonly TimelineFrame[],
  start: number,
  end: number,
  ids: readonly number[],
): CombatStats {
  const stats = emptyStats();
  if (frames.length === 0) return stats;
  const beforeIndex = frameIndexAtOrBefore(frames, start);
  let afterIndex = frameIndexAtOrAfter(frames, end);
  if (finite(frames[beforeIndex].timestamp) === finite(frames[afterIndex].timestamp))
    afterIndex += 1;
  const before = frames[beforeIndex];
  const after = frames[afterIndex];
  for (const id of ids) {
    const b = participantFrame(before, id);
    const a = participantFrame(after, id);
    if (!a || !b) continue;
    const row = {
      participantId: id,
      damageDealt: Math.max(
        0,
        finite(a.total_damage_to_champions) - finite(b.total_damage_to_champions),
      ),
      damageTaken: Math.max(0, finite(a.total_damage_taken) - finite(b.total_damage_taken)),
      damageToObjectives: Math.max(
        0,
        finite(a.total_damage_done) -
          finite(a.total_damage_to_champions) -
          (finite(b.total_damage_done) - finite(b.total_damage_to_champions)),
      ),
      timeCCing: Math.max(
        0,
        finite(a.time_enemy_spent_controlled) - finite(b.time_enemy_spent_controlled),
      ),
    };
    stats.participants.push(row);
    stats.totalDamageDealt += row.damageDealt;
    stats.totalDamageTaken += row.damageTaken;
    stats.totalDamageToObjectives += row.damageToObjectives;
    stats.totalTimeCCing += row.timeCCing;
  }
  return stats;
}

// A kill event's own combat statistics, when it carries a well-formed record.
function ownStats(event: TimelineEvent): CombatStats | undefined {
  const stats = event.combat_stats;
  if (typeof stats !== "object" || stats === null) return undefined;
  const rows = Array.isArray(stats.participants) ? stats.participants : [];
  return {
    totalDamageDealt: finite(stats.totalDamageDealt),
    totalDamageTaken: finite(stats.totalDamageTaken),
    totalDamageToObjectives: finite(stats.totalDamageToObjectives),
    totalTimeCCing: finite(stats.totalTimeCCing),
    participants: rows
      .filter((row) => typeof row === "object" && row !== null)
      .map((row) => ({
        participantId: participantId(row.participantId),
        damageDealt: finite(row.damageDealt),
        damageTaken: finite(row.damageTaken),
        damageToObjectives: finite(row.damageToObjectives),
        timeCCing: finite(row.timeCCing),
      })),
  };
}

function assistsOf(event: TimelineEvent): number[] {
  return Array.isArray(event.assists)
    ? event.assists.map(participantId).filter((id) => id > 0)
    : [];
}

interface Group {
  startTime: number;
  endTime: number;
  kills: { event: TimelineEvent; index: number }[];
}

function closeGroup(group: Group, frames: readonly TimelineFrame[], out: TimelineAnalysis) {
  if (group.kills.length >= 3) {
    const participants: number[] = [];
    const seen = new Set<number>();
    const add = (id: number) => {
      if (id > 0 && !seen.has(id)) {
        seen.add(id);
        participants.push(id);
      }
    };
    let team1Kills = 0;
    let team2Kills = 0;
    for (const { event } of group.kills) {
      const killer = participantId(event.killer_id);
      add(killer);
      add(participantId(event.victim_id));
      assistsOf(event).forEach(add);
      const team = teamOf(killer);
      if (team === 100) team1Kills += 1;
      else if (team === 200) team2Kills += 1;
    }
    const first = group.kills[0].event;
    out.teamFights.push({
      id: `fight-${finite(first.timestamp)}`,
      startTime: group.startTime,
      endTime: group.endTime,
      kills: group.kills.map(({ event }) => event),
      participants,
      team1Kills,
      team2Kills,
      stats: combatStatsBetween(frames, group.startTime, group.endTime, participants),
    });
    return;
  }
  for (const { event, index } of group.kills) {
    const t = finite(event.timestamp);
    const killerId = participantId(event.killer_id);
    const victimId = participantId(event.victim_id);
    const ids = [killerId, victimId, ...assistsOf(event)].filter((id) => id > 0);
    out.trades.push({
      // Two kills can share a millisecond (one spell, two champions): the event's index keeps
      // the ids apart.
      id: `trade-${t}-${index}`,
      timestamp: t,
      killerId,
      victimId,
      position: position(event.position),
      stats:
        ownStats(event) ?? combatStatsBetween(frames, t - TRADE_BEFORE_MS, t + TRADE_AFTER_MS, ids),
    });
  }
}

const TOWER_TIER_NAMES = new Map([
  ["OUTER_TURRET", "Exterior"],
  ["INNER_TURRET", "Central"],
  ["BASE_TURRET", "de Inhibidor"],
  ["NEXUS_TURRET", "de Nexo"],
]);

const LANE_NAMES = new Map([
  ["TOP_LANE", "Superior"],
  ["MID_LANE", "Central"],
  ["BOT_LANE", "Inferior"],
]);

function towerTierName(towerType: string | undefined): string | undefined {
  return towerType === undefined ? undefined : (TOWER_TIER_NAMES.get(towerType) ?? towerType);
}

function teamWord(team: number): string {
  return team === 100 ? "Azul" : "Rojo";
}

// The team that destroyed a structure: the killer's, else the team other than the owner
// (`team_id`), else judged by the participant as the events carry it.
function destroyingTeam(event: TimelineEvent): 100 | 200 {
  const killerTeam = teamOf(participantId(event.killer_id));
  if (killerTeam) return killerTeam;
  const owner = finite(event.team_id);
  if (owner === 100) return 200;
  if (owner === 200) return 100;
  return teamOf(participantId(event.participant_id)) ?? 200;
}

function keyMoment(event: TimelineEvent, index: number): KeyMoment | null {
  const t = finite(event.timestamp);
  const common = {
    id: `event-${index}-${t}`,
    timestamp: t,
    position: position(event.position),
    participantId:
      participantId(event.participant_id) ||
      participantId(event.killer_id) ||
      participantId(event.creator_id) ||
      undefined,
    killerId: participantId(event.killer_id) || undefined,
    victimId: participantId(event.victim_id) || undefined,
    assists: assistsOf(event),
    goldReward:
      typeof event.gold_reward === "number" && Number.isFinite(event.gold_reward)
        ? event.gold_reward
        : undefined,
    monsterType: name(event.monster_type),
    monsterSubType: name(event.monster_sub_type),
    buildingType: name(event.building_type),
    towerType: name(event.tower_type),
    laneType: name(event.lane_type),
    stats: ownStats(event),
  };
  if (event.event_type === "ELITE_MONSTER_KILL") {
    const taker = finite(event.killer_team_id);
    const what = (common.monsterSubType ?? common.monsterType ?? "").replaceAll("_", " ");
    return {
      ...common,
      type: "objective",
      title: common.monsterType ?? "Monstruo Épico",
      description: `El equipo ${teamWord(taker)} aseguró el ${what}.`,
      killerTeamId:
        taker === 100 || taker === 200 ? taker : (teamOf(common.killerId ?? 0) ?? undefined),
    };
  }
  if (event.event_type === "BUILDING_KILL") {
    const team = destroyingTeam(event);
    const structure = towerTierName(common.towerType) ?? common.buildingType ?? "Estructura";
    const lane =
      common.laneType === undefined ? "" : (LANE_NAMES.get(common.laneType) ?? common.laneType);
    return {
      ...common,
      type: "building",
      title: common.buildingType ?? "Estructura",
      description: `El equipo ${teamWord(team)} destruyó ${structure} (${lane}).`,
      killerTeamId: team,
    };
  }
  return null;
}

export function analyzeTimeline(timeline: MatchTimeline | null | undefined): TimelineAnalysis {
  const out: TimelineAnalysis = { teamFights: [], trades: [], keyMoments: [] };
  const events = Array.isArray(timeline?.events) ? timeline.events : [];
  const frames = framesOf(timeline);
  let group: Group | null = null;
  events.forEach((event, index) => {
    if (typeof event !== "object" || event === null) return;
    if (event.event_type === "CHAMPION_KILL") {
      const t = finite(event.timestamp);
      if (group && t - group.endTime < FIGHT_GAP_MS) {
        group.kills.push({ event, index });
        group.endTime = Math.max(group.endTime, t + FIGHT_MARGIN_MS);
      } else {
        if (group) closeGroup(group, frames, out);
        group = {
          startTime: t - FIGHT_MARGIN_MS,
          endTime: t + FIGHT_MARGIN_MS,
          kills: [{ event, index }],
        };
      }
      return;
    }
    const moment = keyMoment(event, index);
    if (moment) out.keyMoments.push(moment);
  });
  if (group) closeGroup(group, frames, out);
  return out;
}

function selectedAny(
  selection: ReadonlySet<number>,
  ids: readonly (number | undefined)[],
): boolean {
  return ids.some((id) => id !== undefined && id > 0 && selection.has(id));
}

// The three lists as the selected players see them; an empty selection filters nothing. A
// moment nobody took part in (a tower falling to minions, a monster without a killer) belongs
// to no player, so no selection hides it.
export function filterAnalysis(
  analysis: TimelineAnalysis,
  selected: readonly number[],
): TimelineAnalysis {
  if (selected.length === 0) return analysis;
  const selection = new Set(selected);
  return {
    trades: analysis.trades.filter((trade) =>
      selectedAny(selection, [trade.killerId, trade.victimId]),
    ),
    teamFights: analysis.teamFights.filter((fight) => selectedAny(selection, fight.participants)),
    keyMoments: analysis.keyMoments.filter((moment) => {
      const ids = [moment.participantId, moment.killerId, moment.victimId, ...moment.assists];
      return !ids.some((id) => id !== undefined && id > 0) || selectedAny(selection, ids);
    }),
  };
}

// Whole minutes and seconds, zero-padded; a time before the start reads 00:00.
export function clockText(ms: number): string {
  const total = Math.max(0, Math.floor(finite(ms) / 1000));
  const minutes = Math.floor(total / 60);
  const seconds = total % 60;
  return `${String(minutes).padStart(2, "0")}:${String(seconds).padStart(2, "0")}`;
}

// Where a moment's icon comes from: the timeline view's icon tables, looked up by outside
// texts (so the tables must answer only their own entries).
export interface MomentIconTables {
  minimapIcon(kind: string): string | undefined;
  objectivePortrait(kind: string): string | undefined;
  structureIcon(kind: "TOWER" | "INHIBITOR" | "NEXUS"): string;
}

export function momentIcon(
  moment: KeyMoment,
  portrait: boolean,
  tables: MomentIconTables,
): string | undefined {
  if (moment.type === "building") {
    const kind = `${moment.buildingType ?? ""} ${moment.title}`.toUpperCase();
    if (kind.includes("INHIBITOR")) return tables.structureIcon("INHIBITOR");
    if (kind.includes("NEXUS")) return tables.structureIcon("NEXUS");
    return tables.structureIcon("TOWER");
  }
  if (moment.monsterType) {
    if (portrait) {
      return (
        (moment.monsterSubType && tables.objectivePortrait(moment.monsterSubType)) ||
        tables.objectivePortrait(moment.monsterType) ||
        undefined
      );
    }
    if (moment.monsterType === "DRAGON") {
      return (
        (moment.monsterSubType && tables.minimapIcon(moment.monsterSubType)) ||
        tables.minimapIcon("DRAGON")
      );
    }
    return (
      tables.minimapIcon(moment.monsterType) ||
      tables.minimapIcon(moment.title.toUpperCase()) ||
      undefined
    );
  }
  return undefined;
}
