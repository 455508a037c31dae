import { describe, expect, it } from "vitest";
import { readChampSelectState } from "./live";

describe("readChampSelectState", () => {
  it.each([null, "x", [], 3])("%s is no answer", (value) => expect(readChampSelectState(value)).toBeNull());

  it("fills what is missing with safe values", () => {
    const state = readChampSelectState({
      is_active: true,
      time_left: null,
      my_team: [{ game_name: "A", champion_id: 103, current_champ_stats: { games: 3, wins: 2, avg_deaths: null } }],
      their_team: "nope",
      my_bans: [1, null, 3],
    });
    expect(state).toMatchObject({ is_active: true, is_in_game: false, phase: "", time_left: 0, their_team: [], my_bans: [1, 0, 3], their_bans: [] });
    expect(state?.my_team[0]).toMatchObject({ is_local_player: false, matchup_history: [], tags: [], current_champ_stats: { games: 3, avg_deaths: 0 } });
  });

  it.each([
    [true, true],
    [false, false],
    ["true", false],
    [undefined, false],
  ])("reads failed %s as %s", (failed, expected) =>
    expect(readChampSelectState({ my_team: [{ failed }] })?.my_team[0].failed).toBe(expected));
});
