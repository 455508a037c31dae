import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import "../i18n";
import { watchChanges } from "../components/ingame/changedNodes";
import { readInGameData } from "../core/records/live";
import type { InGameData } from "../core/records/live";
import midFight from "../../fixtures/peers/live/in-game-mid-fight.json";
import { OverlayHud } from "./OverlayHud";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

// A running game as the simulated live game serves it.
const SAMPLE_GAME = readInGameData(midFight.value) as InGameData;

const hud = (data: InGameData) => <OverlayHud data={data} editMode={false} account={null} />;

// The HUD over the game gets a new answer every two seconds: only what changed is drawn again.
describe("OverlayHud across polls", () => {
  it.each<{ poll: string; next: (data: InGameData) => void; touches: string[] }>([
    { poll: "the same answer again", next: () => undefined, touches: [] },
    { poll: "the game a second on", next: (data) => (data.game_time += 1), touches: [] },
    {
      poll: "one player's kill",
      next: (data) => (data.players[0].scores.kills += 1),
      touches: ["player-card"],
    },
  ])("$poll", ({ next, touches }) => {
    const first = structuredClone(SAMPLE_GAME) as InGameData;
    // At a clock step, with every event behind it and none about to leave the last minute.
    first.game_time = 1230;
    first.events = first.events.filter((event) => event.event_time <= 1230);
    const { container, rerender } = render(hud(first));
    const changed = structuredClone(first);
    next(changed);
    const seen = watchChanges(container);
    rerender(hud(changed));
    expect(seen()).toEqual(touches);
  });

  it("a clock tick changes only the clock", () => {
    const { container } = render(hud(structuredClone(SAMPLE_GAME) as InGameData));
    const seen = watchChanges(container);
    act(() => vi.advanceTimersByTime(1000));
    expect(seen()).toEqual(["game-clock"]);
  });
});
