import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, render, waitFor } from "@testing-library/react";
import "../../i18n";
import { allPlayers } from "../../core/records/matchRecord";
import { playerColours } from "./players";
import { testMatch, testTimeline } from "./testTimeline";

// Each case loads the chart chunk afresh, which takes a while on a busy machine; the deadline
// only bounds a failing case.
vi.setConfig({ testTimeout: 240_000 });
// Loading the chart library in a page-logic test took over 30 s on a machine loaded far past its
// cores.
const CHUNK_DEADLINE_MS = 180_000;

// The browser's idle periods, handed out by the test: each call runs the callbacks asked for so
// far with the given time left.
let pending: { id: number; callback: IdleRequestCallback }[] = [];
let nextId = 0;
function idlePeriod(remaining: number) {
  const due = pending;
  pending = [];
  act(() => {
    for (const { callback } of due) callback({ didTimeout: false, timeRemaining: () => remaining });
  });
}

const warmUpHost = () => document.querySelector('[data-slot="charts-warm-up"]');

function chartsData() {
  const frames = [0, 60_000, 120_000].map((timestamp, minute) => ({
    timestamp,
    participant_frames: Array.from({ length: 10 }, (_, i) => ({
      participant_id: i + 1,
      level: 1 + minute,
      total_gold: 500 + minute * 400,
      xp: minute * 420,
    })),
  }));
  const timeline = testTimeline(
    [{ event_type: "CHAMPION_KILL", timestamp: 90_000, killer_id: 1, victim_id: 6 }],
    frames,
  );
  const players = allPlayers(testMatch());
  return { timeline, players, version: "15.24.1", colours: playerColours(timeline, players) };
}

beforeEach(() => {
  // The slot keeps whether the library is warm for the page's life: every case starts a page.
  vi.resetModules();
  pending = [];
  vi.stubGlobal("requestIdleCallback", (callback: IdleRequestCallback) => {
    pending.push({ id: ++nextId, callback });
    return nextId;
  });
  vi.stubGlobal("cancelIdleCallback", (id: number) => {
    pending = pending.filter((entry) => entry.id !== id);
  });
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("charts warm-up", () => {
  it("draws one panel per long idle period, waits out short ones, and leaves nothing in the page", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { preloadChartsTabWhenIdle, loadChartsTab } = await import("./ChartsSlot");
    const stop = preloadChartsTabWhenIdle(chartsData());
    // The fetch is asked for in any idle period; the first drawing waits for the chunk.
    idlePeriod(5);
    await waitFor(() => expect(pending.length).toBe(1), { timeout: CHUNK_DEADLINE_MS });
    // A period that ends at the next frame draws nothing.
    idlePeriod(10);
    expect(warmUpHost()).toBeNull();
    expect(pending.length).toBe(1);
    idlePeriod(50);
    const host = warmUpHost();
    expect(host?.getAttribute("aria-hidden")).toBe("true");
    expect(host?.querySelector('[data-slot="series-legend"]')).not.toBeNull();
    idlePeriod(50);
    expect(host?.querySelector('[data-slot="breakdown-panel"]')).not.toBeNull();
    idlePeriod(50);
    expect(host?.querySelector('[data-slot="vision-panel"]')).not.toBeNull();
    idlePeriod(50);
    expect(host?.querySelector('[data-slot="death-panel"]')).not.toBeNull();
    idlePeriod(50);
    expect(warmUpHost()).toBeNull();
    expect(pending).toEqual([]);
    // Warm for the rest of the page: another opening asks for nothing but the (loaded) chunk.
    stop();
    preloadChartsTabWhenIdle(chartsData());
    idlePeriod(50);
    // The preload's own answer to the chunk comes before this one.
    await loadChartsTab();
    expect(pending).toEqual([]);
    expect(warmUpHost()).toBeNull();
    expect(errors).not.toHaveBeenCalled();
  });

  it("stops when the tab is shown, and clears its charts in the next long idle period", async () => {
    const { preloadChartsTabWhenIdle, ChartsSlot } = await import("./ChartsSlot");
    const data = chartsData();
    preloadChartsTabWhenIdle(data);
    idlePeriod(50);
    await waitFor(() => expect(pending.length).toBe(1), { timeout: CHUNK_DEADLINE_MS });
    idlePeriod(50);
    expect(warmUpHost()).not.toBeNull();
    const { container } = render(<ChartsSlot {...data} selection={[]} />);
    await waitFor(() => expect(container.querySelector('[data-slot="charts-tab"]')).not.toBeNull());
    // The clearing waits for idle time rather than running in the showing's own pass.
    expect(warmUpHost()).not.toBeNull();
    idlePeriod(50);
    expect(warmUpHost()).toBeNull();
    expect(pending).toEqual([]);
  });
});
