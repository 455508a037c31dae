import { describe, expect, it } from "vitest";
import { readChampSelectState, readInGameData } from "./live";

describe("readChampSelectState", () => {
  it.each([null, "x", [], 3])("%s is no answer", (value) =>
    expect(readChampSelectState(value)).toBeNull(),
  );

  it("fills what is missing with safe values", () => {
    const state = readChampSelectState({
      is_active: true,
      time_left: null,
      my_team: [
        {
          game_name: "A",
          champion_id: 103,
          current_champ_stats: { games: 3, wins: 2, avg_deaths: null },
        },
      ],
      their_team: "nope",
      my_bans: [1, null, 3],
    });
    expect(state).toMatchObject({
      is_active: true,
      is_in_game: false,
      phase: "",
      time_left: 0,
      their_team: [],
      my_bans: [1, 0, 3],
      their_bans: [],
    });
    expect(state?.my_team[0]).toMatchObject({
      is_local_player: false,
      matchup_history: [],
      tags: [],
      current_champ_stats: { games: 3, avg_deaths: 0 },
    });
  });

  it.each([
    [true, true],
    [false, false],
    ["true", false],
    [undefined, false],
  ])("reads failed %s as %s", (failed, expected) =>
    expect(readChampSelectState({ my_team: [{ failed }] })?.my_team[0].failed).toBe(expected),
  );
});

describe("readInGameData", () => {
  it.each([null, "text", [], 5])("%s is no data", (value) =>
    expect(readInGameData(value)).toBeNull(),
  );

  it("reads null times as 0, missing lists as empty and pairs assister champions", () => {
    const data = readInGameData({
      game_time: null,
      game_mode: "CLASSIC",
      players: [{ summoner_name: "A", scores: { ward_score: null }, respawn_timer: null }, "junk"],
      events: [
        {
          event_id: 1,
          event_name: "ChampionKill",
          event_time: null,
          assisters: ["x", "y"],
          assister_champions: ["Ahri"],
          stolen: "True",
        },
      ],
    });
    expect(data?.game_time).toBe(0);
    expect(data?.active_player_name).toBe("");
    expect(data?.players).toHaveLength(1);
    expect(data?.players[0].scores.ward_score).toBe(0);
    expect(data?.players[0].items).toEqual([]);
    expect(data?.events[0].assister_champions).toEqual(["Ahri", null]);
    expect(data?.events[0].event_time).toBe(0);
  });
});
