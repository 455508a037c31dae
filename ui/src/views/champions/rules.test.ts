import { describe, expect, it } from "vitest";
import type { ChampionRecord } from "../../static-data/types";
import { championAssetId } from "../../static-data/assetIds";
import { countersOf, COUNTER_PICKS } from "./counterPicks";
import {
  byChampionKey,
  cardBadge,
  cardFigures,
  championEntries,
  difficultyLevel,
  filterChampions,
  sortChampions,
  summaryFigures,
  zeroRecord,
  type SortInput,
} from "./rules";
import type { TopChampionStats } from "../../core/records/season";
import type { ChampionMasteryEntry } from "../../core/records/summoner";

const champion = (
  id: string,
  key: string,
  name: string,
  tags: string[],
  title = "",
  difficulty = 5,
): ChampionRecord => ({
  id,
  key,
  name,
  title,
  tags,
  info: { difficulty },
});
const document = Object.assign(Object.create(null) as Record<string, ChampionRecord>, {
  Ahri: champion("Ahri", "103", "Ahri", ["Mage", "Assassin"], "the Nine-Tailed Fox", 5),
  Akali: champion("Akali", "84", "Akali", ["Assassin"], "the Rogue Assassin", 7),
  Zed: champion("Zed", "238", "Zed", ["Assassin"], "the Master of Shadows", 7),
  Annie: champion("Annie", "1", "Annie", ["Mage"], "the Dark Child", 2),
  Shaco: champion("Shaco", "35", "Shaco", ["Assassin"], "the Demon Jester", 9),
  Braum: champion("Braum", "201", "Braum", ["Support", "Tank"], "the Heart of the Freljord", 3),
});
const entries = championEntries(document);
const mastery = byChampionKey<ChampionMasteryEntry>([
  { champion_id: 84, champion_points: 50_000, champion_level: 7 },
  { champion_id: 238, champion_points: 10_000, champion_level: 5 },
  { champion_id: 35, champion_points: 900, champion_level: 2 },
]);
const record = (
  id: number,
  games: number,
  winRate: number,
  extra: Partial<TopChampionStats> = {},
) => ({
  ...zeroRecord(String(id)),
  games_played: games,
  win_rate: winRate,
  ...extra,
});
const records = byChampionKey<TopChampionStats>([
  record(103, 10, 60),
  record(1, 3, 33.3),
  record(238, 1, 100),
]);
const names = (list: { name: string }[]) => list.map((entry) => entry.name);
const sorted = (input: Partial<SortInput>, list = entries) =>
  names(
    sortChampions(
      list,
      { term: "", sortKey: "mastery", direction: "desc", locale: "en", ...input },
      mastery,
      records,
    ),
  );

describe("filters", () => {
  it.each([
    [
      "empty term, all, season off: everyone",
      { term: "", classFilter: "all", seasonOnly: false },
      ["Ahri", "Akali", "Zed", "Annie", "Shaco", "Braum"],
    ],
    ["term in a title", { term: "FOX", classFilter: "all", seasonOnly: false }, ["Ahri"]],
    ["term in a tag", { term: "tank", classFilter: "all", seasonOnly: false }, ["Braum"]],
    [
      "a term with regex characters is plain text",
      { term: "(", classFilter: "all", seasonOnly: false },
      [],
    ],
    ["class filter", { term: "", classFilter: "Mage", seasonOnly: false }, ["Ahri", "Annie"]],
    [
      "season only: the played champions",
      { term: "", classFilter: "all", seasonOnly: true },
      ["Ahri", "Zed", "Annie"],
    ],
    ["all three together", { term: "a", classFilter: "Mage", seasonOnly: true }, ["Ahri", "Annie"]],
  ])("%s", (_name, input, expected) => {
    expect(names(filterChampions(entries, input, records))).toEqual(expected);
  });

  it("season only with no dashboard passes nobody", () => {
    expect(
      filterChampions(entries, { term: "", classFilter: "all", seasonOnly: true }, new Map()),
    ).toEqual([]);
  });
});

