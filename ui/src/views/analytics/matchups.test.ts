import { describe, expect, it } from "vitest";
import type { RawMatchup } from "../../core/records/season";
import type { ChampionsDocument } from "../../static-data/types";
import {
  findChampionByName,
  mergeMatchups,
  matchupsByRole,
  matchupsPlayedAs,
  nextTableSort,
  INITIAL_TABLE_SORT,
  roleEntries,
  roleModalMatchups,
  ringColour,
  searchRoleMatchups,
  sortMatchupTable,
  specializationTone,
  tableRoleLabel,
  tableRoles,
  tableWinRateTone,
} from "./matchups";

const raw = (name: string, over: Partial<RawMatchup> = {}): RawMatchup => ({
  name,
  role: "MIDDLE",
  total: 1,
  wins: 1,
  win_rate: 100,
  avg_kills: 1,
  avg_deaths: 1,
  avg_assists: 1,
  user_champion: "Ahri",
  ...over,
});

describe("mergeMatchups", () => {
  it("folds one opponent and role into a game-weighted entry", () => {
    const input = [
      raw("Zed", { total: 2, wins: 1, win_rate: 50, avg_kills: 6, avg_deaths: 3, avg_assists: 3 }),
      raw("Ahri"),
      raw("Zed", {
        total: 4,
        wins: 1,
        win_rate: 25,
        avg_kills: 3,
        avg_deaths: 6,
        avg_assists: 6,
        user_champion: "Yasuo",
      }),
    ];
    const copy = structuredClone(input);
    const merged = mergeMatchups(input);
    expect(merged.map((entry) => entry.name)).toEqual(["Zed", "Ahri"]);
    expect(merged[0]).toMatchObject({
      total: 6,
      wins: 2,
      avg_kills: 4,
      avg_deaths: 5,
      avg_assists: 5,
      user_champion: "Ahri",
    });
    expect(merged[0].win_rate).toBeCloseTo(33.333, 3);
    expect(input).toEqual(copy);
  });

  it.each([
    [
      "names with the separator stay apart",
      [raw("A-B", { role: "C" }), raw("A", { role: "B-C" })],
      2,
    ],
    [
      "another role is another entry",
      [raw("Zed", { role: "TOP" }), raw("Zed", { role: "MIDDLE" })],
      2,
    ],
    [
      "no role and the text 'undefined' stay apart",
      [raw("Zed", { role: undefined }), raw("Zed", { role: "undefined" })],
      2,
    ],
    [
      "two role-less entries merge",
      [raw("Zed", { role: undefined }), raw("Zed", { role: undefined })],
      1,
    ],
    [
      "dotted and blank names are their own keys",
      [raw("Dr. Mundo"), raw("Dr Mundo"), raw("Dr. Mundo ")],
      3,
    ],
    [
      "'__proto__' and 'constructor' are ordinary names",
      [raw("__proto__"), raw("constructor"), raw("__proto__")],
      2,
    ],
  ])("%s", (_name, input, count) => {
    expect(mergeMatchups(input)).toHaveLength(count);
  });

  it("stays finite when the games add up to 0 and ignores junk", () => {
    const merged = mergeMatchups([
      raw("Zed", { total: 0, wins: 0, win_rate: Number.NaN }),
      raw("Zed", { total: 0, wins: 0 }),
      null as unknown as RawMatchup,
    ]);
    expect(merged).toHaveLength(1);
    expect(
      Object.values(merged[0])
        .filter((value) => typeof value === "number")
        .every(Number.isFinite),
    ).toBe(true);
  });
});

