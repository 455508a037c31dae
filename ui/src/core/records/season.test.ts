import { describe, expect, it } from "vitest";
import { readAnalytics, readDashboard } from "./season";

const hostile = JSON.parse('{"toString":1}');

describe("season answers", () => {
  it.each<[string, unknown]>([
    ["null", null],
    ["a text", "oops"],
    ["a list", []],
  ])("%s reads as an empty season", (_, answer) =>
    expect(readAnalytics(answer)).toEqual({
      ranked_leagues: [],
      ranked_summary: null,
      top_champions: [],
      recent_games: [],
      role_stats: [],
      raw_matchups: [],
    }),
  );

  it.each<[string, unknown]>([
    ["an object", { queue_type: "RANKED_SOLO_5x5" }],
    ["a text", "RANKED_SOLO_5x5"],
  ])("ranked_leagues as %s reads as no league", (_, leagues) =>
    expect(readAnalytics({ ranked_leagues: leagues }).ranked_leagues).toEqual([]),
  );

  it("reads a text member of another kind as absent, never as the object", () => {
    const data = readAnalytics({
      recent_games: [
        {
          id: "LA1_1",
          champion_name: hostile,
          role: hostile,
          performance_rank: 3,
          spells: ["Flash", hostile],
        },
        null,
        4,
      ],
      role_stats: [{ role: hostile, wins: 2, total: 3 }],
      raw_matchups: [{ name: hostile, user_champion: hostile, role: hostile, total: "5", wins: 2 }],
      top_champions: [{ champion_name: hostile, games_played: 4 }],
      ranked_leagues: [
        { queue_type: "RANKED_SOLO_5x5", tier: hostile, league_points: Number.NaN },
        "x",
      ],
    });
    expect(data.recent_games).toHaveLength(1);
    expect(data.recent_games[0]).toMatchObject({
      id: "LA1_1",
      champion_name: "",
      role: "",
      performance_rank: "3",
      spells: ["Flash"],
      kills: 0,
    });
    expect(data.role_stats).toEqual([{ role: "", wins: 2, total: 3 }]);
    expect(data.raw_matchups[0]).toMatchObject({
      name: "",
      user_champion: "",
      role: "",
      total: 0,
      wins: 2,
    });
    expect(data.top_champions[0]).toMatchObject({
      champion_name: "",
      games_played: 4,
      damage: undefined,
    });
    expect(data.ranked_leagues).toEqual([
      {
        queue_type: "RANKED_SOLO_5x5",
        tier: "",
        rank: "",
        league_points: 0,
        wins: 0,
        losses: 0,
        win_rate: 0,
      },
    ]);
  });

  it("keeps members it does not name, and the summary as sent", () => {
    const summary = { overall_win_rate: 51, benchmarks: { kda: 3 } };
    const data = readDashboard({
      ranked_summary: summary,
      recent_games: [{ id: 7, queue_id: 420 }],
    });
    expect(data.ranked_summary).toBe(summary);
    expect(data.recent_games[0]).toMatchObject({ id: "7", queue_id: 420, participants: undefined });
  });
});
