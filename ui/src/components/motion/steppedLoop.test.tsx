import { act, render } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  applyDrift,
  applyOpacity,
  engineComposites,
  loopsMayMove,
  nextStepDelay,
  sampleLoop,
  useSteppedLoop,
} from "./steppedLoop";

describe("sampleLoop", () => {
  const drift = { x: [0, 100, 0], y: [0, 50, 0], scale: [1, 1.2, 1] };

  it.each([
    // elapsed ms over a 20 s period
    [0, { x: 0, y: 0, scale: 1 }],
    [5_000, { x: 50, y: 25, scale: 1.1 }],
    [10_000, { x: 100, y: 50, scale: 1.2 }],
    [15_000, { x: 50, y: 25, scale: 1.1 }],
    [20_000, { x: 0, y: 0, scale: 1 }], // the next period begins where the last ended
    [25_000, { x: 50, y: 25, scale: 1.1 }],
    [-5_000, { x: 50, y: 25, scale: 1.1 }],
  ])("moves at constant speed along the key values (%i ms)", (elapsed, expected) => {
    const sample = sampleLoop(drift, 20_000, elapsed);
    expect(sample.x).toBeCloseTo(expected.x);
    expect(sample.y).toBeCloseTo(expected.y);
    expect(sample.scale).toBeCloseTo(expected.scale);
  });

  it("eases a sine pulse in and out of its key values", () => {
    const pulse = { opacity: [0.6, 1, 0.6] };
    const at = (ms: number) => sampleLoop(pulse, 4000, ms, "sine").opacity;
    expect(at(0)).toBeCloseTo(0.6);
    expect(at(1000)).toBeCloseTo(0.8); // halfway between keys, as the straight line
    expect(at(2000)).toBeCloseTo(1);
    // slower near a key value than in the middle
    expect(at(200) - at(0)).toBeLessThan(at(1100) - at(900));
  });

  it("holds a single key value", () => {
    expect(sampleLoop({ opacity: [0.4] }, 1000, 123).opacity).toBe(0.4);
  });
});

describe("nextStepDelay", () => {
  it("keeps the loop's step while redraws are quick and spreads the steps out where they are slow", () => {
    // A frame's worth of redraw leaves a 100 ms step alone.
    expect(nextStepDelay(100, 100, 16.7)).toBe(100);
    // A 150 ms redraw asks for 750 ms between steps; the delay goes a third of the way there.
    expect(nextStepDelay(100, 100, 150)).toBeCloseTo(316.67);
    let delay = 100;
    for (let i = 0; i < 30; i++) delay = nextStepDelay(delay, 100, 150);
    expect(delay).toBeCloseTo(750);
    // Quick redraws bring it back, never below the step.
    for (let i = 0; i < 30; i++) delay = nextStepDelay(delay, 100, 10);
    expect(delay).toBeCloseTo(100);
    expect(nextStepDelay(100, 100, 0)).toBe(100);
  });
});

describe("engineComposites", () => {
  const engine = (media: string, matches: boolean) => (query: string) => ({
    media: media || query,
    matches,
  });
  it.each([
    ["a web view drawing in software (WebKit without compositing)", engine("", false), false],
    ["a compositing engine", engine("", true), true],
    ["an engine that does not know the query", engine("not all", false), true],
    ["no media queries at all", undefined, true],
  ])("%s", (_, matchMedia, expected) => {
    expect(engineComposites(matchMedia)).toBe(expected);
  });
});

describe("loopsMayMove", () => {
  it.each([
    [{ visible: true, focused: true, composites: true }, true],
    [{ visible: false, focused: true, composites: true }, false],
    [{ visible: true, focused: false, composites: true }, false],
    [{ visible: true, focused: true, composites: false }, false],
  ])("%o moves: %s", (page, expected) => {
    expect(loopsMayMove(page)).toBe(expected);
  });
});

describe("useSteppedLoop", () => {
  let focused = true;

  beforeEach(() => {
    vi.useFakeTimers();
    focused = true;
    vi.spyOn(document, "hasFocus").mockImplementation(() => focused);
    // No redraw timing here: the timers left are the loops' own.
    vi.stubGlobal("requestAnimationFrame", undefined);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });

  function Glow({ testId, stepMs = 1000 }: { testId: string; stepMs?: number }) {
    const ref = useRef<HTMLDivElement>(null);
    useSteppedLoop(ref, {
      frames: { x: [0, 100, 0], y: [0, 50, 0], scale: [1, 1.2, 1] },
      periodMs: 20_000,
      stepMs,
      apply: applyDrift,
    });
    return <div ref={ref} data-testid={testId} />;
  }

  function Pulse() {
    const ref = useRef<HTMLDivElement>(null);
    useSteppedLoop(ref, {
      frames: { opacity: [0.6, 1, 0.6] },
      periodMs: 4000,
      stepMs: 100,
      curve: "sine",
      apply: applyOpacity,
    });
    return <div ref={ref} data-testid="pulse" />;
  }

  const setFocus = (value: boolean) =>
    act(() => {
      focused = value;
      window.dispatchEvent(new Event(value ? "focus" : "blur"));
    });

  it("steps on a timer, shares it between loops of one step and rests without the focus", () => {
    const view = render(
      <>
        <Glow testId="a" />
        <Glow testId="b" />
        <Pulse />
      </>,
    );
    const a = view.getByTestId("a");
    expect(a.style.transform).toBe("translate(0.00px, 0.00px) scale(1.0000)");
    expect(vi.getTimerCount()).toBe(2); // one timer per step length, not per loop

    act(() => vi.advanceTimersByTime(5000));
    expect(a.style.transform).toBe("translate(50.00px, 25.00px) scale(1.1000)");
    expect(view.getByTestId("b").style.transform).toBe(a.style.transform);
    expect(Number(view.getByTestId("pulse").style.opacity)).toBeCloseTo(0.8);

    setFocus(false);
    expect(vi.getTimerCount()).toBe(0);
    act(() => vi.advanceTimersByTime(60_000));
    expect(a.style.transform).toBe("translate(50.00px, 25.00px) scale(1.1000)");

    // Resumes where it rested, not where the wall clock would have taken it.
    setFocus(true);
    expect(a.style.transform).toBe("translate(50.00px, 25.00px) scale(1.1000)");
    act(() => vi.advanceTimersByTime(5000));
    expect(a.style.transform).toBe("translate(100.00px, 50.00px) scale(1.2000)");

    view.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("draws the first frame and then rests where the engine draws in software, with the style sheet's loops", () => {
    vi.stubGlobal("matchMedia", (query: string) => ({ media: query, matches: false }));
    const view = render(<Glow testId="a" />);
    expect(view.getByTestId("a").style.transform).toBe("translate(0.00px, 0.00px) scale(1.0000)");
    expect(vi.getTimerCount()).toBe(0);
    expect(document.documentElement.dataset.decor).toBe("resting");
    act(() => vi.advanceTimersByTime(10_000));
    expect(view.getByTestId("a").style.transform).toBe("translate(0.00px, 0.00px) scale(1.0000)");
    view.unmount();
  });

  it("rests while the page is hidden", () => {
    const view = render(<Glow testId="a" />);
    const hidden = vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    act(() => {
      document.dispatchEvent(new Event("visibilitychange"));
    });
    expect(vi.getTimerCount()).toBe(0);
    hidden.mockReturnValue("visible");
    act(() => {
      document.dispatchEvent(new Event("visibilitychange"));
    });
    expect(vi.getTimerCount()).toBe(1);
    view.unmount();
  });
});
