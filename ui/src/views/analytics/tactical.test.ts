import { describe, expect, it } from "vitest";
import type { MatchSummary } from "../../core/records/matches";
import type { RankedSummary, RawMatchup, RoleStat } from "../../core/records/season";
import { computeTacticalInsights } from "./tactical";

const echo = (key: string, values?: Record<string, unknown>) =>
  values && Object.keys(values).length > 0 ? `${key}${JSON.stringify(values)}` : key;

// A game whose (kills + 0.5 × assists) / deaths is exactly `kda`.
const game = (win: boolean, kda = 2): Partial<MatchSummary> => ({
  win,
  kills: kda,
  assists: 0,
  deaths: 1,
});
const summary = (over: Partial<RankedSummary> = {}): Partial<RankedSummary> => ({
  avg_kda: 3,
  avg_cs_per_min: 8,
  avg_objective_participation: 50,
  benchmarks: { kda: 3, cs: 7.5, vision: 40, objectives: 50, gold: 20, pressure: 50 },
  ...over,
});

const ids = (
  games: Partial<MatchSummary>[],
  over: Partial<RankedSummary> = {},
  roles: Partial<RoleStat>[] = [],
  matchups: Partial<RawMatchup>[] = [],
) =>
  computeTacticalInsights(games, summary(over), roles, matchups, echo).map((insight) => insight.id);

