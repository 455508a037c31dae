import { describe, expect, it } from "vitest";
import { initialReplay, replayReducer, type ReplayAction, type ReplayState } from "./clock";

const window = { start: 745_000, end: 752_000 };
const ready: ReplayState = { ...initialReplay, window, clock: window.start };
const run = (state: ReplayState, ...actions: ReplayAction[]) =>
  actions.reduce(replayReducer, state);

describe("replay clock", () => {
  it.each([
    [
      "a new window stops playback and waits at its start",
      { ...ready, clock: 748_000, playing: true },
      { type: "window", window: { start: 1_000, end: 9_000 } },
      { clock: 1_000, playing: false },
    ],
    [
      "the same window by value changes nothing",
      { ...ready, clock: 748_000, playing: true },
      { type: "window", window: { ...window } },
      { clock: 748_000, playing: true },
    ],
    [
      "no window leaves no clock",
      { ...ready, playing: true },
      { type: "window", window: null },
      { clock: null, playing: false, window: null },
    ],
    [
      "play at the end restarts from the start",
      { ...ready, clock: window.end },
      { type: "toggle" },
      { clock: window.start, playing: true },
    ],
    [
      "play in the middle continues",
      { ...ready, clock: 748_000 },
      { type: "toggle" },
      { clock: 748_000, playing: true },
    ],
    [
      "pause keeps the clock",
      { ...ready, clock: 748_000, playing: true },
      { type: "toggle" },
      { clock: 748_000, playing: false },
    ],
    [
      "play without a window does nothing",
      initialReplay,
      { type: "toggle" },
      { clock: null, playing: false },
    ],
    [
      "the slider pauses and sets the clock",
      { ...ready, playing: true },
      { type: "seek", time: 750_000 },
      { clock: 750_000, playing: false },
    ],
    [
      "the slider stays inside the window",
      ready,
      { type: "seek", time: 900_000 },
      { clock: window.end },
    ],
    [
      "a slider value that is not a number is ignored",
      { ...ready, clock: 746_000 },
      { type: "seek", time: Number.NaN },
      { clock: 746_000 },
    ],
    [
      "reset goes to the start and stops",
      { ...ready, clock: 750_000, playing: true },
      { type: "reset" },
      { clock: window.start, playing: false },
    ],
    [
      "the speed changes while playing",
      { ...ready, playing: true },
      { type: "speed", speed: 4 },
      { speed: 4, playing: true },
    ],
    ["an unknown speed is ignored", ready, { type: "speed", speed: 3 }, { speed: 1 }],
    [
      "a tick while paused does nothing",
      ready,
      { type: "tick", elapsed: 100 },
      { clock: window.start },
    ],
    [
      "a tick advances 100 ms times the speed",
      { ...ready, playing: true, speed: 2 },
      { type: "tick", elapsed: 100 },
      { clock: window.start + 200, playing: true },
    ],
    [
      "a late tick advances by the time that really passed",
      { ...ready, playing: true },
      { type: "tick", elapsed: 260 },
      { clock: window.start + 260, playing: true },
    ],
    [
      "a late tick at half speed",
      { ...ready, playing: true, speed: 0.5 },
      { type: "tick", elapsed: 300 },
      { clock: window.start + 150, playing: true },
    ],
    [
      "a tick longer than the rest of the window stops at its end",
      { ...ready, clock: 751_000, playing: true },
      { type: "tick", elapsed: 5_000 },
      { clock: window.end, playing: false },
    ],
    [
      "a tick with a time that is not a number moves nothing",
      { ...ready, playing: true },
      { type: "tick", elapsed: Number.NaN },
      { clock: window.start, playing: true },
    ],
    [
      "a tick with a time running backwards moves nothing",
      { ...ready, playing: true },
      { type: "tick", elapsed: -40 },
      { clock: window.start, playing: true },
    ],
    [
      "the running clock taken back keeps playing",
      { ...ready, playing: true },
      { type: "sync", clock: 748_250 },
      { clock: 748_250, playing: true },
    ],
    [
      "the running clock taken back at the end stops",
      { ...ready, playing: true },
      { type: "sync", clock: window.end, playing: false },
      { clock: window.end, playing: false },
    ],
    [
      "a running clock past the window stays inside it",
      { ...ready, playing: true },
      { type: "sync", clock: 900_000 },
      { clock: window.end },
    ],
    [
      "a running clock that is not a number is ignored",
      { ...ready, clock: 746_000, playing: true },
      { type: "sync", clock: Number.NaN },
      { clock: 746_000, playing: true },
    ],
    [
      "a running clock without a window is ignored",
      initialReplay,
      { type: "sync", clock: 1_000 },
      { clock: null, playing: false },
    ],
  ] as [string, ReplayState, ReplayAction, Partial<ReplayState>][])(
    "%s",
    (_, state, action, expected) => {
      expect(replayReducer(state, action)).toMatchObject(expected);
    },
  );

  it("plays a 7 s trade window in 70 ticks at speed 1, stops at its end and restarts on play", () => {
    let state = run(ready, { type: "toggle" });
    let ticks = 0;
    while (state.playing) {
      state = replayReducer(state, { type: "tick", elapsed: 100 });
      ticks += 1;
    }
    expect(ticks).toBe(70);
    expect(state.clock).toBe(window.end);
    expect(run(state, { type: "tick", elapsed: 100 })).toBe(state);
    expect(run(state, { type: "toggle" })).toMatchObject({ clock: window.start, playing: true });
  });

  it("lands exactly on the end at half speed and at four times", () => {
    for (const speed of [0.5, 4]) {
      let state = run(ready, { type: "speed", speed }, { type: "toggle" });
      while (state.playing) state = replayReducer(state, { type: "tick", elapsed: 100 });
      expect(state.clock).toBe(window.end);
    }
  });

  // However late the timer fires, the 7 s window takes 7 s of real time at speed 1 (3.5 s at 2x).
  it.each([
    [1, [100]],
    [1, [137]],
    [1, [100, 250, 90, 410]],
    [1, [1_000]],
    [2, [180, 220]],
  ] as [number, number[]][])(
    "at speed %s with ticks %j the window lasts its length in real time",
    (speed, spacing) => {
      let state = run(ready, { type: "speed", speed }, { type: "toggle" });
      let real = 0;
      for (let i = 0; state.playing; i += 1) {
        const elapsed = spacing[i % spacing.length];
        const before = state.clock ?? 0;
        state = replayReducer(state, { type: "tick", elapsed });
        real += state.playing ? elapsed : ((state.clock ?? 0) - before) / speed;
      }
      expect(state.clock).toBe(window.end);
      expect(real).toBeCloseTo((window.end - window.start) / speed, 6);
    },
  );
});
