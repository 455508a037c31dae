import { useCallback, useEffect, useReducer } from "react";
import { initialReplay, replayReducer, sameWindow } from "./clock";
import type { ReplayWindow } from "./replay";

const TICK_MS = 100;

// The replay clock of a window. A new window (by value) stops playback and puts the clock at
// its start in the same render, so no tick of the old window lands on the new one.
export function useReplay(window: ReplayWindow | null) {
  const [state, dispatch] = useReducer(replayReducer, initialReplay);
  if (!sameWindow(state.window, window)) dispatch({ type: "window", window });

  // One interval while playing; pausing, reaching the end, a new window and unmounting all
  // clear it. Each tick carries the real time since the previous one (or since play), so a
  // late timer does not slow the game; a new speed applies from the next tick on.
  const { playing } = state;
  const start = state.window?.start;
  const end = state.window?.end;
  useEffect(() => {
    if (!playing) return;
    let last = performance.now();
    const timer = setInterval(() => {
      const now = performance.now();
      dispatch({ type: "tick", elapsed: now - last });
      last = now;
    }, TICK_MS);
    return () => clearInterval(timer);
  }, [playing, start, end]);

  const toggle = useCallback(() => dispatch({ type: "toggle" }), []);
  const reset = useCallback(() => dispatch({ type: "reset" }), []);
  const seek = useCallback((time: number) => dispatch({ type: "seek", time }), []);
  const setSpeed = useCallback((value: number) => dispatch({ type: "speed", speed: value }), []);
  return { ...state, toggle, reset, seek, setSpeed };
}
