// Readers of the backend's match records. The answers are passed through untyped, so every
// field is checked here once: numbers must be finite, texts must be texts, lists must be lists.
// The views below read only these shapes.
import type { TeamObjectives } from "./matches";

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The record's own member, never one inherited from Object.prototype. */
export function field(record: unknown, key: string): unknown {
  return isRecord(record) && Object.hasOwn(record, key) ? record[key] : undefined;
}

export function num(value: unknown, fallback = 0): number {
  return typeof value === "number" && Number.isFinite(value) ? value : fallback;
}

export function text(value: unknown, fallback = ""): string {
  return typeof value === "string" ? value : fallback;
}

export function list(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

const numbers = (value: unknown) => list(value).map((entry) => num(entry));
const texts = (value: unknown) =>
  list(value).filter((entry): entry is string => typeof entry === "string");

export interface Participant {
  puuid: string;
  isLocal: boolean;
  summonerName: string;
  championName: string;
  position: string;
  kills: number;
  deaths: number;
  assists: number;
  items: number[];
  spells: string[];
  runes: string[];
  performanceRank: string;
  score: number;
  firstBloodKill: boolean;
  firstTowerKill: boolean;
  pentaKills: number;
  quadraKills: number;
  tripleKills: number;
  largestKillingStreak: number;
  goldEarned: number;
  damage: number;
  visionScore: number;
  /** The record as it came, for the totals the charts read by name. */
  raw: unknown;
}

export function readParticipant(value: unknown): Participant {
  const get = (key: string) => field(value, key);
  return {
    puuid: text(get("puuid")),
    isLocal: get("is_local") === true,
    summonerName: text(get("summoner_name")),
    championName: text(get("champion_name")),
    position: text(get("individual_position")),
    kills: num(get("kills")),
    deaths: num(get("deaths")),
    assists: num(get("assists")),
    items: numbers(get("items")),
    spells: texts(get("spells")),
    runes: texts(get("runes")),
    performanceRank: text(get("performance_rank")),
    score: num(get("score")),
    firstBloodKill: get("first_blood_kill") === true,
    firstTowerKill: get("first_tower_kill") === true,
    pentaKills: num(get("penta_kills")),
    quadraKills: num(get("quadra_kills")),
    tripleKills: num(get("triple_kills")),
    largestKillingStreak: num(get("largest_killing_streak")),
    goldEarned: num(get("gold_earned")),
    damage: num(get("total_damage_dealt_to_champions")),
    visionScore: num(get("vision_score")),
    raw: value,
  };
}

// Same members as the answer's record; readObjectives makes every count finite.
export type TeamObjectiveCounts = TeamObjectives;

function readObjectives(value: unknown): TeamObjectiveCounts {
  return {
    tower: num(field(value, "tower")),
    dragon: num(field(value, "dragon")),
    baron: num(field(value, "baron")),
    inhibitor: num(field(value, "inhibitor")),
    rift_herald: num(field(value, "rift_herald")),
    horde: num(field(value, "horde")),
  };
}

export interface Match {
  id: string;
  win: boolean;
  timestamp: number;
  /** Seconds. */
  duration: number;
  championName: string;
  kills: number;
  deaths: number;
  assists: number;
  cs: number;
  gold: number;
  damage: number;
  visionScore: number;
  score: number;
  performanceRank: string;
  items: number[];
  spells: string[];
  runes: string[];
  allies: Participant[];
  enemies: Participant[];
  objectives: { allies: TeamObjectiveCounts; enemies: TeamObjectiveCounts } | null;
  /** The record as it came: what the views hand on to the next view. */
  raw: Record<string, unknown>;
}

// Matches are read once per answer record: the history re-reads all pages when one arrives,
// and the rows of earlier pages keep their identity.
const readMatches = new WeakMap<object, Match>();

export function readMatch(value: unknown): Match | null {
  if (!isRecord(value)) return null;
  const known = readMatches.get(value);
  if (known) return known;
  const match = readMatchRecord(value);
  readMatches.set(value, match);
  return match;
}

function readMatchRecord(value: Record<string, unknown>): Match {
  const get = (key: string) => field(value, key);
  const participants = get("participants");
  const objectives = get("team_objectives");
  return {
    id: text(get("id")),
    win: get("win") === true,
    timestamp: num(get("timestamp"), Number.NaN),
    duration: Math.max(0, num(get("duration"))),
    championName: text(get("champion_name")),
    kills: num(get("kills")),
    deaths: num(get("deaths")),
    assists: num(get("assists")),
    cs: num(get("cs")),
    gold: num(get("gold")),
    damage: num(get("total_damage_dealt_to_champions")),
    visionScore: num(get("vision_score")),
    score: num(get("score")),
    performanceRank: text(get("performance_rank")),
    items: numbers(get("items")),
    spells: texts(get("spells")),
    runes: texts(get("runes")),
    allies: list(field(participants, "allies")).map(readParticipant),
    enemies: list(field(participants, "enemies")).map(readParticipant),
    objectives: isRecord(objectives)
      ? { allies: readObjectives(field(objectives, "allies")), enemies: readObjectives(field(objectives, "enemies")) }
      : null,
    raw: value,
  };
}

/** All players of a match: the allies, then the enemies. */
export const allPlayers = (match: Match | null): Participant[] =>
  match ? [...match.allies, ...match.enemies] : [];

/** The first ally marked local, else the first enemy marked local. */
export function localParticipant(match: Match): Participant | null {
  return match.allies.find((p) => p.isLocal) ?? match.enemies.find((p) => p.isLocal) ?? null;
}

/** A position the role icon can show: set, and not the game's "Invalid". */
export function shownPosition(position: string): string | null {
  return position !== "" && position.toLowerCase() !== "invalid" ? position : null;
}
