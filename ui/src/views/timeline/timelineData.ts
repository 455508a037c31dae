import { finite, isRecord, list, member, text } from "../../core/records/read";

// The timeline answer read once into checked shapes: participant ids are integers 1..10, frame
// values that are not numbers read as 0, event texts that are not texts read as "".

export interface TimelineParticipant {
  id: number;
  puuid: string;
}

export interface FrameEntry {
  participantId: number;
  level: number;
  totalGold: number;
  xp: number;
  minionsKilled: number;
  jungleMinionsKilled: number;
  position: { x: number; y: number } | null;
  totalDamageToChampions: number;
  totalDamageTaken: number;
  totalDamageDone: number;
  timeEnemySpentControlled: number;
}

export interface Frame {
  timestamp: number;
  entries: FrameEntry[];
}

export interface TimelineEventRecord {
  index: number;
  timestamp: number;
  type: string;
  participantId: number;
  killerId: number;
  victimId: number;
  creatorId: number;
  assists: number[];
  teamId: number;
  killerTeamId: number;
  goldReward: number;
  itemId: number;
  /** Null when the event has no ward type at all. */
  wardType: string | null;
  monsterType: string;
  monsterSubType: string;
  buildingType: string;
  towerType: string;
  laneType: string;
  position: { x: number; y: number } | null;
  /** The event as it came, for readers of fields not listed here. */
  raw: Record<string, unknown>;
}

export interface Timeline {
  participants: TimelineParticipant[];
  frames: Frame[];
  events: TimelineEventRecord[];
  raw: Record<string, unknown>;
}

const isParticipantId = (value: unknown): value is number =>
  typeof value === "number" && Number.isInteger(value) && value >= 1 && value <= 10;

/** An id read from an event: a participant id 1..10, or 0 for anything else. */
const idOf = (value: unknown) => (isParticipantId(value) ? value : 0);

function position(value: unknown): { x: number; y: number } | null {
  const x = member(value, "x");
  const y = member(value, "y");
  return typeof x === "number" && Number.isFinite(x) && typeof y === "number" && Number.isFinite(y)
    ? { x, y }
    : null;
}

function readFrameEntry(value: unknown): FrameEntry | null {
  const id = member(value, "participant_id");
  if (!isParticipantId(id)) return null;
  const get = (key: string) => finite(member(value, key));
  return {
    participantId: id,
    level: get("level"),
    totalGold: get("total_gold"),
    xp: get("xp"),
    minionsKilled: get("minions_killed"),
    jungleMinionsKilled: get("jungle_minions_killed"),
    position: position(member(value, "position")),
    totalDamageToChampions: get("total_damage_to_champions"),
    totalDamageTaken: get("total_damage_taken"),
    totalDamageDone: get("total_damage_done"),
    timeEnemySpentControlled: get("time_enemy_spent_controlled"),
  };
}

function readEvent(value: unknown, index: number): TimelineEventRecord | null {
  if (!isRecord(value)) return null;
  const get = (key: string) => member(value, key);
  const ward = get("ward_type");
  return {
    index,
    timestamp: finite(get("timestamp")),
    type: text(get("event_type")),
    participantId: idOf(get("participant_id")),
    killerId: idOf(get("killer_id")),
    victimId: idOf(get("victim_id")),
    creatorId: idOf(get("creator_id")),
    assists: list(get("assists")).filter(isParticipantId),
    teamId: finite(get("team_id")),
    killerTeamId: finite(get("killer_team_id")),
    goldReward: finite(get("gold_reward")),
    itemId: finite(get("item_id")),
    wardType: typeof ward === "string" ? ward : null,
    monsterType: text(get("monster_type")),
    monsterSubType: text(get("monster_sub_type")),
    buildingType: text(get("building_type")),
    towerType: text(get("tower_type")),
    laneType: text(get("lane_type")),
    position: position(get("position")),
    raw: value,
  };
}

export function readTimeline(value: unknown): Timeline | null {
  if (!isRecord(value)) return null;
  const participants: TimelineParticipant[] = [];
  for (const entry of list(member(value, "participants"))) {
    const id = member(entry, "participant_id");
    const puuid = member(entry, "puuid");
    if (isParticipantId(id) && typeof puuid === "string") participants.push({ id, puuid });
  }
  const frames: Frame[] = list(member(value, "frames")).map((frame) => ({
    timestamp: finite(member(frame, "timestamp")),
    entries: list(member(frame, "participant_frames"))
      .map(readFrameEntry)
      .filter((entry): entry is FrameEntry => entry !== null),
  }));
  const events = list(member(value, "events"))
    .map(readEvent)
    .filter((event): event is TimelineEventRecord => event !== null);
  return { participants, frames, events, raw: value };
}

/** Participant id → puuid and back, from the timeline's own list (first entry wins). */
export function participantMaps(timeline: Timeline | null) {
  const puuidById = new Map<number, string>();
  const idByPuuid = new Map<string, number>();
  for (const { id, puuid } of timeline?.participants ?? []) {
    if (!puuidById.has(id)) puuidById.set(id, puuid);
    if (!idByPuuid.has(puuid)) idByPuuid.set(puuid, id);
  }
  return { puuidById, idByPuuid };
}

export const teamOf = (participantId: number): 100 | 200 | 0 =>
  participantId >= 1 && participantId <= 5 ? 100 : participantId > 5 ? 200 : 0;
