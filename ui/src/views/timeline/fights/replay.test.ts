import { describe, expect, it } from "vitest";
import type { MatchTimeline, TimelineAnimation } from "../../../core/records/matches";
import { analyzeTimeline } from "./analysis";
import {
  advanceClock,
  buildLevelTable,
  buildMovement,
  buildRespawnTable,
  deathStateAt,
  interpolate,
  mapPlacement,
  markerGap,
  markersAt,
  replayWindow,
  respawnDuration,
  scrubberDots,
  spreadMarkers,
  springAtRest,
  springStep,
  type SpringAxis,
  type Focus,
  type MapMarker,
  type ReplayTables,
} from "./replay";

const frames = (times: number[]) =>
  times.map((timestamp) => ({
    timestamp,
    participant_frames: [1, 6].map((id) => ({
      participant_id: id,
      level: Math.floor(timestamp / 120_000) + 1,
      position: { x: id * 1000, y: id * 1000 },
      total_gold: 0,
      xp: 0,
      minions_killed: 0,
      jungle_minions_killed: 0,
      total_damage_to_champions: 0,
      total_damage_taken: 0,
      total_damage_done: 0,
      time_enemy_spent_controlled: 0,
    })),
  }));

const timeline = (frameTimes: number[], extra: Partial<MatchTimeline> = {}): MatchTimeline => ({
  participants: [],
  frames: frames(frameTimes),
  events: [],
  ...extra,
});

const minutes = (n: number) => n * 60_000;
const trade = (t: number): Focus => ({
  kind: "trade",
  trade: {
    id: `trade-${t}-0`,
    timestamp: t,
    killerId: 1,
    victimId: 6,
    position: { x: 7000, y: 7000 },
    stats: {
      totalDamageDealt: 0,
      totalDamageTaken: 0,
      totalDamageToObjectives: 0,
      totalTimeCCing: 0,
      participants: [],
    },
  },
});

describe("replay window", () => {
  const thirty = timeline(Array.from({ length: 31 }, (_, i) => minutes(i)));
  it.each([
    {
      name: "a trade at 12:30",
      focus: trade(750_000),
      tl: thirty,
      window: { start: 745_000, end: 752_000 },
    },
    {
      name: "a trade at 0:02 is clamped at the first frame",
      focus: trade(2_000),
      tl: thirty,
      window: { start: 0, end: 4_000 },
    },
    { name: "no frames gives no window", focus: trade(750_000), tl: timeline([]), window: null },
    {
      name: "a focus past the last frame gives no window",
      focus: trade(minutes(40)),
      tl: thirty,
      window: null,
    },
    { name: "no focus gives no window", focus: null, tl: thirty, window: null },
  ])("$name", ({ focus, tl, window }) => {
    expect(replayWindow(focus, tl)).toEqual(window);
  });

  it("a 7 s window plays in 70 ticks at speed 1 and stops at its end", () => {
    const window = { start: 745_000, end: 752_000 };
    let state = { clock: window.start, playing: true };
    let ticks = 0;
    while (state.playing) {
      state = advanceClock(state.clock, 1, window, 100);
      ticks += 1;
    }
    expect(ticks).toBe(70);
    expect(state.clock).toBe(752_000);
  });
});

describe("respawn duration", () => {
  it.each([
    { name: "minute 25, level 11", level: 11, death: minutes(25) + 1, ms: 57_750 },
    { name: "minute 10, level 1", level: 1, death: minutes(10), ms: 10_000 },
    { name: "level 0 counts as 1", level: 0, death: minutes(10), ms: 10_000 },
    { name: "level 19 counts as 18", level: 19, death: minutes(5), ms: 52_500 },
    { name: "minute 40 uses the minute-30 increase", level: 1, death: minutes(40), ms: 18_000 },
    { name: "a recorded entry with the exact time", level: 1, death: 100_000, ms: 4_321 },
    { name: "a recorded entry at another time is not used", level: 1, death: 100_001, ms: 10_000 },
  ])("$name", ({ level, death, ms }) => {
    const table = buildRespawnTable(null, {
      participant_movement: {},
      respawns: [{ victim_id: 6, death_timestamp: 100_000, respawn_ms: 4_321 }],
    });
    expect(respawnDuration(level, death, 6, table)).toBe(ms);
  });
});

