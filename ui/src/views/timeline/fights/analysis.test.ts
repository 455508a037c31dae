import { describe, expect, it } from "vitest";
import type { MatchTimeline, TimelineEvent, TimelineFrame } from "../../../core/records/matches";
import {
  analyzeTimeline,
  clockText,
  combatStatsBetween,
  filterAnalysis,
  momentIcon,
  type MomentIconTables,
} from "./analysis";

const kill = (
  timestamp: number,
  killer: number,
  victim: number,
  assists: number[] = [],
): TimelineEvent => ({
  timestamp,
  event_type: "CHAMPION_KILL",
  killer_id: killer,
  victim_id: victim,
  assists,
  position: { x: 7000, y: 7000 },
});

function frame(
  timestamp: number,
  totals: Record<number, [number, number, number, number]>,
): TimelineFrame {
  return {
    timestamp,
    participant_frames: Object.entries(totals).map(([id, [toChamps, taken, done, cc]]) => ({
      participant_id: Number(id),
      level: 1,
      position: { x: 0, y: 0 },
      total_gold: 0,
      xp: 0,
      minions_killed: 0,
      jungle_minions_killed: 0,
      total_damage_to_champions: toChamps,
      total_damage_taken: taken,
      total_damage_done: done,
      time_enemy_spent_controlled: cc,
    })),
  };
}

const timeline = (events: TimelineEvent[], frames: TimelineFrame[] = []): MatchTimeline => ({
  participants: [],
  frames,
  events,
});

describe("fights and trades", () => {
  it.each([
    {
      name: "kills at 0:00, 0:20, 0:50 make one fight",
      times: [0, 20_000, 50_000],
      fights: [[-5_000, 55_000]],
      trades: 0,
    },
    { name: "kills at 0:00 and 0:40 make two trades", times: [0, 40_000], fights: [], trades: 2 },
    { name: "two kills 10 s apart make two trades", times: [0, 10_000], fights: [], trades: 2 },
    {
      name: "three kills 10 s apart make a fight",
      times: [0, 10_000, 20_000],
      fights: [[-5_000, 25_000]],
      trades: 0,
    },
    {
      name: "35 s after the latest kill opens a new group",
      times: [0, 10_000, 20_000, 55_000],
      fights: [[-5_000, 25_000]],
      trades: 1,
    },
  ])("$name", ({ times, fights, trades }) => {
    const result = analyzeTimeline(timeline(times.map((t, i) => kill(t, 1, 6 + (i % 5)))));
    expect(result.teamFights.map((f) => [f.startTime, f.endTime])).toEqual(fights);
    expect(result.trades).toHaveLength(trades);
  });

  it("counts an execution for neither team and keeps its victim", () => {
    const result = analyzeTimeline(
      timeline([
        kill(1000, 2, 7, [3]),
        { ...kill(2000, 0, 8), killer_id: undefined },
        kill(3000, 9, 2),
      ]),
    );
    const [fight] = result.teamFights;
    expect(fight).toMatchObject({ team1Kills: 1, team2Kills: 1, id: "fight-1000" });
    expect(fight.participants).toEqual([2, 7, 3, 8, 9]);
  });

  it("keeps trade ids apart for two kills in the same millisecond", () => {
    const result = analyzeTimeline(timeline([kill(5000, 1, 6), kill(5000, 1, 7)]));
    const ids = result.trades.map((trade) => trade.id);
    expect(new Set(ids).size).toBe(2);
  });

  it("takes a trade's own statistics when the event carries them", () => {
    const own = {
      totalDamageDealt: 900,
      totalDamageTaken: 10,
      totalDamageToObjectives: 0,
      totalTimeCCing: 1500,
      participants: [
        {
          participantId: 1,
          damageDealt: 900,
          damageTaken: 10,
          damageToObjectives: 0,
          timeCCing: 1500,
        },
      ],
    };
    const result = analyzeTimeline(timeline([{ ...kill(60_000, 1, 6), combat_stats: own }]));
    expect(result.trades[0].stats).toEqual(own);
  });

  it("gives empty lists without a timeline", () => {
    expect(analyzeTimeline(null)).toEqual({ teamFights: [], trades: [], keyMoments: [] });
  });
});

