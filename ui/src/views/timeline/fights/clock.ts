// The replay clock as a reducer: what play, pause, reset, the slider, the speed and a new
// window do to it. While playing, the hook around it runs the ticks on a copy of the state
// outside the page's rendering, one a drawn frame, each with the real time since the previous
// one; the rendered state takes the running clock back ("sync") before any other action, and
// when playback ends.
import { advanceClock, REPLAY_SPEEDS, type ReplayWindow } from "./replay";

export type ReplaySpeed = (typeof REPLAY_SPEEDS)[number];

export interface ReplayState {
  window: ReplayWindow | null;
  /** Game time in milliseconds; null without a window. */
  clock: number | null;
  playing: boolean;
  speed: ReplaySpeed;
}

export type ReplayAction =
  | { type: "window"; window: ReplayWindow | null }
  /** `elapsed`: real milliseconds since the previous tick. */
  | { type: "tick"; elapsed: number }
  | { type: "toggle" }
  | { type: "reset" }
  | { type: "seek"; time: number }
  | { type: "speed"; speed: number }
  /** The running clock taken back into the rendered state; `playing: false` ends playback. */
  | { type: "sync"; clock: number; playing?: false };

export const initialReplay: ReplayState = { window: null, clock: null, playing: false, speed: 1 };

// Windows are compared by value: a recomputed focus with the same span is the same window.
export function sameWindow(a: ReplayWindow | null, b: ReplayWindow | null): boolean {
  return a === b || (a !== null && b !== null && a.start === b.start && a.end === b.end);
}

export function replayReducer(state: ReplayState, action: ReplayAction): ReplayState {
  const { window, clock } = state;
  switch (action.type) {
    case "window":
      if (sameWindow(window, action.window)) return state;
      return {
        ...state,
        window: action.window,
        clock: action.window ? action.window.start : null,
        playing: false,
      };
    case "tick": {
      if (!state.playing || !window || clock === null) return state;
      const next = advanceClock(clock, state.speed, window, action.elapsed);
      return { ...state, clock: next.clock, playing: next.playing };
    }
    case "toggle":
      if (!window || clock === null) return state;
      if (state.playing) return { ...state, playing: false };
      return { ...state, clock: clock >= window.end ? window.start : clock, playing: true };
    case "reset":
      if (!window) return state;
      return { ...state, clock: window.start, playing: false };
    case "seek": {
      if (!window || !Number.isFinite(action.time)) return state;
      const time = Math.min(window.end, Math.max(window.start, action.time));
      return { ...state, clock: time, playing: false };
    }
    case "sync": {
      if (!window || !Number.isFinite(action.clock)) return state;
      const time = Math.min(window.end, Math.max(window.start, action.clock));
      const playing = action.playing ?? state.playing;
      return time === clock && playing === state.playing
        ? state
        : { ...state, clock: time, playing };
    }
    case "speed": {
      const speed = REPLAY_SPEEDS.find((s) => s === action.speed);
      return speed === undefined || speed === state.speed ? state : { ...state, speed };
    }
  }
}