describe("ordering", () => {
  it.each([
    [
      "mastery desc",
      { sortKey: "mastery", direction: "desc" },
      ["Akali", "Zed", "Shaco", "Ahri", "Annie", "Braum"],
    ],
    [
      "name desc is Z to A",
      { sortKey: "name", direction: "desc" },
      ["Zed", "Shaco", "Braum", "Annie", "Akali", "Ahri"],
    ],
    [
      "name asc",
      { sortKey: "name", direction: "asc" },
      ["Ahri", "Akali", "Annie", "Braum", "Shaco", "Zed"],
    ],
    [
      "role asc: first tag then name",
      { sortKey: "role", direction: "asc" },
      ["Akali", "Shaco", "Zed", "Ahri", "Annie", "Braum"],
    ],
    [
      "role desc reverses both",
      { sortKey: "role", direction: "desc" },
      ["Braum", "Annie", "Ahri", "Zed", "Shaco", "Akali"],
    ],
    [
      "winrate desc",
      { sortKey: "winrate", direction: "desc" },
      ["Zed", "Ahri", "Annie", "Akali", "Shaco", "Braum"],
    ],
    [
      "games desc",
      { sortKey: "games", direction: "desc" },
      ["Ahri", "Annie", "Zed", "Akali", "Shaco", "Braum"],
    ],
  ] as const)("%s", (_name, input, expected) => {
    expect(sorted(input)).toEqual(expected);
  });

  it("with a term: exact name, then prefix, then relevance, whatever the sort and direction", () => {
    const list = filterChampions(
      entries,
      { term: "a", classFilter: "all", seasonOnly: false },
      records,
    );
    // Prefix "a": Ahri (103: 0 pts + 10 games) , Akali (50,000 pts), Annie (3 games); inside: Shaco, Braum, Zed (title "the Master").
    expect(sorted({ term: "a", sortKey: "name", direction: "asc" }, list)).toEqual([
      "Akali",
      "Ahri",
      "Annie",
      "Zed",
      "Shaco",
      "Braum",
    ]);
    expect(sorted({ term: "a", sortKey: "name", direction: "desc" }, list)).toEqual([
      "Akali",
      "Ahri",
      "Annie",
      "Zed",
      "Shaco",
      "Braum",
    ]);
    const exact = filterChampions(
      entries,
      { term: "zed", classFilter: "all", seasonOnly: false },
      records,
    );
    expect(sorted({ term: "zed" }, exact)[0]).toBe("Zed");
  });

  it("the sort key breaks ties of relevance", () => {
    const list = filterChampions(
      entries,
      { term: "the", classFilter: "all", seasonOnly: false },
      new Map(),
    );
    const result = names(
      sortChampions(
        list,
        { term: "the", sortKey: "name", direction: "asc", locale: "en" },
        new Map(),
        new Map(),
      ),
    );
    expect(result).toEqual(["Ahri", "Akali", "Annie", "Braum", "Shaco", "Zed"]);
  });
});

