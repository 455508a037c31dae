import { describe, expect, it } from "vitest";
import { readHistoryPage } from "./history";

// Shapes a malformed answer can take where a text, a number or a record is expected.
const hostile = JSON.parse('{"toString":1}');
const game = { id: "LA1_1", win: true, duration: 1800, kills: 3, deaths: 1, assists: 4 };

describe("readHistoryPage", () => {
  it.each([null, "page", [], 5])("%o is no page", (value) =>
    expect(readHistoryPage(value)).toBeNull(),
  );

  it.each<[string, Record<string, unknown>, object]>([
    [
      "a whole page",
      {
        solo_matches: [game],
        total_solo_games: 23,
        ranked_leagues: [{ queue_type: "RANKED_SOLO_5x5", wins: 5, losses: 4 }],
        rank_history: { current_tier: "GOLD", current_rank: "II", current_lp: 40 },
      },
      { listed: 1, totalSoloGames: 23, rankHistory: { tier: "GOLD", rank: "II", lp: 40 } },
    ],
    [
      "an empty record",
      {},
      { matches: [], listed: 0, totalSoloGames: 0, rankedLeagues: [], rankHistory: null },
    ],
    ["matches as an object", { solo_matches: { 0: game } }, { matches: [], listed: 0 }],
    [
      "entries that are no records are counted, not read",
      { solo_matches: [game, null, "x", hostile] },
      { listed: 4 },
    ],
    ["a total as text", { total_solo_games: "30" }, { totalSoloGames: 0 }],
    [
      "a total that is not finite",
      { total_solo_games: Number.POSITIVE_INFINITY },
      { totalSoloGames: 0 },
    ],
    ["a total that is NaN", { total_solo_games: Number.NaN }, { totalSoloGames: 0 }],
    ["a total that is an object", { total_solo_games: hostile }, { totalSoloGames: 0 }],
    ["leagues as an object", { ranked_leagues: { solo: 1 } }, { rankedLeagues: [] }],
    ["a rank history that is text", { rank_history: "GOLD" }, { rankHistory: null }],
    [
      "rank texts that are objects",
      { rank_history: { current_tier: hostile, current_rank: { a: 1 }, current_lp: Number.NaN } },
      { rankHistory: { tier: "", rank: "", lp: 0 } },
    ],
  ])("%s", (_name, answer, expected) => expect(readHistoryPage(answer)).toMatchObject(expected));

  it("reads the members of the wrong kind in matches and leagues as absent", () => {
    const page = readHistoryPage({
      solo_matches: [
        {
          ...game,
          champion_name: hostile,
          kills: Number.NaN,
          items: [1, "2", Number.POSITIVE_INFINITY],
        },
      ],
      ranked_leagues: [
        { queue_type: { solo: true }, tier: hostile, wins: Number.POSITIVE_INFINITY },
        7,
      ],
    })!;
    expect(page.matches[0]).toMatchObject({ championName: "", kills: 0, items: [1, 0, 0] });
    expect(page.rankedLeagues).toHaveLength(1);
    expect(page.rankedLeagues[0]).toMatchObject({ queue_type: "", tier: "", wins: 0 });
  });

  it("reads a huge page whole", () => {
    const page = readHistoryPage({
      solo_matches: Array.from({ length: 50_000 }, (_, i) => ({ ...game, id: `LA1_${i}` })),
    })!;
    expect(page.listed).toBe(50_000);
    expect(page.matches).toHaveLength(50_000);
    expect(page.matches[49_999].id).toBe("LA1_49999");
  });
});