describe("matchupsByRole", () => {
  const group = (count: number, oneGame: number) => [
    ...Array.from({ length: count - oneGame }, (_, index) =>
      raw(`P${index}`, { total: 3, wins: 2, win_rate: 66.7 }),
    ),
    ...Array.from({ length: oneGame }, (_, index) =>
      raw(`One${index}`, { total: 1, wins: 1, win_rate: 100 }),
    ),
  ];

  it.each([
    ["11 matchups leave out one-game entries", 11, false],
    ["10 matchups keep them", 10, true],
  ])("%s", (_name, count, kept) => {
    const best = matchupsByRole(mergeMatchups(group(count, 3))).get("MIDDLE")!.best;
    expect(best.some((entry) => entry.name.startsWith("One"))).toBe(kept);
  });

  it("falls back to the whole group when nobody qualifies", () => {
    const entries = Array.from({ length: 11 }, (_, index) => raw(`P${index}`, { total: 1 }));
    expect(matchupsByRole(mergeMatchups(entries)).get("MIDDLE")!.best).toHaveLength(3);
  });

  it("splits at exactly 50 and orders best and worst", () => {
    const roles = matchupsByRole(
      mergeMatchups([
        raw("Even", { win_rate: 50, total: 2 }),
        raw("Low", { win_rate: 10, total: 2 }),
        raw("Lower", { win_rate: 10, total: 5 }),
        raw("High", { win_rate: 80, total: 1 }),
      ]),
    ).get("MIDDLE")!;
    expect(roles.best.map((entry) => entry.name)).toEqual(["High", "Even"]);
    expect(roles.worst.map((entry) => entry.name)).toEqual(["Lower", "Low"]);
  });

  it("gives an empty best when every rate is below 50, and files role-less rows under UNKNOWN", () => {
    const roles = matchupsByRole(
      mergeMatchups([raw("Zed", { win_rate: 40 }), raw("Ahri", { role: undefined })]),
    );
    expect(roles.get("MIDDLE")!.best).toEqual([]);
    expect([...roles.keys()]).toEqual(["MIDDLE", "UNKNOWN"]);
  });

  it("search keeps matching names ignoring case and hides empty roles", () => {
    const roles = matchupsByRole(
      mergeMatchups([raw("Zed"), raw("Ziggs"), raw("Ahri", { role: "TOP" })]),
    );
    expect(
      searchRoleMatchups(roles, "ze").map(([role, entry]) => [role, entry.best.map((m) => m.name)]),
    ).toEqual([["MIDDLE", ["Zed"]]]);
    expect(searchRoleMatchups(roles, "ZED")[0][1].best[0].name).toBe("Zed");
    expect(searchRoleMatchups(roles, "").map(([role]) => role)).toEqual(["MIDDLE", "TOP"]);
  });

  it("role modal sorts by games (ties by rate) or by rate (ties by games)", () => {
    const merged = mergeMatchups([
      raw("A", { total: 2, win_rate: 50 }),
      raw("B", { total: 4, win_rate: 25 }),
      raw("C", { total: 2, win_rate: 100 }),
      raw("D", { total: 9, win_rate: 50, role: "TOP" }),
    ]);
    expect(roleModalMatchups(merged, "MIDDLE", "games").map((m) => m.name)).toEqual([
      "B",
      "C",
      "A",
    ]);
    expect(roleModalMatchups(merged, "MIDDLE", "winRate").map((m) => m.name)).toEqual([
      "C",
      "A",
      "B",
    ]);
  });
});

