import { useCallback, useEffect, useLayoutEffect, useMemo, useReducer, useRef } from "react";
import {
  initialReplay,
  replayReducer,
  sameWindow,
  type ReplayAction,
  type ReplayState,
} from "./clock";
import type { ReplayWindow } from "./replay";

/** At most thirty drawn frames a second: the engine draws in software here, and the markers
 *  move about a pixel and a half a second at 1x. Frames come a little early as often as late. */
export const REPLAY_FRAME_MS = 1000 / 30 - 3;

/** Called once a drawn frame while playing, with the game time and the real milliseconds since
 *  the previous call. */
export type ReplayFrameListener = (clock: number, elapsedMs: number) => void;

export interface ReplayFrames {
  /** Adds a listener; returns its removal. */
  subscribe: (listener: ReplayFrameListener) => () => void;
}

// The replay clock of a window. A new window (by value) stops playback and puts the clock at
// its start in the same render, so no tick of the old window lands on the new one.
//
// While playing, the clock runs outside the page's rendering: one animation-frame loop advances
// a copy of the state by the real time since the previous frame (a late frame loses no game
// time) and hands it to the listeners (the map, the slider and the elapsed time), which draw it
// themselves. Nothing is rendered per frame; the rendered state catches up when playback ends
// and before any action of the user, which therefore acts on the clock as it stands.
export function useReplay(window: ReplayWindow | null) {
  const [state, dispatch] = useReducer(replayReducer, initialReplay);
  if (!sameWindow(state.window, window)) dispatch({ type: "window", window });

  const running = useRef<ReplayState>(state);
  const listeners = useRef(new Set<ReplayFrameListener>());
  useLayoutEffect(() => {
    running.current = state;
  }, [state]);

  const { playing } = state;
  const start = state.window?.start;
  const end = state.window?.end;
  useEffect(() => {
    if (!playing) return;
    let last = performance.now();
    let frame = requestAnimationFrame(function step() {
      const now = performance.now();
      const elapsed = now - last;
      if (elapsed >= REPLAY_FRAME_MS) {
        last = now;
        const next = replayReducer(running.current, { type: "tick", elapsed });
        running.current = next;
        if (next.clock !== null)
          for (const listener of listeners.current) listener(next.clock, elapsed);
        if (!next.playing) {
          dispatch({ type: "sync", clock: next.clock ?? 0, playing: false });
          return;
        }
      }
      frame = requestAnimationFrame(step);
    });
    return () => cancelAnimationFrame(frame);
  }, [playing, start, end]);

  // The running clock first, then the action.
  const act = useCallback((action: ReplayAction) => {
    const now = running.current;
    if (now.playing && now.clock !== null) dispatch({ type: "sync", clock: now.clock });
    dispatch(action);
  }, []);
  const toggle = useCallback(() => act({ type: "toggle" }), [act]);
  const reset = useCallback(() => act({ type: "reset" }), [act]);
  const seek = useCallback((time: number) => act({ type: "seek", time }), [act]);
  const setSpeed = useCallback((value: number) => act({ type: "speed", speed: value }), [act]);
  const subscribe = useCallback((listener: ReplayFrameListener) => {
    listeners.current.add(listener);
    return () => {
      listeners.current.delete(listener);
    };
  }, []);
  const frames = useMemo<ReplayFrames>(() => ({ subscribe }), [subscribe]);
  return { ...state, toggle, reset, seek, setSpeed, frames };
}