describe("computeTacticalInsights", () => {
  it("is empty without games", () => {
    expect(computeTacticalInsights([], summary(), [], [], echo)).toEqual([]);
  });

  it.each([
    [
      "four losses of five fire whatever the KDA",
      [game(false, 9), game(false, 9), game(false, 9), game(false, 9), game(true, 9)],
      true,
    ],
    [
      "three games at 1.7 against 3.0 fire",
      [game(true, 1.7), game(true, 1.7), game(true, 1.7)],
      true,
    ],
    [
      "three games at 1.8 against 3.0 do not",
      [game(true, 1.8), game(true, 1.8), game(true, 1.8)],
      false,
    ],
    ["two losses at 0.5 do not", [game(false, 0.5), game(false, 0.5)], false],
    [
      "only the first five count",
      [
        game(true),
        game(true),
        game(true),
        game(true),
        game(true),
        game(false),
        game(false),
        game(false),
        game(false),
      ],
      false,
    ],
  ])("tilt: %s", (_name, games, fires) => {
    expect(ids(games).includes("tilt")).toBe(fires);
  });

  it("writes the tilt difference with two decimals, negative above the average", () => {
    const [low] = computeTacticalInsights(
      [game(true, 1.7), game(true, 1.7), game(true, 1.7)],
      summary(),
      [],
      [],
      echo,
    );
    expect(low.description).toContain('"diff":"43.33"');
    const losses = [game(false, 6), game(false, 6), game(false, 6), game(false, 6)];
    const [high] = computeTacticalInsights(losses, summary(), [], [], echo);
    expect(high.description).toContain('"diff":"-100.00"');
    const [zero] = computeTacticalInsights(losses, summary({ avg_kda: 0 }), [], [], echo);
    expect(zero.description).toContain('"diff":"0.00"');
  });

  it.each([
    [
      "TOP 5/6 and MIDDLE 2/2: the best has 2 games, none",
      [
        { role: "TOP", wins: 5, total: 6 },
        { role: "MIDDLE", wins: 2, total: 2 },
      ],
      false,
    ],
    ["one role of 3 games", [{ role: "JUNGLE", wins: 2, total: 3 }], true],
    [
      "equal shares keep their order",
      [
        { role: "MIDDLE", wins: 1, total: 2 },
        { role: "TOP", wins: 3, total: 6 },
      ],
      false,
    ],
    [
      "a role without games never leads",
      [
        { role: "TOP", wins: 0, total: 0 },
        { role: "MIDDLE", wins: 1, total: 3 },
      ],
      true,
    ],
  ])("specialist: %s", (_name, roles, fires) => {
    expect(ids([game(true)], {}, roles).includes("specialist")).toBe(fires);
  });

  it("names the specialist role as received with its win rate", () => {
    const [insight] = computeTacticalInsights(
      [game(true)],
      summary(),
      [{ role: "UTILITY", wins: 2, total: 3 }],
      [],
      echo,
    );
    expect(insight.title).toBe(
      'analytics.tactical.insights.specialist.title{"role":"UTILITY","winrate":"66.67"}',
    );
  });

  it.each([
    [3, false],
    [4, true],
  ])("role dispersion with %d roles: %s", (count, fires) => {
    const roles = ["TOP", "JUNGLE", "MIDDLE", "BOTTOM"]
      .slice(0, count)
      .map((role, index) => ({ role, wins: 0, total: index === 0 ? 9 : 1 }));
    expect(ids([game(true)], {}, roles).includes("roleDispersion")).toBe(fires);
  });

  // "Invalid" is the game's word for a position it could not settle, not a fourth role.
  it.each([
    ["three roles and Invalid", ["TOP", "JUNGLE", "MIDDLE", "Invalid"], false],
    ["three roles and INVALID", ["TOP", "JUNGLE", "MIDDLE", "INVALID"], false],
    ["three roles and an empty position", ["TOP", "JUNGLE", "MIDDLE", ""], false],
    ["four roles and Invalid", ["TOP", "JUNGLE", "MIDDLE", "BOTTOM", "Invalid"], true],
  ])("role dispersion with %s: %s", (_name, names, fires) => {
    const roles = names.map((role) => ({ role, wins: 0, total: 1 }));
    expect(ids([game(true)], {}, roles).includes("roleDispersion")).toBe(fires);
  });

  it("never names Invalid as the specialist role", () => {
    const roles = [
      { role: "Invalid", wins: 3, total: 3 },
      { role: "TOP", wins: 2, total: 3 },
    ];
    const [insight] = computeTacticalInsights([game(true)], summary(), roles, [], echo);
    expect(insight.title).toContain('"role":"TOP"');
  });

  it.each([
    [6.9, 7.5, null],
    [6.89, 7.5, "8.13"],
    [5, 0, null],
    [Number.NaN, 7.5, "100.00"],
  ])("resource deficit: %d against %d → %s", (cs, bench, diff) => {
    const list = computeTacticalInsights(
      [game(true)],
      summary({ avg_cs_per_min: cs, benchmarks: { ...summary().benchmarks!, cs: bench } }),
      [],
      [],
      echo,
    );
    const insight = list.find((entry) => entry.id === "csDeficit");
    expect(insight ? insight.description.match(/"diff":"([^"]+)"/)![1] : null).toBe(diff);
  });

  it.each([
    ["35.0 % does not fire", [{ name: "Zed", total: 3, win_rate: 35 }], null],
    ["34.99 % with 3 games fires", [{ name: "Zed", total: 3, win_rate: 34.99 }], "Zed"],
    [
      "only the lowest counts",
      [
        { name: "Ahri", total: 9, win_rate: 20 },
        { name: "Zed", total: 2, win_rate: 10 },
      ],
      null,
    ],
    [
      "equal rates keep their order",
      [
        { name: "Zed", total: 5, win_rate: 10 },
        { name: "Ahri", total: 5, win_rate: 10 },
      ],
      "Zed",
    ],
  ])("nemesis: %s", (_name, matchups, name) => {
    const insight = computeTacticalInsights([game(true)], summary(), [], matchups, echo).find(
      (entry) => entry.id === "nemesis",
    );
    expect(insight ? insight.title.match(/"name":"([^"]+)"/)![1] : null).toBe(name);
  });

  it.each([
    [65, false],
    [65.01, true],
  ])("objective architect at %d: %s", (value, fires) => {
    expect(
      ids([game(true)], { avg_objective_participation: value }).includes("objectiveArchitect"),
    ).toBe(fires);
  });

  it("keeps rule order, types and icons", () => {
    const list = computeTacticalInsights(
      [game(false), game(false), game(false), game(false)],
      summary({ avg_cs_per_min: 5, avg_objective_participation: 80 }),
      ["TOP", "JUNGLE", "MIDDLE", "BOTTOM"].map((role) => ({ role, wins: 3, total: 4 })),
      [{ name: "Zed", total: 4, win_rate: 0 }],
      echo,
    );
    expect(list.map(({ id, type, icon }) => [id, type, icon])).toEqual([
      ["tilt", "warning", "warning"],
      ["specialist", "positive", "swords"],
      ["roleDispersion", "warning", "user"],
      ["csDeficit", "negative", "target"],
      ["nemesis", "negative", "flame"],
      ["objectiveArchitect", "positive", "trophy"],
    ]);
  });
});
