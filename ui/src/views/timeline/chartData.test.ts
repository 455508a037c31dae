import { describe, expect, it } from "vitest";
import { allPlayers } from "../../core/records/matchRecord";
import {
  barOpacity,
  breakdownRows,
  deathRows,
  estimatedDeathSeconds,
  lineEmphasis,
  timeSeries,
  tooltipShown,
  visionLeaders,
  visionRows,
} from "./chartData";
import { playerColours } from "./players";
import { puuidOf, testMatch, testTimeline } from "./testTimeline";

const frame = (timestamp: number, entries: Record<string, unknown>[]) => ({
  timestamp,
  participant_frames: entries,
});

describe("time series", () => {
  const match = testMatch();
  const players = allPlayers(match);

  it("divides the first frame by one minute and later ones by their minutes", () => {
    const timeline = testTimeline(
      [],
      [
        frame(0, [
          {
            participant_id: 1,
            total_gold: 500,
            xp: 280,
            minions_killed: 0,
            jungle_minions_killed: 0,
          },
        ]),
        frame(90_000, [
          {
            participant_id: 1,
            total_gold: 900,
            xp: 301,
            minions_killed: 10,
            jungle_minions_killed: 2,
          },
        ]),
      ],
    );
    const { rows, series } = timeSeries(timeline, players, playerColours(timeline, players));
    expect({ ...rows[0] }).toEqual({
      time: "0m",
      timestamp: 0,
      gold_Ahri: 500,
      xp_Ahri: 280,
      cs_min_Ahri: 0,
    });
    expect({ ...rows[1] }).toEqual({
      time: "1m",
      timestamp: 90_000,
      gold_Ahri: 900,
      xp_Ahri: 201,
      cs_min_Ahri: 8,
    });
    expect(series[0]).toEqual({ puuid: puuidOf(1), champion: "Ahri", colour: "#3B82F6" });
  });

  it("reads values that are no numbers as 0 and ignores players outside the match", () => {
    const timeline = testTimeline(
      [],
      [
        frame(60_000, [
          { participant_id: 2, total_gold: "lots", xp: null },
          { participant_id: 3, total_gold: 7 },
          { participant_id: "1", total_gold: 9 },
        ]),
      ],
      [2, 3],
    );
    timeline.participants[1].puuid = "stranger";
    const { rows, series } = timeSeries(timeline, players, new Map());
    expect({ ...rows[0] }).toEqual({
      time: "1m",
      timestamp: 60_000,
      "gold_Lee Sin": 0,
      "xp_Lee Sin": 0,
      "cs_min_Lee Sin": 0,
    });
    expect(series.map((s) => s.champion)).toEqual(["Lee Sin"]);
  });

  it("keys a champion named after a prototype member like any other", () => {
    const odd = testMatch({}, [{ champion_name: "__proto__" }]);
    const timeline = testTimeline([], [frame(60_000, [{ participant_id: 1, total_gold: 5 }])]);
    const { rows } = timeSeries(timeline, allPlayers(odd), new Map());
    expect(rows[0]["gold___proto__"]).toBe(5);
    expect(Object.getPrototypeOf(rows[0])).toBeNull();
  });
});

describe("breakdowns", () => {
  it("sorts damage by the total, not by the sum of its parts, and the others by their sums", () => {
    const players = allPlayers(
      testMatch({}, [
        {
          physical_damage_dealt_to_champions: 9000,
          total_damage_dealt_to_champions: 10_000,
          total_heal: 100,
          total_damage_shielded_on_teammates: 900,
        },
        {
          physical_damage_dealt_to_champions: 100,
          magic_damage_dealt_to_champions: 100,
          total_damage_dealt_to_champions: 12_000,
          total_heal: 500,
        },
        { total_damage_taken: "x", damage_self_mitigated: 50 },
      ]),
    );
    const rows = breakdownRows(players);
    expect(rows.damage.slice(0, 2).map((r) => r.champion)).toEqual(["Lee Sin", "Ahri"]);
    expect(rows.support[0]).toMatchObject({
      champion: "Ahri",
      total_heal: 100,
      shielding: 900,
      healing: 1000,
    });
    expect(rows.tanking[0]).toMatchObject({
      champion: "Garen",
      total_taken: 0,
      self_mitigated: 50,
      sum: 50,
    });
    expect(new Set(rows.cc.map((r) => r.key)).size).toBe(10);
  });
});

