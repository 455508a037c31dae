import { describe, expect, it } from "vitest";
import { buildPlayerEvents, markPosition, phaseOf, type EventFilter } from "./playerEvents";
import { gradeOf, summaryFigures, type SummaryMetric } from "./grades";
import { championMap } from "./players";
import { allPlayers } from "../../core/records/matchRecord";
import { puuidOf, testMatch, testTimeline } from "./testTimeline";

const NAMES = new Map([
  [1055, "Espada de Doran"],
  [2003, "Poción de Vida"],
  [3340, "Amuleto Centinela"],
  [1001, "Botas"],
]);

function laneOf(
  events: Record<string, unknown>[],
  options: {
    player?: number;
    filter?: EventFilter;
    names?: ReadonlyMap<number, string>;
    match?: Record<string, unknown>;
  } = {},
) {
  const match = testMatch(options.match);
  const timeline = testTimeline(events);
  const puuid = puuidOf(options.player ?? 1);
  const result = buildPlayerEvents(
    match,
    timeline,
    [puuid],
    options.names ?? NAMES,
    options.filter ?? "all",
    championMap(timeline, allPlayers(match)),
  );
  return {
    lane: result.events.get(puuid) ?? [],
    purchases: result.purchasedItems.get(puuid) ?? [],
  };
}

const buy = (timestamp: number, item_id: number, participant_id = 1) => ({
  event_type: "ITEM_PURCHASED",
  timestamp,
  item_id,
  participant_id,
});
const summary = (lane: { type: string; title: string; label: string; items?: number[] }[]) =>
  lane.map((e) =>
    e.items ? `${e.title}[${e.items.join(",")}]` : `${e.type}:${e.label}:${e.title}`,
  );

describe("player events: items", () => {
  it.each([
    [
      "two purchases 8 s apart fold into one card",
      [buy(20_000, 1055), buy(28_000, 2003)],
      ["Suministros Adquiridos[1055,2003]"],
    ],
    [
      "a third 12 s after the first starts a new card",
      [buy(20_000, 1055), buy(28_000, 2003), buy(32_000, 3340)],
      ["Suministros Adquiridos[1055,2003]", "item:item:Amuleto Centinela"],
    ],
    [
      "a purchase and its undo leave nothing",
      [
        buy(20_000, 1055),
        { event_type: "ITEM_UNDO", timestamp: 21_000, item_id: 1055, participant_id: 1 },
      ],
      [],
    ],
    [
      "an undo removes the last entry of that item only",
      [
        buy(20_000, 2003),
        buy(60_000, 2003),
        { event_type: "ITEM_UNDO", timestamp: 61_000, item_id: 2003, participant_id: 1 },
      ],
      ["item:item:Poción de Vida"],
    ],
    [
      "sales fold among sales, not with purchases",
      [
        buy(100_000, 1001),
        { event_type: "ITEM_SOLD", timestamp: 104_000, item_id: 1055, participant_id: 1 },
        { event_type: "ITEM_SOLD", timestamp: 106_000, item_id: 2003, participant_id: 1 },
      ],
      ["item:item:Botas", "Suministros Vendidos[1055,2003]"],
    ],
    [
      "a consumed item is no sale and makes no card",
      [
        buy(100_000, 1001),
        { event_type: "ITEM_DESTROYED", timestamp: 104_000, item_id: 2003, participant_id: 1 },
      ],
      ["item:item:Botas"],
    ],
    ["an item without a known name is skipped", [buy(20_000, 9999)], []],
    ["another player's purchase is not in the lane", [buy(20_000, 1055, 2)], []],
    [
      "a kill between two purchases ends the run",
      [
        buy(20_000, 1055),
        { event_type: "CHAMPION_KILL", timestamp: 22_000, killer_id: 1, victim_id: 6 },
        buy(24_000, 2003),
      ],
      ["item:item:Espada de Doran", "kill:kill:Eliminación Enemiga", "item:item:Poción de Vida"],
    ],
  ])("%s", (_name, events, expected) => {
    expect(summary(laneOf(events).lane.filter((e) => e.type !== "end"))).toEqual(expected);
  });

  it("lists purchases kept through undos, names or not, and ignores sales", () => {
    const { purchases } = laneOf([
      buy(1000, 1055),
      buy(2000, 9999),
      buy(3000, 2003),
      { event_type: "ITEM_UNDO", timestamp: 3500, item_id: 2003, participant_id: 1 },
      { event_type: "ITEM_SOLD", timestamp: 4000, item_id: 1055, participant_id: 1 },
    ]);
    expect(purchases).toEqual([1055, 9999]);
  });

  it("shows no item cards before the names arrive", () => {
    const { lane, purchases } = laneOf([buy(20_000, 1055)], { names: new Map() });
    expect(lane.map((e) => e.type)).toEqual(["end"]);
    expect(purchases).toEqual([1055]);
  });
});

