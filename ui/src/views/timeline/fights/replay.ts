// The map replay of a focus (a fight, a trade or a key moment): the window of game time it
// covers, where every champion stands at a time, who lies dead and for how long, and the
// markers drawn on the map. Pure: the movement and look-up tables are built once per answer;
// the per-tick work is binary searches over them.
import type {
  MapPosition,
  MatchTimeline,
  MovementSample,
  RespawnEntry,
  TimelineAnimation,
  TimelineEvent,
} from "../../../core/records/matches";
import type { KeyMoment, TeamFight, Trade } from "./analysis";
import { teamOf } from "./analysis";
import { finite } from "../../../core/records/read";

export type Focus =
  | { kind: "fight"; fight: TeamFight }
  | { kind: "trade"; trade: Trade }
  | { kind: "moment"; moment: KeyMoment };

export interface ReplayWindow {
  start: number;
  end: number;
}

export const MAP_SIZE = 15_000;
const BLUE_FOUNTAIN: MapPosition = { x: 400, y: 400 };
const RED_FOUNTAIN: MapPosition = { x: 14_600, y: 14_600 };
const WALK_SNAP_MS = 100;
/** The least distance between two markers' centres, in map units, when the drawn size is unknown. */
const SPREAD_DISTANCE = 250;

const isFiniteNumber = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

function position(value: unknown): MapPosition | undefined {
  if (typeof value !== "object" || value === null) return undefined;
  const { x, y } = value as { x?: unknown; y?: unknown };
  return isFiniteNumber(x) && isFiniteNumber(y) ? { x, y } : undefined;
}

// A match has ten participants, 1 to 10. Any other id in an answer names nobody: it is
// dropped, so an answer cannot make the map draw more than ten champions.
const MAX_PARTICIPANT = 10;

function participantKey(key: unknown): number {
  const id =
    typeof key === "number"
      ? key
      : typeof key === "string" && /^\d{1,2}$/.test(key)
        ? Number(key)
        : NaN;
  return Number.isInteger(id) && id > 0 && id <= MAX_PARTICIPANT ? id : 0;
}

// The game time a focus covers, inside the frames' span. A window that would be empty or
// inverted (a timeline without frames, a focus past the last frame) is no window.
export function replayWindow(
  focus: Focus | null,
  timeline: MatchTimeline | null | undefined,
): ReplayWindow | null {
  if (!focus) return null;
  const frames = Array.isArray(timeline?.frames) ? timeline.frames : [];
  if (frames.length === 0) return null;
  const first = finite(frames[0]?.timestamp);
  const last = finite(frames[frames.length - 1]?.timestamp);
  let from: number;
  let to: number;
  if (focus.kind === "fight") {
    from = focus.fight.startTime;
    to = focus.fight.endTime;
  } else if (focus.kind === "trade") {
    from = focus.trade.timestamp - 5_000;
    to = focus.trade.timestamp + 2_000;
  } else {
    from = focus.moment.timestamp - 5_000;
    to = focus.moment.timestamp + 5_000;
  }
  const start = Math.max(first, from);
  const end = Math.min(last, to);
  return end > start ? { start, end } : null;
}

export interface Sample {
  t: number;
  x: number;
  y: number;
}

// Participant id → samples in ascending time order.
export type Movement = Map<number, Sample[]>;

function samplesFrom(list: unknown): Sample[] {
  if (!Array.isArray(list)) return [];
  const out: Sample[] = [];
  for (const entry of list as MovementSample[]) {
    const p = position(entry?.position);
    if (p && isFiniteNumber(entry?.timestamp)) out.push({ t: entry.timestamp, x: p.x, y: p.y });
  }
  // The lists claim ascending order; sorting makes the binary search safe if one does not.
  return out.sort((a, b) => a.t - b.t);
}

function movementFromObject(source: unknown): Movement {
  const movement: Movement = new Map();
  if (typeof source !== "object" || source === null) return movement;
  for (const [key, list] of Object.entries(source)) {
    const id = participantKey(key);
    if (id > 0) movement.set(id, samplesFrom(list));
  }
  return movement;
}

