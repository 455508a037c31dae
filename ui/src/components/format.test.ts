import { describe, expect, it } from "vitest";
import {
  hasStreak,
  isUnbeatable,
  itemSlots,
  localPosition,
  recentRankClass,
  soloQueueView,
  timeAgo,
  winRateTone,
} from "./format";

describe("home display rules", () => {
  it.each([
    [55, "high"],
    [54.9, "mid"],
    [50, "mid"],
    [49.9, "low"],
    [Number.NaN, "low"],
    ["60", "low"],
  ])("win rate %s is %s", (rate, tone) => {
    expect(winRateTone(rate)).toBe(tone);
  });

  it.each([
    [60, true],
    [59.9, false],
  ])("win rate %s unbeatable: %s", (rate, expected) => {
    expect(isUnbeatable(rate)).toBe(expected);
  });

  it.each([
    [1, false],
    [2, true],
    [undefined, false],
  ])("streak %s shows a tag: %s", (streak, expected) => {
    expect(hasStreak(streak)).toBe(expected);
  });

  it.each([
    ["S-", "text-brand-accent"],
    ["A+", "text-success"],
    ["B", "text-info"],
    ["C", "text-primary"],
    ["D", "text-destructive"],
    ["N/A", "text-destructive"],
    ["", "text-destructive"],
    [undefined, "text-destructive"],
  ])("recent rank %s is %s", (rank, colour) => {
    expect(recentRankClass(rank)).toBe(colour);
  });

  it.each([
    [
      [3020, 0, 1055, 0, 0, 3006, 3340],
      [3020, null, 1055, null, null, 3006],
    ],
    [
      [1, 2, 3, 4, 5, 6, 7, 8],
      [1, 2, 3, 4, 5, 6],
    ],
    [
      [-1, Number.NaN, "3020", 2.5],
      [null, null, null, null],
    ],
    [undefined, []],
  ])("item slots of %o", (items, slots) => {
    expect(itemSlots(items)).toEqual(slots);
  });

  it("time ago in Spanish for any es language, English otherwise, none for an invalid date", () => {
    const now = new Date(2026, 5, 10, 12, 0, 0);
    const twoHours = now.getTime() - 2 * 3_600_000;
    expect(timeAgo(twoHours, "es", now)).toBe("hace alrededor de 2 horas");
    expect(timeAgo(twoHours, "es-MX", now)).toBe("hace alrededor de 2 horas");
    expect(timeAgo(twoHours, "en", now)).toBe("about 2 hours ago");
    for (const invalid of [Number.NaN, undefined, "yesterday", 8.64e15 + 1])
      expect(timeAgo(invalid, "es", now)).toBeNull();
  });

  it("local position: the local ally's, none when absent or Invalid", () => {
    const game = (position: unknown) => ({
      participants: {
        allies: [
          { is_local: false, individual_position: "TOP" },
          { is_local: true, individual_position: position },
        ],
      },
    });
    expect(localPosition(game("JUNGLE"))).toBe("JUNGLE");
    expect(localPosition(game("Invalid"))).toBeNull();
    expect(localPosition(game(undefined))).toBeNull();
    expect(localPosition({})).toBeNull();
  });

  it.each([
    ["no entry, not loading", undefined, false, { kind: "none" }],
    ["no entry, loading", undefined, true, { kind: "loading" }],
    [
      "UNRANKED entry keeps its figures",
      { tier: "UNRANKED", rank: "IV", league_points: 0, wins: 3, losses: 2, win_rate: 60 },
      false,
      {
        kind: "entry",
        unranked: true,
        rank: "IV",
        lp: "0",
        winRate: "60.0",
        wins: "3",
        losses: "2",
      },
    ],
    [
      "GOLD entry",
      { tier: "GOLD", rank: "II", league_points: 45, wins: 10, losses: 8, win_rate: 55.555 },
      true,
      { kind: "entry", unranked: false, tier: "GOLD", rank: "II", lp: "45", winRate: "55.6" },
    ],
  ])("solo queue: %s", (_name, league, loading, expected) => {
    expect(soloQueueView(league, loading)).toMatchObject(expected);
  });
});