describe("player events: kills, objectives and buildings", () => {
  const kill = {
    event_type: "CHAMPION_KILL",
    timestamp: 300_000,
    killer_id: 6,
    victim_id: 1,
    assists: [7, 8],
    gold_reward: 300,
  };
  it.each([
    // The victim gains nothing from its own death.
    ["the victim", 1, "death", "Muerte en Combate", "Medium", 0],
    ["the killer", 6, "kill", "Eliminación Enemiga", "High", 300],
    ["an assistant", 7, "assist", "Asistencia Clave", "High", 300],
  ])("a kill seen by %s", (_name, player, label, title, impact, gold) => {
    const [entry] = laneOf([kill], { player }).lane;
    expect(entry).toMatchObject({
      type: "kill",
      label,
      title,
      impact,
      gold,
      killer: "Zed",
      victim: "Ahri",
      assists: ["Vi", "Darius"],
    });
  });

  it("names a champion the map lacks None", () => {
    const [entry] = laneOf([{ ...kill, killer_id: 0 }], { player: 1 }).lane;
    expect(entry.killer).toBe("None");
  });

  const dragon = (fields: Record<string, unknown>) => ({
    event_type: "ELITE_MONSTER_KILL",
    timestamp: 600_000,
    monster_type: "DRAGON",
    monster_sub_type: "FIRE_DRAGON",
    ...fields,
  });
  const tower = (fields: Record<string, unknown>) => ({
    event_type: "BUILDING_KILL",
    timestamp: 700_000,
    building_type: "TOWER_BUILDING",
    tower_type: "OUTER_TURRET",
    lane_type: "TOP_LANE",
    ...fields,
  });
  it.each([
    [
      "a dragon of the own team",
      [dragon({ killer_id: 2 })],
      ["objective:objective:Dragón Asegurado"],
    ],
    ["an enemy dragon is skipped", [dragon({ killer_id: 7 })], []],
    [
      "killer 0: the event's team decides (own)",
      [dragon({ killer_id: 0, team_id: 100 })],
      ["objective:objective:Dragón Asegurado"],
    ],
    ["killer 0: the event's team decides (other)", [dragon({ killer_id: 0, team_id: 200 })], []],
    [
      "an unknown monster",
      [dragon({ killer_id: 1, monster_type: "constructor", monster_sub_type: "__proto__" })],
      ["objective:objective:Objetivo Neutral"],
    ],
    [
      "a red tower destroyed by the blue killer",
      [tower({ killer_id: 3, team_id: 200 })],
      ["building:building:Torre Exterior Superior"],
    ],
    [
      "a red tower without a killer counts for blue",
      [tower({ killer_id: 0, team_id: 200 })],
      ["building:building:Torre Exterior Superior"],
    ],
    ["a blue tower without a killer counts for red", [tower({ team_id: 100 })], []],
    [
      "a tower without tier or lane",
      [tower({ killer_id: 1, tower_type: undefined, lane_type: "nowhere" })],
      ["building:building:Torre"],
    ],
    [
      "an inhibitor",
      [tower({ killer_id: 1, building_type: "INHIBITOR_BUILDING", lane_type: "mid_lane" })],
      ["building:building:Inhibidor Central"],
    ],
    [
      "another structure",
      [tower({ killer_id: 1, building_type: "NEXUS" })],
      ["building:building:Estructura Caída"],
    ],
    [
      "other event types add nothing",
      [
        { event_type: "LEVEL_UP", timestamp: 5, participant_id: 1 },
        { event_type: "toString", timestamp: 6 },
      ],
      [],
    ],
  ])("%s", (_name, events, expected) => {
    expect(summary(laneOf(events).lane.filter((e) => e.type !== "end"))).toEqual(expected);
  });

  it("gives an objective the sub-type's icon and no icon to an unknown monster", () => {
    const [fire] = laneOf([dragon({ killer_id: 1 })]).lane;
    expect(fire.icon).toMatch(/dragon_infernal\.png$/);
    const [unknown] = laneOf([
      dragon({ killer_id: 1, monster_type: "constructor", monster_sub_type: "" }),
    ]).lane;
    expect(unknown.icon).toBeNull();
  });
});

