import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import "../../i18n";
import { watchChanges as watch } from "../../components/ingame/changedNodes";
import type { InGameData } from "../../core/records/live";
import { LiveGameScreen } from "./LiveGameScreen";
import { SAMPLE_GAME } from "./sampleData";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

// Every poll brings the answer as new records: what did not change is not drawn again.
describe("LiveGameScreen across polls", () => {
  it.each<{ poll: string; next: (data: InGameData) => void; touches: string[] }>([
    { poll: "the same answer again", next: () => undefined, touches: [] },
    // Within the clock's three-second step the header's own timer keeps the time.
    { poll: "the game a second on", next: (data) => (data.game_time += 1), touches: [] },
    {
      poll: "one player's creep score",
      next: (data) => (data.players[0].scores.creep_score += 1),
      touches: ["player-card"],
    },
  ])("$poll", ({ next, touches }) => {
    const first = structuredClone(SAMPLE_GAME) as InGameData;
    first.game_time = 1201;
    const { container, rerender } = render(<LiveGameScreen data={first} preGameTeams={null} />);
    const changed = structuredClone(first);
    next(changed);
    const seen = watch(container);
    rerender(<LiveGameScreen data={changed} preGameTeams={null} />);
    expect(seen()).toEqual(touches);
  });

  it("a clock tick changes only the clock", () => {
    const data = structuredClone(SAMPLE_GAME) as InGameData;
    const { container } = render(<LiveGameScreen data={data} preGameTeams={null} />);
    const seen = watch(container);
    act(() => vi.advanceTimersByTime(1000));
    expect(seen()).toEqual(["game-clock"]);
  });
});
