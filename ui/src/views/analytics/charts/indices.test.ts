import { describe, expect, it } from "vitest";
import type { MatchSummary } from "../../../core/records/matches";
import type { AnalyticsData, RankedSummary } from "../../../core/records/season";
import {
  averagePositive,
  buildRadarData,
  calendarDays,
  dayMarkers,
  dayTone,
  evolutionSeries,
  hourlyBuckets,
  impactIndex,
  isZoomed,
  labelledDayMarkers,
  radarDifference,
  radarPoint,
} from "./indices";

// Dates are built from local parts, so the cases hold in every time zone.
const at = (year: number, month: number, day: number, hour = 12) =>
  new Date(year, month - 1, day, hour).getTime();

const game = (over: Partial<MatchSummary> = {}): MatchSummary =>
  ({
    id: "m",
    win: true,
    timestamp: at(2024, 3, 4),
    duration: 1800,
    kills: 5,
    deaths: 2,
    assists: 6,
    cs: 180,
    gold: 10000,
    total_damage_dealt_to_champions: 15000,
    vision_score: 30,
    score: 6,
    role: "MIDDLE",
    ...over,
  }) as MatchSummary;

const echo = (key: string, values?: Record<string, unknown>) =>
  values ? `${key}(${JSON.stringify(values)})` : key;

describe("impactIndex", () => {
  it.each([
    [
      "the reference case",
      { total_damage_dealt_to_champions: 10000, gold: 10000, kills: 5, deaths: 0, assists: 5 },
      Math.log2(12) * 10,
    ],
    [
      "gold 0 divides by 1",
      { total_damage_dealt_to_champions: 100, gold: 0, kills: 0, deaths: 0, assists: 0 },
      100 * 1 * 10,
    ],
    [
      "missing numbers count as 0",
      { total_damage_dealt_to_champions: undefined, gold: Number.NaN },
      0,
    ],
  ])("%s", (_name, over, expected) => {
    expect(impactIndex(game(over as Partial<MatchSummary>))).toBeCloseTo(expected, 6);
  });

  it("is about 35.85 for the reference game", () => {
    expect(
      impactIndex(
        game({
          total_damage_dealt_to_champions: 10000,
          gold: 10000,
          kills: 5,
          deaths: 0,
          assists: 5,
        }),
      ),
    ).toBeCloseTo(35.85, 2);
  });
});

describe("averagePositive", () => {
  it.each([
    [[0, 0, 4, 2], 3],
    [[0, 0], 0],
    [[], 0],
    [[Number.NaN, Infinity, 2], 2],
    [[-3, 3], 3],
  ])("%j → %d", (values, expected) => {
    expect(averagePositive(values)).toBe(expected);
  });
});