// Where the samples come from: the animation answer, else the timeline's own movement, else
// the frames' positions completed by the events' positions.
export function buildMovement(
  timeline: MatchTimeline | null | undefined,
  animation: TimelineAnimation | null | undefined,
): Movement {
  const fromAnimation = movementFromObject(animation?.participant_movement);
  if (fromAnimation.size > 0) return fromAnimation;
  const fromTimeline = movementFromObject(timeline?.participant_movement);
  if (fromTimeline.size > 0) return fromTimeline;
  const frames = Array.isArray(timeline?.frames) ? timeline.frames : [];
  const events = Array.isArray(timeline?.events) ? timeline.events : [];
  const movement: Movement = new Map();
  if (frames.length === 0 || events.length === 0) return movement;
  for (const frame of frames) {
    const t = finite(frame?.timestamp);
    for (const pf of Array.isArray(frame?.participant_frames) ? frame.participant_frames : []) {
      const id = participantKey(pf?.participant_id);
      if (id === 0) continue;
      let list = movement.get(id);
      if (!list) movement.set(id, (list = []));
      const p = position(pf.position);
      if (p) list.push({ t, x: p.x, y: p.y });
    }
  }
  for (const event of events) {
    const p = position(event?.position);
    if (!p || !isFiniteNumber(event.timestamp)) continue;
    for (const field of [
      event.participant_id,
      event.killer_id,
      event.victim_id,
      event.creator_id,
    ]) {
      const list = movement.get(participantKey(field));
      if (list) list.push({ t: event.timestamp, x: p.x, y: p.y });
    }
  }
  for (const list of movement.values()) list.sort((a, b) => a.t - b.t);
  return movement;
}

// Index of the last sample at or before t, or −1.
function lastAtOrBefore(samples: readonly { t: number }[], t: number): number {
  let lo = 0;
  let hi = samples.length - 1;
  let found = -1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (samples[mid].t <= t) {
      found = mid;
      lo = mid + 1;
    } else hi = mid - 1;
  }
  return found;
}

