import { describe, expect, it } from "vitest";
import { readMatch } from "../../core/records/matchRecord";
import { buildMilestones, detailFigures, sideTotals } from "./milestones";
import { clockTime, minutesSeconds, timeAgo } from "../../components/matchFormats";

const player = (fields: Record<string, unknown> = {}) => ({
  puuid: "p",
  champion_name: "Ahri",
  kills: 2,
  deaths: 3,
  assists: 4,
  ...fields,
});
const matchWith = (
  local: Record<string, unknown> | null,
  fields: Record<string, unknown> = {},
  localAmongEnemies = false,
) => {
  const me = local ? player({ ...local, is_local: true }) : player();
  return readMatch({
    win: true,
    duration: 1800,
    participants: {
      allies: localAmongEnemies ? [player()] : [me, player()],
      enemies: localAmongEnemies ? [me] : [player()],
    },
    ...fields,
  })!;
};
const keys = (
  local: Record<string, unknown> | null,
  fields: Record<string, unknown> = {},
  enemies = false,
) =>
  buildMilestones(matchWith(local, fields, enemies)).map((m) =>
    m.count ? `${m.key}(${m.count})` : m.key,
  );

describe("milestones", () => {
  it.each([
    [
      "win, 0 deaths, penta, streak 7",
      { deaths: 0, penta_kills: 1, triple_kills: 2, largest_killing_streak: 7 },
      { win: true },
      ["pentaKill", "streak(7)", "perfectGame"],
    ],
    ["loss, 5 deaths", { deaths: 5 }, { win: false }, ["aggressive"]],
    ["loss, 4 deaths", { deaths: 4 }, { win: false }, ["consistent"]],
    ["quadra and triple", { quadra_kills: 1, triple_kills: 1 }, {}, ["quadraKill"]],
    ["streak of 4 is not one", { largest_killing_streak: 4 }, {}, ["consistent"]],
    [
      "first blood and first tower",
      { first_blood_kill: true, first_tower_kill: true },
      {},
      ["firstBlood", "firstTower"],
    ],
    ["0 deaths in a loss is not perfect", { deaths: 0 }, { win: false }, ["consistent"]],
  ])("%s", (_name, local, fields, expected) => {
    expect(keys(local, fields)).toEqual(expected);
  });

  it("finds a local player among the enemies, and gives nothing without one", () => {
    expect(keys({ deaths: 6 }, { win: false }, true)).toEqual(["aggressive"]);
    expect(keys(null)).toEqual([]);
  });
});

describe("match figures", () => {
  it("counts a missing score as 0 in the side totals", () => {
    const match = readMatch({
      participants: {
        allies: [
          { kills: 2, deaths: 1 },
          { kills: 1, deaths: "x", assists: 3 },
        ],
      },
    })!;
    expect(sideTotals(match.allies)).toEqual({ kills: 3, deaths: 1, assists: 3 });
    expect(sideTotals(match.enemies)).toEqual({ kills: 0, deaths: 0, assists: 0 });
  });

  it.each([
    [
      "12,345 gold",
      { gold: 12_345, kills: 1, deaths: 2, assists: 3, cs: 150, duration: 1500 },
      { gold: "12.3k", kdaRatio: "2.00", csPerMinute: "6.0" },
    ],
    [
      "0 deaths",
      { gold: 0, kills: 4, deaths: 0, assists: 5, cs: 0, duration: 60 },
      { gold: "0.0k", kdaRatio: "9.00", csPerMinute: "0.0" },
    ],
    [
      "a duration of 0",
      { cs: 100, duration: 0 },
      { gold: "0.0k", kdaRatio: "0.00", csPerMinute: "—" },
    ],
  ])("%s", (_name, fields, expected) => {
    expect(detailFigures(readMatch(fields)!)).toEqual(expected);
  });
});

describe("formats", () => {
  it.each([
    [1805, "30:05"],
    [59, "0:59"],
    [0, "0:00"],
    [Number.NaN, "0:00"],
  ])("%s s as m:ss is %s", (seconds, expected) => {
    expect(minutesSeconds(seconds)).toBe(expected);
  });

  it.each([
    [0, "00:00"],
    [599_999, "09:59"],
    [-5_000, "00:00"],
    [3_725_000, "62:05"],
  ])("%s ms on the game clock is %s", (ms, expected) => {
    expect(clockTime(ms)).toBe(expected);
  });

  it("gives no phrase for a moment that is no date", () => {
    expect(timeAgo(Number.NaN, true)).toBeNull();
    expect(timeAgo(Date.now() - 2 * 86_400_000, false)).toBe("2 days ago");
    expect(timeAgo(Date.now() - 2 * 86_400_000, true)).toBe("hace 2 días");
  });
});