describe("evolutionSeries", () => {
  it("is empty for no games", () => {
    expect(evolutionSeries([], "weekly", "es", echo)).toEqual([]);
    expect(evolutionSeries(undefined, "match", "es", echo)).toEqual([]);
  });

  it.each([
    ["Sunday 3 and Monday 4 March 2024 are two weeks", [at(2024, 3, 3), at(2024, 3, 4)], 2],
    ["Monday 4 and Sunday 10 March 2024 are one week", [at(2024, 3, 4), at(2024, 3, 10, 23)], 1],
    ["Monday 00:00 opens a week", [at(2024, 3, 10, 23), at(2024, 3, 11, 0)], 2],
  ])("weekly: %s", (_name, times, weeks) => {
    const series = evolutionSeries(
      times.map((timestamp) => game({ timestamp })),
      "weekly",
      "es",
      echo,
    );
    expect(series).toHaveLength(weeks);
  });

  it("labels weeks by their Monday through the week text", () => {
    const [point] = evolutionSeries([game({ timestamp: at(2024, 3, 10) })], "weekly", "en", echo);
    expect(point.date).toBe('analytics.evolution.semana({"date":"4 Mar"})');
  });

  it("treats an unknown granularity as weekly", () => {
    const games = [game({ timestamp: at(2024, 3, 4) }), game({ timestamp: at(2024, 3, 6) })];
    expect(evolutionSeries(games, "yearly", "es", echo)).toEqual(
      evolutionSeries(games, "weekly", "es", echo),
    );
  });

  it("daily: means per day in ascending order", () => {
    const series = evolutionSeries(
      [
        game({ timestamp: at(2024, 3, 5), cs: 300, duration: 1800 }),
        game({ timestamp: at(2024, 3, 4, 9), cs: 120, duration: 1200 }),
        game({ timestamp: at(2024, 3, 4, 20), cs: 240, duration: 1200 }),
      ],
      "daily",
      "en",
      echo,
    );
    expect(series.map((point) => [point.date, point.csPerMin])).toEqual([
      ["4 Mar", 9],
      ["5 Mar", 10],
    ]);
  });

  it("monthly: Spanish month names unless the language is exactly en", () => {
    const games = [game({ timestamp: at(2024, 1, 20) })];
    expect(evolutionSeries(games, "monthly", "es", echo)[0].date).toBe("ene 2024");
    expect(evolutionSeries(games, "monthly", "en-US", echo)[0].date).toBe("ene 2024");
    expect(evolutionSeries(games, "monthly", "en", echo)[0].date).toBe("Jan 2024");
  });

  it("match: oldest first, numbered, with day keys and two markers over three days", () => {
    const newestFirst = [
      at(2024, 3, 6, 22),
      at(2024, 3, 6, 20),
      at(2024, 3, 6, 18),
      at(2024, 3, 5, 21),
      at(2024, 3, 5, 19),
      at(2024, 3, 5, 17),
      at(2024, 3, 4, 22),
      at(2024, 3, 4, 20),
      at(2024, 3, 4, 18),
      at(2024, 3, 4, 16),
    ].map((timestamp) => game({ timestamp }));
    const series = evolutionSeries(newestFirst, "match", "en", echo);
    expect(series.map((point) => point.matchNumber)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    expect(series[0].dayKey).toBe("2024-03-04");
    expect(dayMarkers(series).map((point) => point.matchNumber)).toEqual([5, 8]);
  });

  // Day labels a game or two apart would print over each other; every line stays.
  it.each([
    ["one game a day, ten visible: every day", [2, 3, 4, 5], 10, [2, 3, 4, 5]],
    [
      "one game a day, forty visible: every fourth game",
      [2, 3, 4, 5, 6, 7, 8, 9, 10],
      40,
      [2, 6, 10],
    ],
    ["far-apart days keep their labels", [5, 30, 31, 60], 60, [5, 30, 60]],
    ["no visible games", [2, 3], 0, [2, 3]],
    ["a non-finite count", [2, 3], Number.NaN, [2, 3]],
  ])("labelledDayMarkers: %s", (_name, numbers, visible, labelled) => {
    const markers = numbers.map((matchNumber) => ({
      matchNumber,
      date: "",
      dayKey: String(matchNumber),
      csPerMin: 0,
      impactIndex: 0,
    }));
    expect([...labelledDayMarkers(markers, visible)]).toEqual(labelled);
  });

  it("a game of no length gives 0 in its own point and stays out of group means", () => {
    const games = [game({ duration: 0, cs: 200 }), game({ cs: 300, duration: 1800 })];
    const match = evolutionSeries(games, "match", "es", echo);
    expect(match.map((point) => point.csPerMin)).toEqual([10, 0]);
    const [daily] = evolutionSeries(games, "daily", "es", echo);
    expect(daily.csPerMin).toBe(10);
    expect(Number.isFinite(daily.impactIndex)).toBe(true);
  });
});

describe("zoom", () => {
  it.each([
    [null, 10, false],
    [{ start: 0, end: 9 }, 10, false],
    [{ start: 1, end: 9 }, 10, true],
    [{ start: 0, end: 8 }, 10, true],
  ])("%j of %d points → %s", (range, length, zoomed) => {
    expect(isZoomed(range, length)).toBe(zoomed);
  });
});

const summary = (over: Partial<RankedSummary> = {}): RankedSummary =>
  ({
    avg_gold_share: 24,
    benchmarks: { kda: 3, cs: 7, vision: 40, objectives: 50, gold: 22, pressure: 60 },
    ...over,
  }) as RankedSummary;

describe("radar", () => {
  it.each([
    ["inside the rim", 2.5, 5, 50],
    ["above the rim clamps", 12, 10, 100],
    ["negative clamps", -1, 10, 0],
    ["rim 0 counts as 1", 0.5, 0, 50],
    ["NaN counts as 0", Number.NaN, 10, 0],
  ])("radarPoint %s", (_name, value, full, norm) => {
    expect(radarPoint("x", value, value, full).Anorm).toBe(norm);
  });

  it("keeps the raw benchmark above the rim", () => {
    const point = radarPoint("Farmeo", 6, 12, 10);
    expect([point.B, point.Bnorm]).toEqual([12, 100]);
  });

  it("is empty without summary or games", () => {
    expect(buildRadarData({ recent_games: [game()] }, "ALL", echo)).toEqual([]);
    expect(buildRadarData({ ranked_summary: summary() }, "ALL", echo)).toEqual([]);
  });

  it("gives six zero points for a role without games", () => {
    const points = buildRadarData(
      { ranked_summary: summary(), recent_games: [game()] },
      "TOP",
      echo,
    );
    expect(points.map((point) => point.subject)).toEqual([
      "analytics.radar.kda",
      "analytics.radar.farm",
      "analytics.radar.vision",
      "analytics.radar.objectives",
      "analytics.radar.gold",
      "analytics.radar.pressure",
    ]);
    expect(points.map((point) => point.A)).toEqual([0, 0, 0, 0, 0, 0]);
    expect(points.map((point) => point.B)).toEqual([3, 7, 40, 50, 22, 60]);
  });

  it("computes the player values for ALL and a role", () => {
    const answer: Partial<AnalyticsData> = {
      ranked_summary: summary(),
      recent_games: [
        game({
          kills: 4,
          assists: 4,
          deaths: 2,
          cs: 210,
          duration: 1800,
          vision_score: 30,
          score: 8,
        }),
        game({
          kills: 0,
          assists: 0,
          deaths: 3,
          cs: 0,
          duration: 1800,
          vision_score: 0,
          score: 0,
          role: "TOP",
        }),
      ],
    };
    const all = buildRadarData(answer, "ALL", echo).map((point) => point.A);
    expect(all[0]).toBeCloseTo(3); // (4 + 2) / 2; the game without takedowns is left out
    expect(all[1]).toBeCloseTo(7);
    expect(all[2]).toBeCloseTo(20);
    expect(all[3]).toBeCloseTo(1); // 8 ÷ 8
    expect(all[4]).toBe(24);
    expect(all[5]).toBeCloseTo(0.8);
    expect(buildRadarData(answer, "MIDDLE", echo)[4].A).toBe(20);
  });

  it.each([
    [5, 4, 25],
    [3, 4, -25],
    [3, 0, 0],
    [Number.NaN, 2, -100],
    [2, Number.NaN, 0],
  ])("difference of %d against %d is %d %%", (a, b, expected) => {
    expect(radarDifference(a, b)).toBeCloseTo(expected);
  });
});

describe("hourlyBuckets", () => {
  it("counts games by local start hour", () => {
    const buckets = hourlyBuckets([
      game({ timestamp: at(2024, 3, 4, 21), win: true }),
      game({ timestamp: at(2024, 3, 5, 21), win: false }),
      game({ timestamp: at(2024, 3, 5, 0), win: true }),
    ]);
    expect(buckets).toHaveLength(24);
    expect(buckets[21]).toEqual({ hour: 21, wins: 1, total: 2, winRate: 50 });
    expect(buckets[0].winRate).toBe(100);
    expect(buckets[5]).toEqual({ hour: 5, wins: 0, total: 0, winRate: 0 });
  });
});

describe("calendarDays", () => {
  const first = (days: ReturnType<typeof calendarDays>) => days[0]?.key;
  const last = (days: ReturnType<typeof calendarDays>) => days[days.length - 1]?.key;

  it("shows one day on the first day of the running split", () => {
    const days = calendarDays([], 0, 0, new Date(2026, 3, 28, 15));
    expect(days.map((entry) => entry.key)).toEqual(["2026-04-28"]);
  });

  it("covers a past split whole, both ends included", () => {
    const days = calendarDays([], 2025, 3, new Date(2026, 4, 1));
    expect([first(days), last(days), days.length]).toEqual(["2025-08-25", "2026-01-07", 136]);
  });

  it("ends today while the split runs", () => {
    const days = calendarDays([], 2025, 3, new Date(2025, 9, 1, 8));
    expect([first(days), last(days)]).toEqual(["2025-08-25", "2025-10-01"]);
  });

  it("has no days for a split that has not begun", () => {
    expect(calendarDays([], 2026, 3, new Date(2026, 4, 1))).toEqual([]);
  });

  it("counts games per local day and marks month headings", () => {
    const days = calendarDays(
      [
        game({ timestamp: at(2025, 9, 1, 23), win: true }),
        game({ timestamp: at(2025, 9, 1, 1), win: false }),
      ],
      2025,
      3,
      new Date(2025, 8, 3),
    );
    const september = days.find((entry) => entry.key === "2025-09-01");
    expect(september).toMatchObject({ total: 2, wins: 1, monthHeading: true });
    expect(days.filter((entry) => entry.monthHeading).map((entry) => entry.key)).toEqual([
      "2025-08-25",
      "2025-09-01",
    ]);
  });

  it.each([
    [0, 0, "none"],
    [10, 3, "strongLoss"],
    [10, 4, "lightLoss"],
    [25, 13, "even"],
    [100, 52, "even"],
    [100, 53, "lightWin"],
    [10, 6, "strongWin"],
  ])("day of %d games and %d wins is %s", (total, wins, tone) => {
    expect(dayTone(total, wins)).toBe(tone);
  });
});
