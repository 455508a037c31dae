import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useReplay } from "./useReplay";

const window = { start: 10_000, end: 17_000 };

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function playing() {
  const hook = renderHook(() => useReplay(window));
  const clocks: number[] = [];
  hook.result.current.frames.subscribe((clock) => clocks.push(clock));
  return { hook, clocks };
}

describe("replay clock while playing", () => {
  it("runs frame by frame without rendering, by the real time that passed, and stops at the end", () => {
    const { hook, clocks } = playing();
    const renders = () => hook.result.current;
    act(() => renders().toggle());
    const rendered = renders();
    act(() => vi.advanceTimersByTime(3_000));
    // No render per frame: the rendered clock stays where play started.
    expect(renders()).toBe(rendered);
    expect(rendered.clock).toBe(window.start);
    // About thirty frames a second at most (one every 30 ms or more), each a step forward.
    expect(clocks.length).toBeGreaterThan(20);
    expect(clocks.length).toBeLessThanOrEqual(100);
    expect(clocks.every((clock, i) => i === 0 || clock > clocks[i - 1])).toBe(true);
    expect(clocks.at(-1)!).toBeGreaterThan(window.start + 2_900);
    expect(clocks.at(-1)!).toBeLessThanOrEqual(window.start + 3_000);

    act(() => vi.advanceTimersByTime(5_000));
    expect(clocks.at(-1)).toBe(window.end);
    expect(renders()).toMatchObject({ clock: window.end, playing: false });
    const count = clocks.length;
    act(() => vi.advanceTimersByTime(1_000));
    expect(clocks).toHaveLength(count);
  });

  it.each([
    [
      "pause keeps the clock where the frames left it",
      (r: ReturnType<typeof useReplay>) => r.toggle(),
      false,
    ],
    [
      "a new speed keeps the clock and plays on",
      (r: ReturnType<typeof useReplay>) => r.setSpeed(2),
      true,
    ],
  ])("%s", (_, action, stillPlaying) => {
    const { hook, clocks } = playing();
    act(() => hook.result.current.toggle());
    act(() => vi.advanceTimersByTime(2_000));
    const shown = clocks.at(-1)!;
    act(() => action(hook.result.current));
    expect(hook.result.current).toMatchObject({ clock: shown, playing: stillPlaying });
    act(() => vi.advanceTimersByTime(1_000));
    if (stillPlaying) expect(clocks.at(-1)! - shown).toBeGreaterThan(1_800);
    else expect(clocks.at(-1)).toBe(shown);
  });

  it("seeks from the running clock's window and pauses there", () => {
    const { hook, clocks } = playing();
    act(() => hook.result.current.toggle());
    act(() => vi.advanceTimersByTime(1_000));
    act(() => hook.result.current.seek(16_000));
    expect(hook.result.current).toMatchObject({ clock: 16_000, playing: false });
    const count = clocks.length;
    act(() => vi.advanceTimersByTime(1_000));
    expect(clocks).toHaveLength(count);
  });
});