describe("matchup table", () => {
  const rows = mergeMatchups([
    raw("A", { total: 3, win_rate: 40, role: "TOP" }),
    raw("B", { total: 5, win_rate: 60 }),
    raw("C", { total: 3, win_rate: 70, role: undefined }),
  ]);

  it("starts at games descending, flips on the same header, resets on another", () => {
    let sort = INITIAL_TABLE_SORT;
    expect(sortMatchupTable(rows, "ALL", sort).map((m) => m.name)).toEqual(["B", "A", "C"]);
    sort = nextTableSort(sort, "games");
    expect(sortMatchupTable(rows, "ALL", sort).map((m) => m.name)).toEqual(["A", "C", "B"]);
    sort = nextTableSort(sort, "games");
    expect(sort).toEqual({ column: "games", direction: "desc" });
    sort = nextTableSort(sort, "winRate");
    expect(sortMatchupTable(rows, "ALL", sort).map((m) => m.name)).toEqual(["C", "B", "A"]);
  });

  it("lists ALL and the sorted roles, and filters by role", () => {
    expect(tableRoles(rows)).toEqual(["ALL", "MIDDLE", "TOP", "UNKNOWN"]);
    expect(sortMatchupTable(rows, "UNKNOWN", INITIAL_TABLE_SORT).map((m) => m.name)).toEqual(["C"]);
  });

  it.each([
    ["MIDDLE", "MID"],
    ["UTILITY", "SUPPORT"],
    ["BOTTOM", "ADC"],
    ["JUNGLE", "JNG"],
    ["TOP", "TOP"],
    ["UNKNOWN", "UNKNOWN"],
  ])("label of %s is %s", (role, label) => {
    expect(tableRoleLabel(role)).toBe(label);
  });

  it.each([
    [55, "strong"],
    [54.9, "good"],
    [50, "good"],
    [45, "muted"],
    [44.9, "bad"],
  ])("win rate %d is %s", (rate, tone) => {
    expect(tableWinRateTone(rate)).toBe(tone);
  });
});

describe("findChampionByName", () => {
  const document = Object.assign(Object.create(null), {
    Nunu: { id: "Nunu", key: "20", name: "Nunu y Willump" },
    MonkeyKing: { id: "MonkeyKing", key: "62", name: "Wukong" },
  }) as ChampionsDocument;
  it.each([
    ["wukong", "MonkeyKing"],
    ["Wukong", "MonkeyKing"],
    ["MONKEYKING", "MonkeyKing"],
    ["Nunu & Willump", "Nunu"],
    ["nunu y willump", "Nunu"],
    ["constructor", undefined],
    ["__proto__", undefined],
    ["", undefined],
  ])("%s → %s", (name, id) => {
    expect(findChampionByName(document, name)?.id).toBe(id);
  });

  it("finds the matchups played as a champion by its id, not its localised name", () => {
    const rows = [
      raw("Zed", { user_champion: "Nunu & Willump" }),
      raw("Ahri", { user_champion: "Nunu" }),
      raw("Lux", { user_champion: "Wukong" }),
      raw("Jax", { user_champion: "Nunu y Willump" }),
    ];
    expect(matchupsPlayedAs(rows, document.Nunu).map((row) => row.name)).toEqual(["Zed", "Ahri"]);
    expect(matchupsPlayedAs(rows, document.MonkeyKing).map((row) => row.name)).toEqual(["Lux"]);
    expect(matchupsPlayedAs(rows, undefined)).toEqual([]);
  });
});

describe("specialization", () => {
  it("maps, sorts by games and keeps a role without games finite", () => {
    const entries = roleEntries([
      { role: "TOP", wins: 3, total: 5 },
      { role: "UTILITY", wins: 7, total: 10 },
      { role: "JUNGLE", wins: 0, total: 0 },
    ]);
    expect(entries.map((entry) => [entry.name, entry.winRate])).toEqual([
      ["SUPPORT", 70],
      ["TOP", 60],
      ["JUNGLE", 0],
    ]);
  });

  it("leaves out positions that are no role", () => {
    const entries = roleEntries([
      { role: "Invalid", wins: 9, total: 20 },
      { role: "INVALID", wins: 1, total: 2 },
      { role: "", wins: 1, total: 1 },
      { role: "MIDDLE", wins: 1, total: 2 },
    ]);
    expect(entries.map((entry) => entry.role)).toEqual(["MIDDLE"]);
  });

  it.each([
    [55, "good"],
    [54.99, "even"],
    [45, "even"],
    [44.99, "bad"],
  ])("win rate %d is %s", (rate, tone) => {
    expect(specializationTone(rate)).toBe(tone);
  });

  it("cycles the ring colours after five", () => {
    expect(ringColour(5)).toBe(ringColour(0));
  });
});