describe("vision", () => {
  const match = testMatch();
  const players = allPlayers(match);
  const rowsOf = (events: Record<string, unknown>[]) => visionRows(testTimeline(events), players);
  const of = (rows: ReturnType<typeof rowsOf>, id: number) =>
    rows.find((r) => r.puuid === puuidOf(id))!;

  it.each([
    ["a listed ward type counts as placed", { participant_id: 1, ward_type: "CONTROL_WARD" }, 1],
    ["a ward without a type counts as placed", { participant_id: 1 }, 1],
    ["an unknown ward type counts nothing", { participant_id: 1, ward_type: "UNDEFINED" }, 0],
    ["the placer named by creator_id only", { creator_id: 1, ward_type: "YELLOW_TRINKET" }, 1],
    [
      "participant_id wins over creator_id",
      { participant_id: 1, creator_id: 2, ward_type: "SIGHT_WARD" },
      1,
    ],
  ])("%s", (_name, fields, placed) => {
    const rows = rowsOf([{ event_type: "WARD_PLACED", timestamp: 1, ...fields }]);
    expect(of(rows, 1).placedScore).toBe(placed);
    expect(of(rows, 1).totalVisionScore).toBe(placed);
  });

  it("counts control wards, kills of wards and objectives apart", () => {
    const events = [
      ...[1, 2, 3].map((t) => ({
        event_type: "ITEM_PURCHASED",
        timestamp: t,
        item_id: 2055,
        participant_id: 2,
      })),
      { event_type: "WARD_KILL", timestamp: 5, killer_id: 2 },
      { event_type: "WARD_PLACED", timestamp: 6, participant_id: 2 },
      { event_type: "WARD_PLACED", timestamp: 7, participant_id: 3 },
      { event_type: "WARD_PLACED", timestamp: 8, participant_id: 3 },
      ...[9, 10, 11].map((t) => ({ event_type: "ELITE_MONSTER_KILL", timestamp: t, killer_id: 4 })),
    ];
    const rows = rowsOf(events);
    expect(of(rows, 2)).toMatchObject({
      controlWardsBought: 3,
      investment: 225,
      totalVisionScore: 2,
      efficiency: 2 / 3,
    });
    expect(of(rows, 3)).toMatchObject({ controlWardsBought: 0, efficiency: 2 });
    expect(of(rows, 4)).toMatchObject({ objectivesScore: 3, totalVisionScore: 0 });
    const leaders = visionLeaders(rows);
    // Both 2 and 3 have two points: the earlier row leads; the objectives change nothing.
    expect(leaders.visionLeader?.puuid).toBe(puuidOf(2));
    expect(leaders.topInvestor?.puuid).toBe(puuidOf(2));
    expect(leaders.mostEfficient?.puuid).toBe(puuidOf(3));
  });

  it("has no rows without events", () => {
    expect(rowsOf([])).toEqual([]);
    expect(visionLeaders([])).toEqual({
      visionLeader: null,
      topInvestor: null,
      mostEfficient: null,
    });
  });
});

describe("death time", () => {
  const match = testMatch();
  const players = allPlayers(match);
  const kill = (timestamp: number, victim_id = 1) => ({
    event_type: "CHAMPION_KILL",
    timestamp,
    killer_id: 6,
    victim_id,
  });
  const frames = [
    frame(600_000, [{ participant_id: 1, level: 10 }]),
    frame(660_000, [{ participant_id: 1, level: 11 }]),
  ];

  it.each([
    ["level 10", [kill(630_000)], 32],
    ["a frame exactly at the kill", [kill(660_000)], 35],
    ["a kill before the first frame counts level 1", [kill(10_000)], 10],
    ["two deaths add up", [kill(630_000), kill(10_000)], 42],
  ])("%s", (_name, events, seconds) => {
    const rows = deathRows(testTimeline(events, frames), players, new Map());
    expect(rows.find((r) => r.champion === "Ahri")?.duration).toBe(seconds);
  });

  it.each([
    [1, 10],
    [10, 32],
    [18, 52],
    [0, 10],
  ])("level %s waits %s s", (level, seconds) => {
    expect(estimatedDeathSeconds(level)).toBe(seconds);
  });

  it("lists every champion, sorted, in the player's colour", () => {
    const timeline = testTimeline([kill(630_000, 6)], frames);
    const rows = deathRows(timeline, players, playerColours(timeline, players));
    expect(rows).toHaveLength(10);
    expect(rows[0]).toEqual({ champion: "Zed", duration: 10, colour: "#F97316" });
  });
});

describe("emphasis", () => {
  it.each([
    [[], "a", { strokeWidth: 1.5, opacity: 0.8 }],
    [["a"], "a", { strokeWidth: 3, opacity: 1 }],
    [["a"], "b", { strokeWidth: 1.5, opacity: 0.05 }],
  ])("lines with selection %j for %s", (selection, puuid, expected) => {
    expect(lineEmphasis(puuid, selection)).toEqual(expected);
  });

  it.each([
    ["breakdown", [], 0.8],
    ["vision", [], 0.6],
    ["death", [], 0.7],
    ["vision", ["a"], 1],
    ["death", ["b"], 0.1],
  ] as const)("%s bars with selection %j", (kind, selection, opacity) => {
    expect(barOpacity(kind, "a", selection)).toBe(opacity);
  });

  it("hides tooltips of players outside a non-empty selection", () => {
    expect(tooltipShown("a", [])).toBe(true);
    expect(tooltipShown("a", ["b"])).toBe(false);
  });
});
