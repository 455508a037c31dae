import { describe, expect, it } from "vitest";
import { selectionReducer, type SelectionAction, type SelectionState } from "./selection";
import { championMap, defaultPlayer, playerColours } from "./players";
import { readParticipant } from "../../core/records/matchRecord";
import { readTimeline } from "./timelineData";
import { puuidOf, testMatch, testTimeline } from "./testTimeline";

const run = (state: SelectionState, ...actions: SelectionAction[]) =>
  actions.reduce(selectionReducer, state);
const settle = (defaultPlayer: string | null = "me"): SelectionAction => ({
  type: "settle",
  defaultPlayer,
});

describe("selection", () => {
  it.each<[string, SelectionState, SelectionAction[], SelectionState]>([
    [
      "opened without a player: the default player",
      { selected: [], storePlayer: null },
      [settle()],
      { selected: ["me"], storePlayer: "me" },
    ],
    [
      "opened with a player: that player",
      { selected: [], storePlayer: "b" },
      [settle()],
      { selected: ["b"], storePlayer: "b" },
    ],
    [
      "another added: both, the newest is the store's",
      { selected: [], storePlayer: "b" },
      [settle(), { type: "toggle", puuid: "c" }, settle()],
      { selected: ["b", "c"], storePlayer: "c" },
    ],
    [
      "removing the store's player moves it to the last still selected",
      { selected: ["a", "b", "c"], storePlayer: "c" },
      [{ type: "toggle", puuid: "c" }, settle()],
      { selected: ["a", "b"], storePlayer: "b" },
    ],
    [
      "removing another leaves the store's player",
      { selected: ["a", "b"], storePlayer: "a" },
      [{ type: "toggle", puuid: "b" }, settle()],
      { selected: ["a"], storePlayer: "a" },
    ],
    [
      "the only player toggled off: the default returns",
      { selected: ["b"], storePlayer: "b" },
      [{ type: "toggle", puuid: "b" }, settle()],
      { selected: ["me"], storePlayer: "me" },
    ],
    [
      "deselect all: the default returns",
      { selected: ["a", "b"], storePlayer: "b" },
      [{ type: "deselectAll" }, settle()],
      { selected: ["me"], storePlayer: "me" },
    ],
    [
      "select all keeps the store's player",
      { selected: ["b"], storePlayer: "b" },
      [{ type: "selectAll", players: ["a", "b", "c", "d"] }, settle()],
      { selected: ["a", "b", "c", "d"], storePlayer: "b" },
    ],
    [
      "a match without players stays empty",
      { selected: [], storePlayer: null },
      [settle(null)],
      { selected: [], storePlayer: null },
    ],
    [
      "set from ids keeps the store's player",
      { selected: ["a"], storePlayer: "a" },
      [{ type: "set", puuids: ["c", "c", "d"] }],
      { selected: ["c", "d"], storePlayer: "a" },
    ],
  ])("%s", (_name, start, actions, expected) => {
    expect(run(start, ...actions)).toEqual(expected);
  });
});

describe("players", () => {
  const match = testMatch();
  it.each([
    ["the summoner when they played", puuidOf(7), puuidOf(7)],
    ["else the first ally", "stranger", puuidOf(1)],
    ["no summoner: the first ally", null, puuidOf(1)],
  ])("default player: %s", (_name, summoner, expected) => {
    expect(defaultPlayer(match.allies, match.enemies, summoner)).toBe(expected);
  });

  it("default player of a match without allies is the first enemy, and none without players", () => {
    expect(defaultPlayer([], match.enemies, null)).toBe(puuidOf(6));
    expect(defaultPlayer([], [], "x")).toBeNull();
  });

  it("colours participants by id whatever the answer's order", () => {
    const shuffled = readTimeline({
      participants: [6, 3, 10, 1, 8, 2, 9, 4, 7, 5].map((id) => ({
        participant_id: id,
        puuid: puuidOf(id),
      })),
    });
    const colours = playerColours(shuffled, [...match.allies, ...match.enemies]);
    expect(colours.get(puuidOf(1))).toBe("#3B82F6");
    expect(colours.get(puuidOf(6))).toBe("#F97316");
    expect(colours.get(puuidOf(10))).toBe("#14B8A6");
  });

  it("colours the players in order without timeline participants", () => {
    const players = [readParticipant({ puuid: "x" }), readParticipant({ puuid: "y" })];
    expect([...playerColours(null, players)]).toEqual([
      ["x", "#3B82F6"],
      ["y", "#EF4444"],
    ]);
  });

  it("drops participants that are no integers 1..10 and puuids that are no text", () => {
    const timeline = readTimeline({
      participants: [
        { participant_id: 1, puuid: puuidOf(1) },
        { participant_id: "2", puuid: puuidOf(2) },
        { participant_id: 11, puuid: puuidOf(3) },
        { participant_id: 4, puuid: 4 },
      ],
    });
    expect(timeline?.participants).toEqual([{ id: 1, puuid: puuidOf(1) }]);
  });

  it("maps ids to champions only for puuids of the match", () => {
    const timeline = testTimeline([], [], [1, 2]);
    timeline.participants.push({ id: 3, puuid: "not-in-match" });
    const map = championMap(timeline, [...match.allies, ...match.enemies]);
    expect([...map]).toEqual([
      [1, "Ahri"],
      [2, "Lee Sin"],
    ]);
  });
});
