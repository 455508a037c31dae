// Readers of the two timeline answers (the match timeline and its animation) into the records
// of ./matches. A number is kept only when finite and a text only when a text; an optional
// member of the wrong kind is left out, a frame value of the wrong kind reads as 0. Entries a
// reader cannot place (a frame entry without a participant, an event or a sample without a
// time, a respawn without its three figures) are dropped.
import type {
  CombatStats,
  MapPosition,
  MatchTimeline,
  MovementSample,
  ParticipantFrame,
  RespawnEntry,
  TimelineAnimation,
  TimelineEvent,
  TimelineFrame,
} from "./matches";
import { finite, isRecord, list, member, text } from "./read";

const isFiniteNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

const optionalNumber = (value: unknown) => (isFiniteNumber(value) ? value : undefined);
const optionalText = (value: unknown) => (typeof value === "string" ? value : undefined);

function readPosition(value: unknown): MapPosition | undefined {
  const x = member(value, "x");
  const y = member(value, "y");
  return isFiniteNumber(x) && isFiniteNumber(y) ? { x, y } : undefined;
}

/** Members whose value is absent are left out, so `"key" in record` says what the answer had. */
function withoutAbsent<T extends object>(record: T): T {
  for (const key of Object.keys(record) as (keyof T)[]) {
    if (record[key] === undefined) delete record[key];
  }
  return record;
}

function readParticipantFrame(value: unknown): ParticipantFrame | null {
  const id = member(value, "participant_id");
  if (!isFiniteNumber(id)) return null;
  const get = (key: string) => finite(member(value, key));
  return withoutAbsent({
    participant_id: id,
    level: get("level"),
    position: readPosition(member(value, "position")),
    total_gold: get("total_gold"),
    xp: get("xp"),
    minions_killed: get("minions_killed"),
    jungle_minions_killed: get("jungle_minions_killed"),
    total_damage_to_champions: get("total_damage_to_champions"),
    total_damage_taken: get("total_damage_taken"),
    total_damage_done: get("total_damage_done"),
    time_enemy_spent_controlled: get("time_enemy_spent_controlled"),
  });
}

function readFrame(value: unknown): TimelineFrame {
  const entries: ParticipantFrame[] = [];
  for (const entry of list(member(value, "participant_frames"))) {
    const frame = readParticipantFrame(entry);
    if (frame) entries.push(frame);
  }
  return { timestamp: finite(member(value, "timestamp")), participant_frames: entries };
}

function readCombatStats(value: unknown): CombatStats | undefined {
  if (!isRecord(value)) return undefined;
  const get = (record: unknown, key: string) => finite(member(record, key));
  return {
    totalDamageDealt: get(value, "totalDamageDealt"),
    totalDamageTaken: get(value, "totalDamageTaken"),
    totalDamageToObjectives: get(value, "totalDamageToObjectives"),
    totalTimeCCing: get(value, "totalTimeCCing"),
    participants: list(member(value, "participants"))
      .filter(isRecord)
      .map((row) => ({
        participantId: get(row, "participantId"),
        damageDealt: get(row, "damageDealt"),
        damageTaken: get(row, "damageTaken"),
        damageToObjectives: get(row, "damageToObjectives"),
        timeCCing: get(row, "timeCCing"),
      })),
  };
}

function readEvent(value: unknown): TimelineEvent | null {
  const timestamp = member(value, "timestamp");
  if (!isRecord(value) || !isFiniteNumber(timestamp)) return null;
  const get = (key: string) => member(value, key);
  const assists = get("assists");
  return withoutAbsent({
    timestamp,
    event_type: text(get("event_type")),
    participant_id: optionalNumber(get("participant_id")),
    killer_id: optionalNumber(get("killer_id")),
    victim_id: optionalNumber(get("victim_id")),
    creator_id: optionalNumber(get("creator_id")),
    assists: Array.isArray(assists) ? assists.filter(isFiniteNumber) : undefined,
    team_id: optionalNumber(get("team_id")),
    killer_team_id: optionalNumber(get("killer_team_id")),
    position: readPosition(get("position")),
    gold_reward: optionalNumber(get("gold_reward")),
    item_id: optionalNumber(get("item_id")),
    ward_type: optionalText(get("ward_type")),
    monster_type: optionalText(get("monster_type")),
    monster_sub_type: optionalText(get("monster_sub_type")),
    building_type: optionalText(get("building_type")),
    tower_type: optionalText(get("tower_type")),
    lane_type: optionalText(get("lane_type")),
    combat_stats: readCombatStats(get("combat_stats")),
  });
}

function readSamples(value: unknown): MovementSample[] {
  const samples: MovementSample[] = [];
  for (const entry of list(value)) {
    const timestamp = member(entry, "timestamp");
    const position = readPosition(member(entry, "position"));
    if (isFiniteNumber(timestamp) && position) samples.push({ timestamp, position });
  }
  return samples;
}

/** Participant id (as the answer's key) → samples; absent when the answer has no such record. */
function readMovement(value: unknown): Record<string, MovementSample[]> | undefined {
  if (!isRecord(value)) return undefined;
  // No prototype: a key named like an Object member is one more participant key, no more.
  const movement = Object.create(null) as Record<string, MovementSample[]>;
  for (const key of Object.keys(value)) movement[key] = readSamples(value[key]);
  return movement;
}

function readRespawns(value: unknown): RespawnEntry[] | undefined {
  if (!Array.isArray(value)) return undefined;
  const respawns: RespawnEntry[] = [];
  for (const entry of value) {
    const victim = member(entry, "victim_id");
    const death = member(entry, "death_timestamp");
    const respawn = member(entry, "respawn_ms");
    if (isFiniteNumber(victim) && isFiniteNumber(death) && isFiniteNumber(respawn)) {
      respawns.push({ victim_id: victim, death_timestamp: death, respawn_ms: respawn });
    }
  }
  return respawns;
}

/** The match timeline; an answer that is no record is none. */
export function readMatchTimeline(value: unknown): MatchTimeline | null {
  if (!isRecord(value)) return null;
  const participants: MatchTimeline["participants"] = [];
  for (const entry of list(member(value, "participants"))) {
    const id = member(entry, "participant_id");
    const puuid = member(entry, "puuid");
    if (isFiniteNumber(id) && typeof puuid === "string")
      participants.push({ participant_id: id, puuid });
  }
  const events: TimelineEvent[] = [];
  for (const entry of list(member(value, "events"))) {
    const event = readEvent(entry);
    if (event) events.push(event);
  }
  return withoutAbsent({
    participants,
    frames: list(member(value, "frames")).map(readFrame),
    events,
    participant_movement: readMovement(member(value, "participant_movement")),
    respawns: readRespawns(member(value, "respawns")),
  });
}

/** The timeline's animation (positions and respawn times); an answer that is no record is none. */
export function readTimelineAnimation(value: unknown): TimelineAnimation | null {
  if (!isRecord(value)) return null;
  return withoutAbsent({
    participant_movement: readMovement(member(value, "participant_movement")),
    respawns: readRespawns(member(value, "respawns")),
  });
}
