import { describe, expect, it } from "vitest";
import { readHistoryPage } from "../../core/records/history";
import { readMatch } from "../../core/records/matchRecord";
import {
  loadedMatches,
  outcome,
  rowFigures,
  rowKeys,
  seasonStats,
  soloRecord,
} from "./historyRules";

const match = (fields: Record<string, unknown> = {}) => ({
  id: "LA1_1",
  win: true,
  timestamp: 1_700_000_000_000,
  duration: 1800,
  kills: 5,
  deaths: 3,
  assists: 7,
  cs: 180,
  score: 7,
  total_damage_dealt_to_champions: 20_000,
  vision_score: 20,
  ...fields,
});
const read = (...fields: Record<string, unknown>[]) => fields.map((f) => readMatch(match(f))!);

describe("history pages", () => {
  it("concatenates pages in order and skips entries that are no records", () => {
    const pages = [
      { solo_matches: [match({ id: "a" }), null, 3] },
      { solo_matches: [match({ id: "b" })] },
      {},
    ];
    expect(loadedMatches(pages.map((page) => readHistoryPage(page)!)).map((m) => m.id)).toEqual([
      "a",
      "b",
    ]);
  });

  it("keys rows uniquely when a match repeats across pages", () => {
    const keys = rowKeys(read({ id: "x" }, { id: "x" }, { id: "y" }));
    expect(new Set(keys).size).toBe(3);
  });
});

describe("header figures", () => {
  it("averages over the loaded matches", () => {
    const stats = seasonStats(
      read(
        {
          kills: 6,
          deaths: 4,
          assists: 8,
          cs: 200,
          duration: 1200,
          score: 8,
          vision_score: 30,
          total_damage_dealt_to_champions: 30_000,
        },
        {
          kills: 3,
          deaths: 2,
          assists: 5,
          cs: 100,
          duration: 2400,
          score: 5,
          vision_score: 10,
          total_damage_dealt_to_champions: 10_000,
        },
      ),
    )!;
    expect(stats.avgKda).toBe("4.5 / 3.0 / 6.5");
    expect(stats.kdaRatio).toBe("3.67");
    expect(stats.avgScore).toBe(6.5);
    expect(stats.avgDamage).toBe(20_000);
    expect(stats.avgVision).toBe(20);
    // Pooled: 300 cs over 60 minutes, not the mean of 10 and 2.5.
    expect(stats.avgCsPerMin).toBe(5);
  });

  it.each([
    ["W W L W", [true, true, false, true], 2],
    ["L L L W", [false, false, false, true], -3],
    ["a single win", [true], 1],
  ])("streak of %s", (_name, wins, streak) => {
    expect(seasonStats(read(...wins.map((win) => ({ win }))))!.streak).toBe(streak);
  });

  it.each([
    [
      "no deaths at all",
      [
        { kills: 4, deaths: 0, assists: 3 },
        { kills: 1, deaths: 0, assists: 0 },
      ],
      "8.00",
    ],
    ["some deaths", [{ kills: 4, deaths: 2, assists: 3 }], "3.50"],
  ])("KDA ratio with %s", (_name, fields, ratio) => {
    expect(seasonStats(read(...fields))!.kdaRatio).toBe(ratio);
  });

  // Counts near the largest number overflow once summed: never "Infinity" or "NaN" on the page.
  it("shows a dash for figures that overflow", () => {
    const huge = {
      kills: 1e308,
      deaths: 1e308,
      assists: 1e308,
      total_damage_dealt_to_champions: 1e308,
    };
    const stats = seasonStats(read(huge, huge))!;
    expect(stats.avgKda).toBe("— / — / —");
    expect(stats.kdaRatio).toBe("—");
    const row = rowFigures(read({ ...huge, deaths: 1 })[0]);
    expect(row.kda).toBe("—");
    expect([stats.avgKda, stats.kdaRatio, row.kda, row.damage].join(" ")).not.toMatch(
      /Infinity|NaN/,
    );
  });

  it("has no figures without matches, and no farm rate for games without length", () => {
    expect(seasonStats([])).toBeNull();
    expect(seasonStats(read({ duration: 0 }))!.avgCsPerMin).toBeNull();
  });

  it("reads numbers that are not numbers as 0", () => {
    const stats = seasonStats(read({ kills: null, deaths: "2", assists: 4, duration: "1800" }))!;
    expect(stats.avgKda).toBe("0.0 / 0.0 / 4.0");
    expect(stats.kdaRatio).toBe("4.00");
    expect(stats.avgCsPerMin).toBeNull();
  });

  it.each([
    [
      "wins and losses of the SOLO entry",
      {
        total_solo_games: 60,
        ranked_leagues: [
          { queue_type: "RANKED_FLEX_SR", wins: 1, losses: 9 },
          { queue_type: "RANKED_SOLO_5x5", wins: 149, losses: 164 },
        ],
      },
      { games: 60, wins: 149, losses: 164, winRate: (149 / 313) * 100, ranked: true },
    ],
    // Without a solo league there is no record to show: the card says so rather than "0W / 0L" in red.
    [
      "no solo entry (flex only)",
      {
        total_solo_games: 12,
        ranked_leagues: [{ queue_type: "RANKED_FLEX_SR", wins: 3, losses: 1 }],
      },
      { games: 12, wins: 0, losses: 0, winRate: 0, ranked: false },
    ],
    ["no leagues and no total", {}, { games: 0, wins: 0, losses: 0, winRate: 0, ranked: false }],
    [
      "a queue type that is no text",
      { total_solo_games: 3, ranked_leagues: [{ queue_type: 5, wins: 3 }] },
      { games: 3, wins: 0, losses: 0, winRate: 0, ranked: false },
    ],
    [
      "a solo entry without games yet",
      {
        total_solo_games: 0,
        ranked_leagues: [{ queue_type: "RANKED_SOLO_5x5", wins: 0, losses: 0 }],
      },
      { games: 0, wins: 0, losses: 0, winRate: 0, ranked: true },
    ],
  ])("solo-queue card: %s", (_name, lastPage, expected) => {
    const record = soloRecord(readHistoryPage(lastPage)!);
    expect(record).toEqual({ ...expected, winRate: expect.closeTo(expected.winRate, 6) });
    expect(record.winRate).toBeLessThanOrEqual(100);
  });
});

describe("rows", () => {
  it.each([
    ["a win of 280 s", { win: true, duration: 280 }, "win"],
    ["a loss of 280 s", { win: false, duration: 280 }, "remake"],
    ["a loss of exactly 300 s", { win: false, duration: 300 }, "remake"],
    ["a loss of 301 s", { win: false, duration: 301 }, "loss"],
  ])("%s is a %s", (_name, fields, expected) => {
    expect(outcome(read(fields)[0])).toBe(expected);
  });

  it.each([
    ["0 deaths count as 1", { kills: 3, deaths: 0, assists: 4 }, "7.00", "6.0"],
    ["a game of no length has no farm rate", { duration: 0, cs: 20 }, "4.00", "—"],
  ])("%s", (_name, fields, kda, csPerMinute) => {
    const figures = rowFigures(read(fields)[0]);
    expect(figures.kda).toBe(kda);
    expect(figures.csPerMinute).toBe(csPerMinute);
  });
});