describe("combat statistics between two times", () => {
  const frames = [
    frame(0, { 1: [0, 0, 0, 0], 6: [0, 0, 0, 0] }),
    frame(60_000, { 1: [500, 200, 1500, 300], 6: [100, 600, 100, 0] }),
    frame(120_000, { 1: [400, 900, 2400, 900], 6: [700, 900, 800, 0] }),
  ];

  it("differences the frames around the window", () => {
    const stats = combatStatsBetween(frames, 10_000, 50_000, [1, 6]);
    expect(stats.participants).toEqual([
      {
        participantId: 1,
        damageDealt: 500,
        damageTaken: 200,
        damageToObjectives: 1000,
        timeCCing: 300,
      },
      { participantId: 6, damageDealt: 100, damageTaken: 600, damageToObjectives: 0, timeCCing: 0 },
    ]);
    expect(stats.totalDamageDealt).toBe(600);
  });

  it("never goes negative when a later frame holds a smaller total", () => {
    const stats = combatStatsBetween(frames, 70_000, 110_000, [1]);
    expect(stats.participants[0].damageDealt).toBe(0);
    expect(stats.participants[0].damageToObjectives).toBe(1000);
  });

  it.each([
    {
      name: "a window before the first frame compares it with the next",
      start: -5_000,
      end: -1_000,
      dealt: 500,
    },
    {
      name: "a window after the last frame has nothing to compare",
      start: 130_000,
      end: 140_000,
      dealt: undefined,
    },
  ])("$name", ({ start, end, dealt }) => {
    const stats = combatStatsBetween(frames, start, end, [1]);
    expect(stats.participants[0]?.damageDealt).toBe(dealt);
  });

  it("is empty without frames", () => {
    expect(combatStatsBetween([], 0, 1000, [1, 2])).toMatchObject({
      totalDamageDealt: 0,
      participants: [],
    });
  });
});