describe("player events: end entry, filters and phases", () => {
  const events = [
    { event_type: "CHAMPION_KILL", timestamp: 599_999, killer_id: 1, victim_id: 6 },
    { event_type: "CHAMPION_KILL", timestamp: 600_000, killer_id: 1, victim_id: 7 },
    buy(1_300_000, 1055),
  ];
  it.each([
    ["all", ["kill", "kill", "item", "end"]],
    ["kill", ["kill", "kill", "end"]],
    ["objective", ["end"]],
  ] as const)("filter %s keeps the end card", (filter, types) => {
    expect(laneOf(events, { filter }).lane.map((e) => e.type)).toEqual(types);
  });

  it.each([
    [599_999, "early"],
    [600_000, "mid"],
    [1_199_999, "mid"],
    [1_200_000, "late"],
    [-1, "early"],
  ] as const)("%s ms is %s", (ms, phase) => {
    expect(phaseOf(ms)).toBe(phase);
  });

  it.each([
    ["a 17-minute win", { win: true, duration: 1020 }, "Nexo Destruido"],
    ["a loss", { win: false, duration: 1800 }, "Derrota Táctica"],
  ])("the end card of %s is late", (_name, match, title) => {
    const lane = laneOf([], { match }).lane;
    expect(lane).toEqual([
      expect.objectContaining({
        type: "end",
        phase: "late",
        title,
        timestamp: match.duration * 1000,
      }),
    ]);
  });

  it("sorts by time with the end card in place, and keys each card uniquely", () => {
    const lane = laneOf(
      [
        ...events,
        { event_type: "CHAMPION_KILL", timestamp: 1_900_000, killer_id: 1, victim_id: 8 },
      ],
      { match: { duration: 1800 } },
    ).lane;
    expect(lane.map((e) => e.timestamp)).toEqual(
      [...lane.map((e) => e.timestamp)].sort((a, b) => a - b),
    );
    expect(lane.at(-1)?.timestamp).toBe(1_900_000);
    expect(new Set(lane.map((e) => e.key)).size).toBe(lane.length);
  });

  it("gives a player the timeline does not list only the end card, and nothing without a timeline", () => {
    const match = testMatch();
    const withObjectives = [
      ...events,
      {
        event_type: "ELITE_MONSTER_KILL",
        timestamp: 700_000,
        killer_id: 0,
        team_id: 0,
        monster_type: "DRAGON",
      },
      {
        event_type: "BUILDING_KILL",
        timestamp: 800_000,
        killer_id: 2,
        team_id: 200,
        building_type: "TOWER_BUILDING",
      },
    ];
    const timeline = testTimeline(withObjectives, [], [2, 3]);
    expect(
      buildPlayerEvents(match, timeline, [puuidOf(1)], NAMES, "all", new Map())
        .events.get(puuidOf(1))
        ?.map((e) => e.type),
    ).toEqual(["end"]);
    expect(buildPlayerEvents(match, null, [puuidOf(1)], NAMES, "all", new Map()).events.size).toBe(
      0,
    );
  });

  it.each([
    [900_000, 1800, 50],
    [2_000_000, 1800, 100],
    [-10, 1800, 0],
    [1000, 0, null],
  ])("a mark at %s ms of %s s sits at %s %%", (ms, duration, expected) => {
    expect(markPosition(ms, duration)).toBe(expected);
  });
});

describe("grades", () => {
  it.each<[SummaryMetric, number | null, string | null]>([
    ["participation", 70, "S"],
    ["participation", 69, "A"],
    ["participation", 24, "D"],
    ["goldPerMin", 380, "A"],
    ["goldPerMin", 259, "D"],
    ["damagePerMin", 400, "B"],
    ["vision", 8, "C"],
    ["vision", 0, "D"],
    ["damagePerMin", null, null],
    ["goldPerMin", Number.POSITIVE_INFINITY, null],
  ])("%s %s grades %s", (metric, value, grade) => {
    expect(gradeOf(metric, value)).toBe(grade);
  });

  const figures = (
    match: Record<string, unknown>,
    players: Record<string, unknown>[],
    index: number,
  ) => {
    const m = testMatch(match, players);
    return Object.fromEntries(
      summaryFigures(allPlayers(m)[index], m).map((f) => [f.metric, [f.value, f.grade]]),
    );
  };

  it("takes participation from the player's own team, counting team kills of 0 as 1", () => {
    const players: Record<string, unknown>[] = Array.from({ length: 10 }, (_, i) => ({
      kills: i < 5 ? 2 : 0,
      assists: 0,
    }));
    players[0] = { kills: 2, assists: 5 };
    players[6] = {
      kills: 0,
      assists: 1,
      gold_earned: 11_400,
      total_damage_dealt_to_champions: 21_000,
      vision_score: 40,
    };
    expect(figures({ duration: 1800 }, players, 0).participation).toEqual([70, "S"]);
    expect(figures({ duration: 1800 }, players, 6)).toEqual({
      participation: [100, "S"],
      goldPerMin: [380, "A"],
      damagePerMin: [700, "S"],
      vision: [40, "S"],
    });
  });

  it("gives a game of no length no per-minute figures and no letters", () => {
    const result = figures(
      { duration: 0 },
      [{ gold_earned: 10_000, total_damage_dealt_to_champions: 9000 }],
      0,
    );
    expect(result.goldPerMin).toEqual([null, null]);
    expect(result.damagePerMin).toEqual([null, null]);
  });
});
