// Readers of the backend's match records. The answers are passed through untyped, so every
// field is checked here once: numbers must be finite, texts must be texts, lists must be lists.
// The views below read only these shapes.
import type { TeamObjectives } from "./matches";
import { finite, isRecord, list, member, text } from "./read";

const numbers = (value: unknown) => list(value).map((entry) => finite(entry));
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
  const get = (key: string) => member(value, key);
  return {
    puuid: text(get("puuid")),
    isLocal: get("is_local") === true,
    summonerName: text(get("summoner_name")),
    championName: text(get("champion_name")),
    position: text(get("individual_position")),
    kills: finite(get("kills")),
    deaths: finite(get("deaths")),
    assists: finite(get("assists")),
    items: numbers(get("items")),
    spells: texts(get("spells")),
    runes: texts(get("runes")),
    performanceRank: text(get("performance_rank")),
    score: finite(get("score")),
    firstBloodKill: get("first_blood_kill") === true,
    firstTowerKill: get("first_tower_kill") === true,
    pentaKills: finite(get("penta_kills")),
    quadraKills: finite(get("quadra_kills")),
    tripleKills: finite(get("triple_kills")),
    largestKillingStreak: finite(get("largest_killing_streak")),
    goldEarned: finite(get("gold_earned")),
    damage: finite(get("total_damage_dealt_to_champions")),
    visionScore: finite(get("vision_score")),
    raw: value,
  };
}

// Same members as the answer's record; readObjectives makes every count finite.
export type TeamObjectiveCounts = TeamObjectives;

function readObjectives(value: unknown): TeamObjectiveCounts {
  return {
    tower: finite(member(value, "tower")),
    dragon: finite(member(value, "dragon")),
    baron: finite(member(value, "baron")),
    inhibitor: finite(member(value, "inhibitor")),
    rift_herald: finite(member(value, "rift_herald")),
    horde: finite(member(value, "horde")),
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
  const get = (key: string) => member(value, key);
  const participants = get("participants");
  const objectives = get("team_objectives");
  return {
    id: text(get("id")),
    win: get("win") === true,
    timestamp: finite(get("timestamp"), Number.NaN),
    duration: Math.max(0, finite(get("duration"))),
    championName: text(get("champion_name")),
    kills: finite(get("kills")),
    deaths: finite(get("deaths")),
    assists: finite(get("assists")),
    cs: finite(get("cs")),
    gold: finite(get("gold")),
    damage: finite(get("total_damage_dealt_to_champions")),
    visionScore: finite(get("vision_score")),
    score: finite(get("score")),
    performanceRank: text(get("performance_rank")),
    items: numbers(get("items")),
    spells: texts(get("spells")),
    runes: texts(get("runes")),
    allies: list(member(participants, "allies")).map(readParticipant),
    enemies: list(member(participants, "enemies")).map(readParticipant),
    objectives: isRecord(objectives)
      ? {
          allies: readObjectives(member(objectives, "allies")),
          enemies: readObjectives(member(objectives, "enemies")),
        }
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
