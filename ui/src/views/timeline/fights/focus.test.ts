import { describe, expect, it } from "vitest";
import { analyzeTimeline } from "./analysis";
import { chooseFocus, resolveFocus, type FocusRef } from "./focus";

describe("choosing the focus", () => {
  const trade: FocusRef = { kind: "trade", id: "trade-1000-0" };
  const fight: FocusRef = { kind: "fight", id: "fight-5000" };
  const moment: FocusRef = { kind: "moment", id: "event-3-9000" };
  it.each([
    ["nothing, then a trade", null, trade, trade],
    ["the focus trade again keeps it", trade, trade, trade],
    ["the focus moment again keeps it", moment, moment, moment],
    ["the focus fight again releases it", fight, fight, null],
    [
      "another fight replaces the focus fight",
      fight,
      { kind: "fight", id: "fight-9" },
      { kind: "fight", id: "fight-9" },
    ],
    ["a fight replaces a trade", trade, fight, fight],
    [
      "a trade with a fight's id is another entry",
      { kind: "fight", id: "x" },
      { kind: "trade", id: "x" },
      { kind: "trade", id: "x" },
    ],
  ] as [string, FocusRef | null, FocusRef, FocusRef | null][])(
    "%s",
    (_, current, chosen, expected) => {
      expect(chooseFocus(current, chosen.kind, chosen.id)).toEqual(expected);
    },
  );
});

describe("finding the focus after a new analysis", () => {
  const kill = (timestamp: number, killer_id: number, victim_id: number) => ({
    event_type: "CHAMPION_KILL",
    timestamp,
    killer_id,
    victim_id,
  });
  const timeline = {
    participants: [],
    frames: [],
    events: [
      kill(10_000, 1, 6),
      kill(100_000, 6, 1),
      kill(102_000, 7, 2),
      kill(104_000, 3, 8),
      { event_type: "BUILDING_KILL", timestamp: 200_000, team_id: 200 },
    ],
  };

  it("finds each kind by id in a recomputed analysis, and nothing for an id that is gone", () => {
    const first = analyzeTimeline(timeline);
    const again = analyzeTimeline(structuredClone(timeline));
    const trade = first.trades[0];
    const fight = first.teamFights[0];
    const moment = first.keyMoments[0];
    expect(resolveFocus({ kind: "trade", id: trade.id }, again)).toEqual({
      kind: "trade",
      trade: again.trades[0],
    });
    expect(resolveFocus({ kind: "fight", id: fight.id }, again)).toEqual({
      kind: "fight",
      fight: again.teamFights[0],
    });
    expect(resolveFocus({ kind: "moment", id: moment.id }, again)).toEqual({
      kind: "moment",
      moment: again.keyMoments[0],
    });
    expect(resolveFocus({ kind: "trade", id: "trade-1-1" }, again)).toBeNull();
    expect(resolveFocus(null, again)).toBeNull();
  });
});