describe("key moments", () => {
  const building = (extra: Partial<TimelineEvent>): TimelineEvent => ({
    timestamp: 600_000,
    event_type: "BUILDING_KILL",
    building_type: "TOWER_BUILDING",
    tower_type: "OUTER_TURRET",
    lane_type: "TOP_LANE",
    ...extra,
  });

  it.each([
    {
      name: "a blue tower lost without a killer",
      extra: { team_id: 100, killer_id: 0 },
      text: "El equipo Rojo destruyó Exterior (Superior).",
      team: 200,
    },
    {
      name: "a red tower taken by a blue player",
      extra: { team_id: 200, killer_id: 3 },
      text: "El equipo Azul destruyó Exterior (Superior).",
      team: 100,
    },
    {
      name: "a foreign tower tier and lane stay raw",
      extra: { team_id: 200, tower_type: "constructor", lane_type: "__proto__" },
      text: "El equipo Azul destruyó constructor (__proto__).",
      team: 100,
    },
  ])("$name", ({ extra, text, team }) => {
    const [moment] = analyzeTimeline(timeline([building(extra)])).keyMoments;
    expect(moment.description).toBe(text);
    expect(moment.killerTeamId).toBe(team);
  });

  it("describes an epic monster with its sub-type", () => {
    const [moment] = analyzeTimeline(
      timeline([
        {
          timestamp: 900_000,
          event_type: "ELITE_MONSTER_KILL",
          monster_type: "DRAGON",
          monster_sub_type: "FIRE_DRAGON",
          killer_team_id: 200,
          killer_id: 7,
        },
      ]),
    ).keyMoments;
    expect(moment).toMatchObject({
      id: "event-0-900000",
      title: "DRAGON",
      description: "El equipo Rojo aseguró el FIRE DRAGON.",
      killerTeamId: 200,
    });
  });

  const tables: MomentIconTables = {
    minimapIcon: (kind) =>
      new Map([
        ["DRAGON", "dragon.png"],
        ["FIRE_DRAGON", "dragon_infernal.png"],
        ["BARON_NASHOR", "baron.png"],
      ]).get(kind),
    objectivePortrait: (kind) =>
      new Map([
        ["FIRE_DRAGON", "portrait-infernal.png"],
        ["DRAGON", "portrait-dragon.png"],
      ]).get(kind),
    structureIcon: (kind) => `${kind.toLowerCase()}.png`,
  };

  it.each([
    {
      name: "an infernal dragon in the list",
      event: { monster_type: "DRAGON", monster_sub_type: "FIRE_DRAGON" },
      portrait: false,
      icon: "dragon_infernal.png",
    },
    {
      name: "an infernal dragon in the detail",
      event: { monster_type: "DRAGON", monster_sub_type: "FIRE_DRAGON" },
      portrait: true,
      icon: "portrait-infernal.png",
    },
    {
      name: "an unknown dragon kind",
      event: { monster_type: "DRAGON", monster_sub_type: "PLASMA_DRAGON" },
      portrait: false,
      icon: "dragon.png",
    },
    {
      name: "an unknown monster",
      event: { monster_type: "GROMP_KING" },
      portrait: false,
      icon: undefined,
    },
    {
      name: "an inhibitor",
      event: { event_type: "BUILDING_KILL", building_type: "INHIBITOR_BUILDING" },
      portrait: false,
      icon: "inhibitor.png",
    },
  ])("$name", ({ event, portrait, icon }) => {
    const [moment] = analyzeTimeline(
      timeline([{ timestamp: 1, event_type: "ELITE_MONSTER_KILL", killer_team_id: 100, ...event }]),
    ).keyMoments;
    expect(momentIcon(moment, portrait, tables)).toBe(icon);
  });
});

describe("filter by selected players", () => {
  const analysis = analyzeTimeline(
    timeline([
      kill(0, 1, 6),
      kill(100_000, 2, 7),
      kill(101_000, 3, 8, [4]),
      kill(102_000, 9, 3),
      {
        timestamp: 200_000,
        event_type: "ELITE_MONSTER_KILL",
        monster_type: "BARON_NASHOR",
        killer_id: 5,
        assists: [4],
        killer_team_id: 100,
      },
      // Nobody took part: a tower falls to minions, a herald dies to no one the match names.
      {
        timestamp: 300_000,
        event_type: "BUILDING_KILL",
        building_type: "TOWER_BUILDING",
        killer_id: 0,
        team_id: 200,
      },
      {
        timestamp: 400_000,
        event_type: "ELITE_MONSTER_KILL",
        monster_type: "RIFTHERALD",
        killer_team_id: 200,
      },
    ]),
  );

  // Moments without participants show under every selection.
  it.each([
    { selected: [], trades: 1, fights: 1, moments: 3 },
    { selected: [6], trades: 1, fights: 0, moments: 2 },
    { selected: [4], trades: 0, fights: 1, moments: 3 },
    { selected: [10], trades: 0, fights: 0, moments: 2 },
  ])("selection $selected", ({ selected, trades, fights, moments }) => {
    const filtered = filterAnalysis(analysis, selected);
    expect([
      filtered.trades.length,
      filtered.teamFights.length,
      filtered.keyMoments.length,
    ]).toEqual([trades, fights, moments]);
  });
});

describe("clock text", () => {
  it.each([
    [-5_000, "00:00"],
    [0, "00:00"],
    [65_400, "01:05"],
    [3_725_000, "62:05"],
    [Number.NaN, "00:00"],
  ])("%s ms reads %s", (ms, text) => {
    expect(clockText(ms)).toBe(text);
  });
});
