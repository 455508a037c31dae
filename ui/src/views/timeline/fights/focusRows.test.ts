import { describe, expect, it } from "vitest";
import type { CombatStats } from "../../../core/records/matches";
import { impactRows, tradeSides } from "./focusRows";

const row = (participantId: number, damageDealt: number, damageToObjectives = 0) => ({
  participantId,
  damageDealt,
  damageTaken: 0,
  damageToObjectives,
  timeCCing: 0,
});
const stats = (rows: ReturnType<typeof row>[], totals: Partial<CombatStats> = {}): CombatStats => ({
  totalDamageDealt: rows.reduce((s, r) => s + r.damageDealt, 0),
  totalDamageTaken: 0,
  totalDamageToObjectives: rows.reduce((s, r) => s + r.damageToObjectives, 0),
  totalTimeCCing: 0,
  participants: rows,
  ...totals,
});

describe("trade sides", () => {
  const trade = stats([row(2, 100), row(7, 300), row(4, 200), row(9, 50)]);
  it.each([
    ["a blue player", 100, [4, 2], [7, 9]],
    ["a red player", 200, [7, 9], [4, 2]],
    ["no known player", null, [4, 2], [7, 9]],
  ] as const)("read by %s", (_name, team, ally, enemy) => {
    const sides = tradeSides(trade, team);
    expect(sides.ally.map((r) => r.participantId)).toEqual(ally);
    expect(sides.enemy.map((r) => r.participantId)).toEqual(enemy);
  });

  it("leaves out ids outside the match", () => {
    const sides = tradeSides(stats([row(0, 10), row(11, 10), row(3, 10)]), 100);
    expect([...sides.ally, ...sides.enemy].map((r) => r.participantId)).toEqual([3]);
  });
});

describe("moment impact: the number and the bar measure the same thing", () => {
  it.each([
    {
      name: "objective damage, when anyone dealt some",
      rows: [row(1, 900, 3000), row(2, 0, 1000), row(6, 500, 0)],
      blue: [
        [1, 3000, 75],
        [2, 1000, 25],
      ],
      red: [],
    },
    {
      name: "champion damage, when nobody hit the objective",
      rows: [row(1, 300), row(7, 100)],
      blue: [[1, 300, 75]],
      red: [[7, 100, 25]],
    },
    {
      name: "a total smaller than its rows never gives more than a full bar",
      rows: [row(1, 400), row(2, 100)],
      totals: { totalDamageDealt: 10 },
      blue: [
        [1, 400, 80],
        [2, 100, 20],
      ],
      red: [],
    },
    {
      name: "nothing dealt: no rows",
      rows: [row(1, 0), row(6, 0)],
      blue: [],
      red: [],
    },
  ])("$name", ({ rows, totals, blue, red }) => {
    const s = stats(rows, totals);
    const read = (team: 100 | 200) =>
      impactRows(s, team).map((r) => [r.participantId, r.value, r.percent]);
    expect(read(100)).toEqual(blue);
    expect(read(200)).toEqual(red);
  });
});
