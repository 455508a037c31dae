import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import "../../../i18n";
import type { MatchTimeline } from "../../../core/records/matches";
import AnalysisTab from "../AnalysisTab";
import { readTimeline } from "../timelineData";

// The animation never answers: the replay runs on the timeline's own frames and events.
vi.mock("../../../core/bridge", () => ({ callCommand: vi.fn(() => new Promise(() => undefined)) }));

const CHAMPIONS = [
  "Ahri",
  "Lee Sin",
  "Garen",
  "Jinx",
  "Lulu",
  "Zed",
  "Vi",
  "Darius",
  "Caitlyn",
  "Thresh",
];

function frame(timestamp: number) {
  return {
    timestamp,
    participant_frames: CHAMPIONS.map((_, i) => ({
      participant_id: i + 1,
      level: 6,
      position: { x: 1000 + i * 1200, y: 1000 + i * 1200 },
      total_damage_to_champions: timestamp / 10,
      total_damage_taken: timestamp / 20,
      total_damage_done: timestamp / 5,
      time_enemy_spent_controlled: timestamp / 100,
    })),
  };
}
const kill = (timestamp: number, killer_id: number, victim_id: number) => ({
  event_type: "CHAMPION_KILL",
  timestamp,
  killer_id,
  victim_id,
  position: { x: 7000, y: 7000 },
});
const timeline = {
  participants: CHAMPIONS.map((_, i) => ({ participant_id: i + 1, puuid: `p${i + 1}` })),
  frames: [frame(0), frame(60_000), frame(120_000)],
  // One trade at 0:30 (window 0:25–0:32) and one fight of three kills from 1:25 to 1:45.
  events: [kill(30_000, 1, 6), kill(90_000, 6, 2), kill(95_000, 3, 7), kill(100_000, 8, 4)],
} as unknown as MatchTimeline;

function show() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const champions = new Map(CHAMPIONS.map((name, i) => [i + 1, name]));
  return render(
    <QueryClientProvider client={client}>
      <AnalysisTab
        timeline={timeline}
        checkedTimeline={readTimeline(timeline)!}
        participantIdToChampion={champions}
        region="la1"
        matchId="LA1_1"
        version="15.24.1"
        selectedIds={[]}
        onSelectIds={() => undefined}
        colourOfId={() => "#3B82F6"}
      />
    </QueryClientProvider>,
  );
}

// The clock is drawn frame by frame: what it shows after a time is drawn by the next frame.
const FRAME = 50;

const q = (root: HTMLElement, selector: string) => root.querySelector<HTMLElement>(selector);

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

// Each test renders the whole tab and plays a replay through in jsdom: seconds on a busy
// machine, so the deadline is generous.
describe("analysis tab", { timeout: 60_000 }, () => {
  it("keeps the focus trade when clicked again and releases the focus fight", () => {
    const { container } = show();
    const tab = q(container, '[data-slot="analysis-tab"]')!;
    const trade = q(container, '[data-slot="trade-entry"]')!;
    const fight = q(container, '[data-slot="fight-entry"]')!;
    expect(q(container, '[data-slot="focus-panel"]')?.dataset.focusKind).toBe("none");
    expect(q(container, '[data-slot="scrubber"]')).toBeNull();

    fireEvent.click(trade);
    fireEvent.click(trade);
    expect(tab.dataset.focus).toMatch(/^trade:/);
    expect(trade.dataset.focus).toBeDefined();

    fireEvent.click(fight);
    expect(tab.dataset.focus).toMatch(/^fight:/);
    expect(q(container, '[data-slot="focus-panel"]')?.dataset.focusKind).toBe("fight");
    fireEvent.click(fight);
    expect(tab.dataset.focus).toBeUndefined();
    expect(q(container, '[data-slot="focus-panel"]')?.dataset.focusKind).toBe("none");
    expect(q(container, '[data-slot="scrubber"]')).toBeNull();
  });

  it("plays the trade to its end, stops there, restarts from the start, and pauses on the slider", () => {
    const { container } = show();
    fireEvent.click(q(container, '[data-slot="trade-entry"]')!);
    const play = () => q(container, '[data-slot="replay-play"]')!;
    const elapsed = () => q(container, '[data-slot="elapsed"]')!.textContent;
    expect(q(container, '[data-slot="window-length"]')!.textContent).toBe("00:07");
    expect(elapsed()).toBe("00:00");
    expect(
      container.querySelectorAll('[data-slot="map-marker"][data-type="participant"]'),
    ).toHaveLength(10);

    fireEvent.click(play());
    expect(play().dataset.playing).toBeDefined();
    act(() => vi.advanceTimersByTime(7_000 + FRAME));
    expect(elapsed()).toBe("00:07");
    expect(play().dataset.playing).toBeUndefined();
    // The victim lies dead where the kill happened, beside its death spot.
    expect(
      q(container, '[data-slot="map-marker"][data-type="kill"][data-participant="6"]'),
    ).not.toBeNull();
    expect(
      container.querySelectorAll('[data-slot="map-marker"][data-type="death-spot"]'),
    ).toHaveLength(1);
    // Stopped: more time changes nothing.
    act(() => vi.advanceTimersByTime(3_000));
    expect(elapsed()).toBe("00:07");

    fireEvent.click(play());
    expect(elapsed()).toBe("00:00");
    expect(play().dataset.playing).toBeDefined();
    act(() => vi.advanceTimersByTime(2_000 + FRAME));
    expect(elapsed()).toBe("00:02");

    fireEvent.change(q(container, '[data-slot="replay-slider"]')!, { target: { value: "30000" } });
    expect(play().dataset.playing).toBeUndefined();
    expect(elapsed()).toBe("00:05");
    act(() => vi.advanceTimersByTime(2_000));
    expect(elapsed()).toBe("00:05");
    expect(container.textContent).not.toMatch(/NaN|Infinity/);
  });

  it("stops playback and waits at the new start when another focus is chosen", () => {
    const { container } = show();
    fireEvent.click(q(container, '[data-slot="trade-entry"]')!);
    fireEvent.click(q(container, '[data-slot="replay-speed"][data-speed="4"]')!);
    fireEvent.click(q(container, '[data-slot="replay-play"]')!);
    act(() => vi.advanceTimersByTime(1_000 + FRAME));
    expect(q(container, '[data-slot="elapsed"]')!.textContent).toBe("00:04");
    fireEvent.click(q(container, '[data-slot="fight-entry"]')!);
    expect(q(container, '[data-slot="replay-play"]')!.dataset.playing).toBeUndefined();
    expect(q(container, '[data-slot="elapsed"]')!.textContent).toBe("00:00");
    expect(q(container, '[data-slot="window-length"]')!.textContent).toBe("00:20");
    // The speed survives the change of window.
    expect(
      q(container, '[data-slot="replay-speed"][data-speed="4"]')!.getAttribute("aria-pressed"),
    ).toBe("true");
    act(() => vi.advanceTimersByTime(1_000));
    expect(q(container, '[data-slot="elapsed"]')!.textContent).toBe("00:00");
  });
});