// Index of the first sample at or after t, or the list's length.
function firstAtOrAfter(samples: readonly { t: number }[], t: number): number {
  let lo = 0;
  let hi = samples.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (samples[mid].t < t) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

export function interpolate(samples: readonly Sample[], t: number): MapPosition | undefined {
  if (samples.length === 0) return undefined;
  const first = samples[0];
  const last = samples[samples.length - 1];
  if (t <= first.t) return { x: first.x, y: first.y };
  if (t >= last.t) return { x: last.x, y: last.y };
  const i = lastAtOrBefore(samples, t);
  const a = samples[i];
  if (a.t === t) return { x: a.x, y: a.y };
  const b = samples[i + 1];
  const span = b.t - a.t;
  const f = span > 0 ? (t - a.t) / span : 0;
  return { x: a.x + (b.x - a.x) * f, y: a.y + (b.y - a.y) * f };
}

// Levels by participant: (time, level) steps from the frames, for a binary search per look-up.
export type LevelTable = Map<number, { t: number; level: number }[]>;

export function buildLevelTable(timeline: MatchTimeline | null | undefined): LevelTable {
  const table: LevelTable = new Map();
  const frames = Array.isArray(timeline?.frames) ? timeline.frames : [];
  for (const frame of frames) {
    const t = finite(frame?.timestamp);
    for (const pf of Array.isArray(frame?.participant_frames) ? frame.participant_frames : []) {
      const id = participantKey(pf?.participant_id);
      if (id === 0 || !isFiniteNumber(pf.level) || pf.level <= 0) continue;
      let steps = table.get(id);
      if (!steps) table.set(id, (steps = []));
      steps.push({ t, level: pf.level });
    }
  }
  return table;
}

function levelAt(levels: LevelTable, id: number, t: number): number {
  const steps = levels.get(id);
  if (!steps) return 1;
  const i = lastAtOrBefore(steps, t);
  return i >= 0 ? steps[i].level : 1;
}

const BASE_RESPAWN_S = [
  10, 10, 12, 12, 14, 16, 20, 25, 28, 32.5, 35, 37.5, 40, 42.5, 45, 47.5, 50, 52.5,
];
const LATE_GAME_INCREASE = [
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.05, 0.1, 0.2, 0.3, 0.4, 0.45, 0.5, 0.55, 0.6,
  0.65, 0.7, 0.725, 0.75, 0.775, 0.8,
];

// Respawn times recorded by the backend, keyed by victim and exact death time.
export type RespawnTable = Map<string, number>;

export function buildRespawnTable(
  timeline: MatchTimeline | null | undefined,
  animation: TimelineAnimation | null | undefined,
): RespawnTable | null {
  const list: unknown = Array.isArray(animation?.respawns)
    ? animation.respawns
    : timeline?.respawns;
  if (!Array.isArray(list)) return null;
  const table: RespawnTable = new Map();
  for (const entry of list as RespawnEntry[]) {
    if (
      !isFiniteNumber(entry?.victim_id) ||
      !isFiniteNumber(entry.death_timestamp) ||
      !isFiniteNumber(entry.respawn_ms)
    )
      continue;
    const key = `${entry.victim_id}@${entry.death_timestamp}`;
    if (!table.has(key)) table.set(key, Math.max(0, entry.respawn_ms));
  }
  return table;
}

export function respawnDuration(
  level: number,
  deathTime: number,
  victimId: number,
  respawns: RespawnTable | null,
): number {
  const recorded = respawns?.get(`${victimId}@${deathTime}`);
  if (recorded !== undefined) return recorded;
  const rounded = isFiniteNumber(level) ? Math.round(level) : 1;
  const l = Math.min(18, Math.max(1, rounded === 0 ? 1 : rounded));
  const minute = Math.min(30, Math.max(0, Math.floor(finite(deathTime) / 60_000)));
  const base = BASE_RESPAWN_S[l - 1];
  return (base + base * LATE_GAME_INCREASE[minute]) * 1000;
}

function fountainOf(id: number): MapPosition {
  return teamOf(id) === 100 ? BLUE_FOUNTAIN : RED_FOUNTAIN;
}

export interface FocusKill {
  time: number;
  victimId: number;
  killerId: number;
  position?: MapPosition;
}

export type DeathState =
  | { dead: false; position: MapPosition }
  | { dead: true; position: MapPosition; deathTime: number; respawnEnd: number };

export interface ReplayTables {
  movement: Movement;
  levels: LevelTable;
  respawns: RespawnTable | null;
}

export function deathStateAt(
  tables: ReplayTables,
  id: number,
  t: number,
  current: MapPosition,
  focusKills: readonly FocusKill[],
): DeathState {
  let death: FocusKill | undefined;
  for (const kill of focusKills) {
    if (
      kill.victimId === id &&
      kill.time <= t &&
      kill.position &&
      (!death || kill.time >= death.time)
    )
      death = kill;
  }
  if (!death?.position) return { dead: false, position: current };
  const respawnEnd =
    death.time +
    respawnDuration(levelAt(tables.levels, id, death.time), death.time, id, tables.respawns);
  if (t < respawnEnd)
    return { dead: true, position: death.position, deathTime: death.time, respawnEnd };
  const samples = tables.movement.get(id) ?? [];
  const firstAfter = firstAtOrAfter(samples, respawnEnd);
  const fountain = fountainOf(id);
  if (firstAfter === samples.length) return { dead: false, position: fountain };
  const next = samples[firstAfter];
  if (t <= next.t) {
    const span = next.t - respawnEnd;
    if (span > WALK_SNAP_MS) {
      const f = (t - respawnEnd) / span;
      return {
        dead: false,
        position: {
          x: fountain.x + (next.x - fountain.x) * f,
          y: fountain.y + (next.y - fountain.y) * f,
        },
      };
    }
    return { dead: false, position: { x: next.x, y: next.y } };
  }
  // Past the first sample after the respawn, only samples from it on surround t.
  return { dead: false, position: interpolate(samples, t) ?? current };
}

export type MarkerType = "participant" | "kill" | "death-spot" | "objective" | "building";

export interface MapMarker {
  key: string;
  position: MapPosition;
  type: MarkerType;
  participantId?: number;
  /** The champion's team, for the mark every champion's marker carries. */
  team?: "blue" | "red";
  victimId?: number;
  label: string;
  isHighlighted: boolean;
  respawnProgress?: number;
  respawnRemainingMs?: number;
  moment?: KeyMoment;
  time?: number;
}

function killOf(event: TimelineEvent): FocusKill {
  return {
    time: finite(event.timestamp),
    victimId: participantKey(event.victim_id),
    killerId: participantKey(event.killer_id),
    position: position(event.position),
  };
}

// The kills a focus replays, and the participants it highlights.
function focusCast(focus: Focus | null): { kills: FocusKill[]; cast: Set<number> } {
  if (!focus) return { kills: [], cast: new Set() };
  if (focus.kind === "fight") {
    return { kills: focus.fight.kills.map(killOf), cast: new Set(focus.fight.participants) };
  }
  if (focus.kind === "trade") {
    const { trade } = focus;
    return {
      kills: [
        {
          time: trade.timestamp,
          victimId: trade.victimId,
          killerId: trade.killerId,
          position: trade.position,
        },
      ],
      cast: new Set([trade.killerId, trade.victimId].filter((id) => id > 0)),
    };
  }
  const { moment } = focus;
  const kills: FocusKill[] = moment.victimId
    ? [
        {
          time: moment.timestamp,
          victimId: moment.victimId,
          killerId: moment.killerId ?? 0,
          position: moment.position,
        },
      ]
    : [];
  const cast = new Set(
    [moment.participantId, moment.killerId, moment.victimId, ...moment.assists].filter(
      (id): id is number => id !== undefined && id > 0,
    ),
  );
  return { kills, cast };
}

function clockLabel(ms: number): string {
  const total = Math.max(0, Math.floor(finite(ms) / 1000));
  return `${Math.floor(total / 60)}:${String(total % 60).padStart(2, "0")}`;
}

// Everything drawn on the map at clock time t, before spreading.
export function markersAt(
  tables: ReplayTables,
  t: number,
  focus: Focus | null,
  window: ReplayWindow,
  keyMoments: readonly KeyMoment[],
  championName: (id: number) => string,
  deathText: string,
): MapMarker[] {
  const { kills, cast } = focusCast(focus);
  const markers: MapMarker[] = [];
  for (const [id, samples] of tables.movement) {
    const at = interpolate(samples, t);
    if (!at) continue;
    const state = deathStateAt(tables, id, t, at, kills);
    const marker: MapMarker = {
      key: `p-${id}-${state.dead ? "dead" : "alive"}`,
      position: state.position,
      type: state.dead ? "kill" : "participant",
      participantId: id,
      team: teamOf(id) === 100 ? "blue" : "red",
      label: championName(id),
      isHighlighted: cast.has(id),
    };
    if (state.dead) {
      const span = state.respawnEnd - state.deathTime;
      marker.respawnProgress = Math.min(
        1,
        Math.max(0, (t - state.deathTime) / (span < 1 ? 1 : span)),
      );
      marker.respawnRemainingMs = Math.max(0, state.respawnEnd - t);
    }
    markers.push(marker);
  }
  kills.forEach((kill, index) => {
    if (!kill.position || kill.time > t) return;
    const name = kill.victimId > 0 ? championName(kill.victimId) : deathText;
    markers.push({
      key: `death-${index}`,
      position: kill.position,
      type: "death-spot",
      victimId: kill.victimId || undefined,
      label: `† ${name} (${clockLabel(kill.time)})`,
      isHighlighted: false,
      time: kill.time,
    });
  });
  keyMoments.forEach((moment, index) => {
    if (!moment.position || moment.timestamp < window.start || moment.timestamp > t) return;
    markers.push({
      key: `moment-${index}-${moment.type}`,
      position: moment.position,
      type: moment.type,
      label: moment.title,
      isHighlighted: true,
      moment,
    });
  });
  return markers;
}

// Markers of one fight stand within a few hundred units of each other, less than a marker's
// drawn size on the map: each marker that would overlap one placed before it moves to the
// nearest free place on rings of one marker's size round its own spot, so every champion stays
// readable and close to where it stands. Death spots stay where the victim fell.
const RING_STEPS = 6;
const MAX_RINGS = 4;

export function spreadMarkers(
  markers: readonly MapMarker[],
  gap: number = SPREAD_DISTANCE,
): MapMarker[] {
  const size = Number.isFinite(gap) && gap > 0 ? gap : SPREAD_DISTANCE;
  const placed: MapPosition[] = [];
  const free = (p: MapPosition) => placed.every((q) => Math.hypot(q.x - p.x, q.y - p.y) >= size);
  const place = (p: MapPosition) => {
    placed.push(p);
    return p;
  };
  return markers.map((marker) => {
    if (marker.type === "death-spot") return marker;
    const origin = marker.position;
    if (free(origin)) return { ...marker, position: place(origin) };
    for (let ring = 1; ring <= MAX_RINGS; ring++) {
      const steps = RING_STEPS * ring;
      for (let step = 0; step < steps; step++) {
        const angle = (2 * Math.PI * step) / steps;
        const candidate = {
          x: Math.min(MAP_SIZE, Math.max(0, origin.x + ring * size * Math.cos(angle))),
          y: Math.min(MAP_SIZE, Math.max(0, origin.y + ring * size * Math.sin(angle))),
        };
        if (free(candidate)) return { ...marker, position: place(candidate) };
      }
    }
    return { ...marker, position: place(origin) };
  });
}

/** The spreading gap for a map drawn `side` pixels wide and markers `markerPx` pixels across. */
export function markerGap(side: number, markerPx: number): number {
  return Number.isFinite(side) && side > 0 && Number.isFinite(markerPx) && markerPx > 0
    ? (markerPx / side) * MAP_SIZE
    : SPREAD_DISTANCE;
}

// Place on the square map image, in percent from the left and from the top.
export function mapPlacement(p: MapPosition): { left: number; top: number } {
  return { left: (p.x / MAP_SIZE) * 100, top: 100 - (p.y / MAP_SIZE) * 100 };
}

export function stackOrder(marker: MapMarker): number {
  if (marker.type === "death-spot") return 5;
  if (marker.type === "objective" || marker.type === "building") return 10;
  const id = marker.participantId ?? 0;
  if (marker.type === "kill") return 25 + id;
  return marker.isHighlighted ? 40 + id : 20 + id;
}

export interface ScrubberDot {
  key: string;
  percent: number;
  /** Neutral for a kill no champion made (an execution) or a moment without a known team. */
  team: "blue" | "red" | "neutral";
  time: number;
  kill?: FocusKill;
  moment?: KeyMoment;
}

const dotTeam = (team: number | null): ScrubberDot["team"] =>
  team === 100 ? "blue" : team === 200 ? "red" : "neutral";

export function scrubberDots(
  window: ReplayWindow,
  focus: Focus | null,
  keyMoments: readonly KeyMoment[],
): ScrubberDot[] {
  const span = window.end - window.start;
  if (!(span > 0)) return [];
  const at = (t: number) => ((t - window.start) / span) * 100;
  const dots: ScrubberDot[] = [];
  keyMoments.forEach((moment, index) => {
    if (moment.timestamp < window.start || moment.timestamp > window.end) return;
    const team = moment.killerTeamId ?? teamOf(moment.killerId ?? 0);
    dots.push({
      key: `m-${index}`,
      percent: at(moment.timestamp),
      team: dotTeam(team),
      time: moment.timestamp,
      moment,
    });
  });
  focusCast(focus).kills.forEach((kill, index) => {
    dots.push({
      key: `k-${index}`,
      percent: at(kill.time),
      team: dotTeam(teamOf(kill.killerId)),
      time: kill.time,
      kill,
    });
  });
  return dots;
}

// One tick of the replay clock by the real time that passed since the last one, at the chosen
// speed: a timer that fires late (a busy page, a slow frame) loses no game time. A time that is
// not a number or runs backwards moves nothing.
export function advanceClock(
  clock: number,
  speed: number,
  window: ReplayWindow,
  elapsedMs: number,
): { clock: number; playing: boolean } {
  const step = Number.isFinite(elapsedMs) && elapsedMs > 0 ? elapsedMs * speed : 0;
  const next = clock + step;
  return next >= window.end
    ? { clock: window.end, playing: false }
    : { clock: next, playing: true };
}

export const REPLAY_SPEEDS = [0.5, 1, 2, 4] as const;

// A marker follows its champion on a spring (stiffness 300, damping 30, mass 1), stepped in
// plain code once a drawn frame for each axis: the marker eases towards where its champion
// stands, and a long jump (a seek, a respawn) glides instead of teleporting. The spring is
// integrated in sub-steps of at most 4 ms, so a late frame moves it as far as the time that
// passed and never overshoots wildly. It comes to rest, exactly on its target, once it is
// within a tenth of a pixel and slower than a pixel a second: a resting marker is not drawn
// again.
export const SPRING_STIFFNESS = 300;
export const SPRING_DAMPING = 30;
const SPRING_SUBSTEP_MS = 4;
/** A step longer than this (a hidden window, a stalled page) is taken as this long. */
const SPRING_MAX_STEP_MS = 250;
const REST_DISTANCE = 0.1;
const REST_SPEED = 1;

export interface SpringAxis {
  /** Place, in pixels. */
  x: number;
  /** Speed, in pixels a second. */
  v: number;
}

export function springAtRest(axis: SpringAxis, target: number): boolean {
  return Math.abs(target - axis.x) < REST_DISTANCE && Math.abs(axis.v) < REST_SPEED;
}

/** The axis `elapsedMs` later, pulled towards `target`. A time that is not a positive number
 *  moves nothing; a target or place that is not a number puts the axis on the target, at rest. */
export function springStep(axis: SpringAxis, target: number, elapsedMs: number): SpringAxis {
  if (!Number.isFinite(target)) return axis;
  if (!Number.isFinite(axis.x) || !Number.isFinite(axis.v)) return { x: target, v: 0 };
  if (!(elapsedMs > 0)) return axis;
  let { x, v } = axis;
  let left = Math.min(elapsedMs, SPRING_MAX_STEP_MS);
  while (left > 0) {
    const dt = Math.min(SPRING_SUBSTEP_MS, left) / 1000;
    left -= SPRING_SUBSTEP_MS;
    // Semi-implicit Euler: the new speed moves the place, which keeps the spring's energy bounded.
    v += (SPRING_STIFFNESS * (target - x) - SPRING_DAMPING * v) * dt;
    x += v * dt;
  }
  return springAtRest({ x, v }, target) ? { x: target, v: 0 } : { x, v };
}