describe("movement", () => {
  it("prefers the animation, ignores hostile keys and bad samples, and sorts", () => {
    const animation = {
      participant_movement: JSON.parse(
        '{"__proto__":[{"timestamp":0,"position":{"x":1,"y":1}}],"2":[{"timestamp":2000,"position":{"x":20,"y":20}},{"timestamp":1000,"position":{"x":10,"y":10}},{"timestamp":1500,"position":{"x":null,"y":3}}]}',
      ),
      respawns: [],
    } as TimelineAnimation;
    const movement = buildMovement(timeline([0]), animation);
    expect([...movement.keys()]).toEqual([2]);
    expect(movement.get(2)?.map((s) => s.t)).toEqual([1000, 2000]);
    expect(interpolate(movement.get(2) ?? [], 1500)).toEqual({ x: 15, y: 15 });
  });

  // A hostile answer once named 10,000 movement ids and drew tens of thousands of markers.
  it("keeps only participants 1 to 10, whatever ids the answer names", () => {
    const many: Record<string, unknown> = {};
    for (let id = 0; id <= 10_000; id++)
      many[String(id)] = [{ timestamp: 0, position: { x: id, y: id } }];
    many["01"] =
      many["1.5"] =
      many["-3"] =
      many["1e1"] =
        [{ timestamp: 0, position: { x: 1, y: 1 } }];
    const movement = buildMovement(timeline([0]), {
      participant_movement: many,
      respawns: [],
    } as unknown as TimelineAnimation);
    expect([...movement.keys()].sort((a, b) => a - b)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    const markers = markersAt(
      { movement, levels: new Map(), respawns: null },
      0,
      null,
      { start: 0, end: 60_000 },
      [],
      String,
      "",
    );
    expect(markers).toHaveLength(10);
  });

  it("leaves ids outside the match out of the frames' and events' movement", () => {
    const tl = timeline([0, 60_000], {
      events: [
        {
          timestamp: 30_000,
          event_type: "CHAMPION_KILL",
          killer_id: 11,
          victim_id: 6,
          position: { x: 5000, y: 5000 },
        },
      ],
    });
    tl.frames[0].participant_frames.push({
      ...tl.frames[0].participant_frames[0],
      participant_id: 12,
    });
    const movement = buildMovement(tl, null);
    expect([...movement.keys()].sort((a, b) => a - b)).toEqual([1, 6]);
  });

  it("builds from frames and events when no answer has movement", () => {
    const tl = timeline([0, 60_000], {
      events: [
        {
          timestamp: 30_000,
          event_type: "CHAMPION_KILL",
          killer_id: 1,
          victim_id: 6,
          assists: [2],
          position: { x: 5000, y: 5000 },
        },
      ],
    });
    const movement = buildMovement(tl, { participant_movement: {}, respawns: [] });
    expect(movement.get(1)?.map((s) => s.t)).toEqual([0, 30_000, 60_000]);
    expect(movement.has(2)).toBe(false);
  });
});

describe("death and walk back", () => {
  const tables = (samples: { t: number; x: number; y: number }[]): ReplayTables => ({
    movement: new Map([[2, samples]]),
    levels: new Map(),
    respawns: null,
  });
  const kill = { time: 60_000, victimId: 2, killerId: 7, position: { x: 5000, y: 5000 } };

  it("lies dead at the death spot until the respawn", () => {
    const state = deathStateAt(tables([]), 2, 65_000, { x: 0, y: 0 }, [kill]);
    expect(state).toEqual({
      dead: true,
      position: { x: 5000, y: 5000 },
      deathTime: 60_000,
      respawnEnd: 70_000,
    });
  });

  it("walks from the blue fountain to the next sample", () => {
    const state = deathStateAt(
      tables([{ t: 78_000, x: 4400, y: 400 }]),
      2,
      74_000,
      { x: 0, y: 0 },
      [kill],
    );
    expect(state).toEqual({ dead: false, position: { x: 2400, y: 400 } });
  });

  it("takes a sample within 100 ms of the respawn at once", () => {
    const state = deathStateAt(
      tables([{ t: 70_050, x: 4400, y: 400 }]),
      2,
      70_010,
      { x: 0, y: 0 },
      [kill],
    );
    expect(state).toEqual({ dead: false, position: { x: 4400, y: 400 } });
  });

  it("stands at the fountain without later samples", () => {
    expect(deathStateAt(tables([]), 2, 80_000, { x: 0, y: 0 }, [kill]).position).toEqual({
      x: 400,
      y: 400,
    });
  });
});

describe("markers", () => {
  const marker = (x: number, y: number, type: MapMarker["type"] = "participant"): MapMarker => ({
    key: `${x}-${y}-${type}`,
    position: { x, y },
    type,
    label: "",
    isHighlighted: false,
  });

  // A fight's markers stand closer than a marker's drawn size: after spreading, no two are
  // nearer than the gap, and each stays within a few gaps of where it stood.
  const gapOf = (list: MapMarker[]) => {
    const alive = list.filter((m) => m.type !== "death-spot");
    let least = Infinity;
    for (let i = 0; i < alive.length; i++)
      for (let j = i + 1; j < alive.length; j++)
        least = Math.min(
          least,
          Math.hypot(
            alive[i].position.x - alive[j].position.x,
            alive[i].position.y - alive[j].position.y,
          ),
        );
    return least;
  };
  it.each([
    {
      name: "ten champions on one spot",
      spots: Array.from({ length: 10 }, () => [7000, 7000]),
      gap: 900,
    },
    {
      name: "a fight within 400 units",
      spots: [
        [7000, 7000],
        [7200, 7100],
        [7100, 6800],
        [6900, 7300],
        [7300, 7300],
        [7050, 7050],
      ],
      gap: 1100,
    },
    {
      name: "a corner of the map",
      spots: [
        [0, 0],
        [50, 0],
        [0, 50],
      ],
      gap: 800,
    },
    {
      name: "the gap unknown (0): the default",
      spots: [
        [5000, 5000],
        [5000, 5000],
      ],
      gap: 0,
    },
  ])("spreads $name apart by the markers' size", ({ spots, gap }) => {
    const markers = spots.map(([x, y], i) => ({ ...marker(x, y), key: `m${i}` }));
    const spread = spreadMarkers(markers, gap);
    const wanted = gap > 0 ? gap : 250;
    expect(gapOf(spread)).toBeGreaterThanOrEqual(wanted - 1e-6);
    spread.forEach((m, i) => {
      expect(
        Math.hypot(m.position.x - markers[i].position.x, m.position.y - markers[i].position.y),
      ).toBeLessThanOrEqual(4 * wanted + 1e-6);
      expect(m.position.x).toBeGreaterThanOrEqual(0);
      expect(m.position.y).toBeLessThanOrEqual(15_000);
    });
    // The first marker keeps its spot.
    expect(spread[0].position).toEqual(markers[0].position);
  });

  it("leaves death spots where the victims fell and does not spread around them", () => {
    const spread = spreadMarkers(
      [marker(5000, 5000, "death-spot"), marker(5000, 5000), marker(5000, 5000, "death-spot")],
      600,
    );
    expect(spread.map((m) => m.position)).toEqual([
      { x: 5000, y: 5000 },
      { x: 5000, y: 5000 },
      { x: 5000, y: 5000 },
    ]);
  });

  it.each([
    [500, 40, 1200],
    [0, 40, 250],
    [Number.NaN, 40, 250],
  ])("a map %s px wide with %s px markers spreads by %s units", (side, px, gap) => {
    expect(markerGap(side, px)).toBeCloseTo(gap);
  });

  it.each([
    [
      { x: 0, y: 0 },
      { left: 0, top: 100 },
    ],
    [
      { x: 15_000, y: 15_000 },
      { left: 100, top: 0 },
    ],
  ])("places %o at %o", (p, placement) => {
    expect(mapPlacement(p)).toEqual(placement);
  });

  it("shows the focus's victim dead with its ring and its death spot", () => {
    const tl = timeline([0, 60_000, 120_000], {
      events: [
        {
          timestamp: 60_000,
          event_type: "CHAMPION_KILL",
          killer_id: 1,
          victim_id: 6,
          position: { x: 7000, y: 7000 },
        },
      ],
    });
    const analysis = analyzeTimeline(tl);
    const focus: Focus = { kind: "trade", trade: analysis.trades[0] };
    const window = replayWindow(focus, tl);
    expect(window).toEqual({ start: 55_000, end: 62_000 });
    const tables = {
      movement: buildMovement(tl, null),
      levels: buildLevelTable(tl),
      respawns: null,
    };
    const markers = markersAt(
      tables,
      62_000,
      focus,
      window!,
      analysis.keyMoments,
      (id) => `champ${id}`,
      "Muerte",
    );
    const dead = markers.find((m) => m.participantId === 6);
    expect(dead).toMatchObject({
      type: "kill",
      key: "p-6-dead",
      team: "red",
      isHighlighted: true,
      respawnRemainingMs: 8_000,
    });
    expect(markers.find((m) => m.participantId === 1)?.team).toBe("blue");
    expect(dead?.respawnProgress).toBeCloseTo(0.2);
    expect(markers.find((m) => m.type === "death-spot")?.label).toBe("† champ6 (1:00)");
  });

  it.each([
    ["a blue killer", 3, "blue"],
    ["a red killer", 8, "red"],
    ["an execution", 0, "neutral"],
  ])("colours the dot of a kill by %s", (_name, killer, team) => {
    const tl = timeline([0, 60_000], {
      events: [
        {
          timestamp: 30_000,
          event_type: "CHAMPION_KILL",
          killer_id: killer,
          victim_id: killer > 5 || killer === 0 ? 2 : 7,
          position: { x: 1, y: 1 },
        },
      ],
    });
    const { trades, keyMoments } = analyzeTimeline(tl);
    const focus: Focus = { kind: "trade", trade: trades[0] };
    expect(scrubberDots(replayWindow(focus, tl)!, focus, keyMoments).map((d) => d.team)).toEqual([
      team,
    ]);
  });

  it("colours a building dot by the destroying team", () => {
    const tl = timeline([0, 60_000], {
      events: [
        {
          timestamp: 30_000,
          event_type: "BUILDING_KILL",
          team_id: 100,
          killer_id: 0,
          building_type: "TOWER_BUILDING",
          position: { x: 1, y: 1 },
        },
      ],
    });
    const { keyMoments } = analyzeTimeline(tl);
    const focus: Focus = { kind: "moment", moment: keyMoments[0] };
    const dots = scrubberDots(replayWindow(focus, tl)!, focus, keyMoments);
    expect(dots.map((d) => d.team)).toEqual(["red"]);
  });
});

// Runs the spring towards `target` in frames of `frameMs` for `totalMs`.
function follow(axis: SpringAxis, target: number, frameMs: number, totalMs: number) {
  const path: number[] = [];
  for (let t = 0; t < totalMs; t += frameMs) {
    axis = springStep(axis, target, frameMs);
    path.push(axis.x);
  }
  return { axis, path };
}

describe("marker spring", () => {
  it.each([
    {
      name: "at rest on its target",
      axis: { x: 5, v: 0 },
      target: 5,
      ms: 33,
      expected: { x: 5, v: 0 },
    },
    {
      name: "no time moves nothing",
      axis: { x: 0, v: 0 },
      target: 100,
      ms: 0,
      expected: { x: 0, v: 0 },
    },
    {
      name: "a time running backwards moves nothing",
      axis: { x: 0, v: 3 },
      target: 100,
      ms: -20,
      expected: { x: 0, v: 3 },
    },
    {
      name: "a time that is not a number moves nothing",
      axis: { x: 0, v: 0 },
      target: 100,
      ms: Number.NaN,
      expected: { x: 0, v: 0 },
    },
    {
      name: "a target that is not a number is not followed",
      axis: { x: 7, v: 1 },
      target: Number.NaN,
      ms: 33,
      expected: { x: 7, v: 1 },
    },
    {
      name: "a place that is not a number lands on the target",
      axis: { x: Number.NaN, v: 0 },
      target: 40,
      ms: 33,
      expected: { x: 40, v: 0 },
    },
    {
      name: "within a tenth of a pixel and slow it rests on the target",
      axis: { x: 9.95, v: 0.5 },
      target: 10,
      ms: 1,
      expected: { x: 10, v: 0 },
    },
  ])("$name", ({ axis, target, ms, expected }) => {
    expect(springStep(axis, target, ms)).toEqual(expected);
  });

  it("eases towards a new place, overshoots it by a little and comes to rest on it", () => {
    const { axis, path } = follow({ x: 0, v: 0 }, 100, 1000 / 30, 2_000);
    expect(path[0]).toBeGreaterThan(0);
    expect(path[0]).toBeLessThan(30);
    // Damping 30 against stiffness 300 is just under critical: a few per cent past the target.
    const peak = Math.max(...path);
    expect(peak).toBeGreaterThan(100);
    expect(peak).toBeLessThan(105);
    expect(axis).toEqual({ x: 100, v: 0 });
  });

  it("lands in the same place whether the frames come on time, late or unevenly", () => {
    const even = follow({ x: 0, v: 0 }, 60, 10, 300).axis.x;
    const late = follow({ x: 0, v: 0 }, 60, 100, 300).axis.x;
    let uneven: SpringAxis = { x: 0, v: 0 };
    for (const ms of [50, 10, 90, 30, 120]) uneven = springStep(uneven, 60, ms);
    expect(late).toBeCloseTo(even, 1);
    expect(uneven.x).toBeCloseTo(even, 1);
  });

  it("follows a champion walking at a steady pace a few pixels behind, without falling further back", () => {
    // 45 px a second (a fast walk at 4x on a 600-px map): the lag settles near speed × damping /
    // stiffness, 4.5 px, less the half frame by which the target leads.
    let axis: SpringAxis = { x: 0, v: 0 };
    const lags: number[] = [];
    for (let frame = 1; frame <= 90; frame++) {
      axis = springStep(axis, (45 * frame) / 30, 1000 / 30);
      lags.push((45 * frame) / 30 - axis.x);
    }
    expect(lags[89]).toBeGreaterThan(3);
    expect(lags[89]).toBeLessThan(4.5);
    expect(lags[89]).toBeCloseTo(lags[59], 2);
    expect(springAtRest(axis, 3 * 45)).toBe(false);
  });
});