describe("card figures and badges", () => {
  it.each([
    [3, "low"],
    [4, "medium"],
    [7, "medium"],
    [8, "high"],
  ] as const)("difficulty %s is %s", (value, level) => {
    expect(difficultyLevel(value)).toBe(level);
  });

  it.each([
    [
      "record with a streak of 2",
      record(1, 5, 60, { win_streak: 2 }),
      undefined,
      { kind: "streak", count: 2 },
    ],
    [
      "record with a streak of 1",
      record(1, 5, 60, { win_streak: 1 }),
      { champion_id: 1, champion_points: 5, champion_level: 1 },
      null,
    ],
    [
      "mastery without record: potential",
      undefined,
      { champion_id: 1, champion_points: 5, champion_level: 1 },
      { kind: "potential" },
    ],
    ["neither", undefined, undefined, null],
  ])("badge: %s", (_name, entry, masteryEntry, badge) => {
    expect(cardBadge(entry, masteryEntry)).toEqual(badge);
  });

  it("figures with a record, with mastery only, and with nothing", () => {
    expect(
      cardFigures(record(1, 4, 66.6, { kills: 5, deaths: 2, assists: 6 }), undefined, "es-MX"),
    ).toEqual({ kind: "record", winRate: "67%", kda: "5.5" });
    expect(
      cardFigures(
        undefined,
        { champion_id: 1, champion_points: 123456, champion_level: 7 },
        "es-MX",
      ),
    ).toEqual({ kind: "mastery", level: "7", points: "123,456" });
    expect(
      cardFigures(undefined, { champion_id: 1, champion_points: 1234, champion_level: 3 }, "en-US"),
    ).toEqual({ kind: "mastery", level: "3", points: "1,234" });
    expect(cardFigures(undefined, undefined, "es-MX")).toEqual({
      kind: "mastery",
      level: "0",
      points: "0",
    });
    // Counts that overflow once summed show a dash, never "Infinity".
    expect(
      cardFigures(
        record(1, 4, 50, { kills: 1e308, deaths: 1, assists: 1e308 }),
        undefined,
        "es-MX",
      ),
    ).toMatchObject({ kda: "—" });
  });

  it("summary: KDA of the sums with two decimals, 0 for an empty or missing list", () => {
    expect(
      summaryFigures([
        { kills: 5, deaths: 2, assists: 6 },
        { kills: 1, deaths: 2, assists: 1 },
      ]),
    ).toEqual({ averageKda: "3.25", count: 2 });
    expect(summaryFigures([])).toEqual({ averageKda: "0.00", count: 0 });
    expect(summaryFigures(undefined)).toEqual({ averageKda: "0.00", count: 0 });
    expect(summaryFigures([{ kills: 3, deaths: 0, assists: 1 }])).toEqual({
      averageKda: "4.00",
      count: 1,
    });
  });

  it("a champion never played opens with a numeric id and zeros", () => {
    expect(zeroRecord("266")).toMatchObject({
      champion_id: 266,
      games_played: 0,
      wins: 0,
      win_rate: 0,
      kda: 0,
      play_rate: 0,
      kills: 0,
      deaths: 0,
      assists: 0,
      cs: 0,
      damage: 0,
      win_streak: 0,
    });
  });

  it("joins by the id as decimal text, skipping entries without a numeric id", () => {
    const map = byChampionKey([
      { champion_id: 7 },
      { champion_id: "7" },
      { champion_id: 7, second: true },
      null,
    ]);
    expect([...map.keys()]).toEqual(["7"]);
    expect(map.get("7")).toEqual({ champion_id: 7 });
    expect(byChampionKey([{ champion_id: 0 }]).has("0")).toBe(true);
  });
});

describe("counter picks", () => {
  it("has 167 rows of three; Kled's duplicate kept", () => {
    expect(COUNTER_PICKS.size).toBe(167);
    expect(countersOf("Kled")).toEqual(["Fiora", "Jax", "Jax"]);
  });

  // Looked up by the static-data id, which no language changes.
  it.each([
    ["Nunu", ["Trundle", "Jax", "Lee Sin"]],
    ["MonkeyKing", COUNTER_PICKS.get("Wukong")],
    ["Kaisa", COUNTER_PICKS.get("Kai'Sa")],
    ["DrMundo", ["Vayne", "Fiora", "Aatrox"]],
    ["Nunu y Willump", undefined],
    ["Nunu & Willump", undefined],
    ["constructor", undefined],
    ["__proto__", undefined],
  ])("countersOf(%j)", (id, counters) => {
    expect(countersOf(id)).toEqual(counters);
  });

  it("gives every row a distinct id", () => {
    const ids = new Set([...COUNTER_PICKS.keys()].map(championAssetId));
    expect(ids.size).toBe(COUNTER_PICKS.size);
  });
});
