import { useEffect, useRef, type RefObject } from "react";

// Endless decorative loops (the page background's drifting glows, the onboarding glow's pulse)
// change so slowly that a frame every tenth of a second (the pulse) or every second (the drift
// under its blur) is as smooth to the eye as sixty a second. Sampling them on a timer instead of on every animation frame keeps
// the window from being redrawn continuously, which on machines that draw without a GPU costs a
// core; where even that is more than the machine draws with ease, the steps spread out further.
// Loops with the same step share one timer, so their changes land in one redraw. They
// rest, where they are, while the window is hidden or another window has the keyboard focus
// (the game, as a rule): nobody is looking at them then. Samples are written straight to the
// element's style, with no React render per step.

/** Values at evenly spaced key times over one period, for each named property. */
export type LoopFrames<Key extends string> = Record<Key, readonly number[]>;

export type LoopCurve = "linear" | "sine";

/** The loop's values `elapsedMs` after it started: keyframes evenly spaced over `periodMs`, the
 *  last one meeting the first again as the next period begins. */
export function sampleLoop<Key extends string>(
  frames: LoopFrames<Key>,
  periodMs: number,
  elapsedMs: number,
  curve: LoopCurve = "linear",
): Record<Key, number> {
  const phase = (((elapsedMs % periodMs) + periodMs) % periodMs) / periodMs;
  const sample = {} as Record<Key, number>;
  for (const key of Object.keys(frames) as Key[]) {
    const values = frames[key];
    if (values.length === 1) {
      sample[key] = values[0];
      continue;
    }
    const position = phase * (values.length - 1);
    const index = Math.min(Math.floor(position), values.length - 2);
    const local = position - index;
    // "sine" eases in and out of every key value, as a pulse does.
    const weight = curve === "sine" ? (1 - Math.cos(Math.PI * local)) / 2 : local;
    sample[key] = values[index] + (values[index + 1] - values[index]) * weight;
  }
  return sample;
}

/** Whether the engine composites moving layers itself. Where it draws every change of the page
 *  in software (a web view without a GPU), a step repaints the moving element together with
 *  everything under and over it, gradients and filters rasterised again, at a large share of a
 *  core for a window-sized layer; the decorative loops rest there. WebKit reports 3-D transforms
 *  only while it composites; an engine that cannot answer counts as compositing. */
export function engineComposites(
  matchMedia: ((query: string) => { matches: boolean; media: string }) | undefined,
): boolean {
  if (typeof matchMedia !== "function") return true;
  const query = matchMedia("(-webkit-transform-3d)");
  // An unknown feature makes the whole query "not all".
  return query.media.trim() === "not all" || query.matches;
}

/** Whether decorative loops may move: the page is shown, its window has the focus (the game
 *  does, as a rule, while the player plays) and the engine composites the moving layers. */
export function loopsMayMove(page: {
  visible: boolean;
  focused: boolean;
  composites: boolean;
}): boolean {
  return page.visible && page.focused && page.composites;
}

function watched(): boolean {
  const composites = engineComposites(
    typeof window.matchMedia === "function" ? window.matchMedia.bind(window) : undefined,
  );
  return loopsMayMove({
    visible: document.visibilityState === "visible",
    focused: document.hasFocus(),
    composites,
  });
}

// Decorative time runs only while the loops may move, so a resting loop resumes where it
// stopped instead of jumping ahead.
let moving = false;
let restedTime = 0; // decorative time gathered before the current moving spell
let movingSince = 0;

/** Milliseconds of decorative time so far. */
function decorativeNow(): number {
  return restedTime + (moving ? performance.now() - movingSince : 0);
}

// A step's redraw may take at most a fifth of the time to the next step: where drawing is slow
// (a web view drawing without a GPU redraws a whole window in around a tenth of a second),
// the steps spread out instead of leaving the page no time for the user's input.
const REDRAW_SHARE = 5;

/** The time to the next step after a redraw that took `redrawMs`: never below the loop's own
 *  step, and a third of the way from the current time towards what that redraw asks for. */
export function nextStepDelay(currentMs: number, stepMs: number, redrawMs: number): number {
  const wanted = Math.max(stepMs, redrawMs * REDRAW_SHARE);
  return Math.max(stepMs, currentMs + (wanted - currentMs) / 3);
}

/** Calls `done` with the time the next redraw takes: from the start of the frame that draws
 *  the changes just made to the start of the one after it. */
function measureRedraw(done: (redrawMs: number) => void) {
  if (typeof requestAnimationFrame !== "function") return;
  requestAnimationFrame(() => {
    const start = performance.now();
    requestAnimationFrame(() => done(performance.now() - start));
  });
}

interface Ticker {
  stepMs: number;
  delayMs: number;
  timer: ReturnType<typeof setTimeout> | undefined;
  steps: Set<() => void>;
}

const tickers = new Map<number, Ticker>();

function tick(ticker: Ticker) {
  for (const step of ticker.steps) step();
  measureRedraw((redrawMs) => {
    ticker.delayMs = nextStepDelay(ticker.delayMs, ticker.stepMs, redrawMs);
  });
  ticker.timer = setTimeout(() => tick(ticker), ticker.delayMs);
}

function refreshTickers() {
  const now = watched();
  if (now !== moving) {
    if (now) movingSince = performance.now();
    else restedTime += performance.now() - movingSince;
    moving = now;
  }
  // The style sheet's endless animations (the top tiers' pulsing borders) rest with the loops.
  document.documentElement.dataset.decor = moving ? "moving" : "resting";
  for (const ticker of tickers.values()) {
    if (moving && ticker.timer === undefined) {
      tick(ticker);
    } else if (!moving && ticker.timer !== undefined) {
      clearTimeout(ticker.timer);
      ticker.timer = undefined;
    }
  }
}

let listening = false;

/** Adds a step to the shared timer of its interval, runs it once now and returns its removal.
 *  The steps run while decorative loops may move. */
function onDecorativeStep(stepMs: number, step: () => void): () => void {
  if (!listening) {
    listening = true;
    document.addEventListener("visibilitychange", refreshTickers);
    window.addEventListener("focus", refreshTickers);
    window.addEventListener("blur", refreshTickers);
  }
  let ticker = tickers.get(stepMs);
  if (!ticker) {
    ticker = { stepMs, delayMs: stepMs, timer: undefined, steps: new Set() };
    tickers.set(stepMs, ticker);
  }
  const own = ticker;
  own.steps.add(step);
  const running = own.timer !== undefined;
  refreshTickers();
  // A ticker that has just started has run the step already.
  if (running || own.timer === undefined) step();
  return () => {
    own.steps.delete(step);
    if (own.steps.size > 0) return;
    clearTimeout(own.timer);
    tickers.delete(stepMs);
  };
}

export interface SteppedLoopOptions<Key extends string> {
  frames: LoopFrames<Key>;
  periodMs: number;
  stepMs: number;
  curve?: LoopCurve;
  /** Writes one sample to the element. */
  apply: (element: HTMLElement, sample: Record<Key, number>) => void;
}

/** Plays the loop on the element, one step every `stepMs`. The options are read once, at mount:
 *  the loop is fixed for the element's life. */
export function useSteppedLoop<Key extends string>(
  ref: RefObject<HTMLElement | null>,
  options: SteppedLoopOptions<Key>,
) {
  const atMount = useRef(options);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const { frames, periodMs, stepMs, curve, apply } = atMount.current;
    const started = decorativeNow();
    return onDecorativeStep(stepMs, () =>
      apply(element, sampleLoop(frames, periodMs, decorativeNow() - started, curve)),
    );
  }, [ref]);
}

/** Writes a drift sample as the element's transform. */
export function applyDrift(element: HTMLElement, sample: Record<"x" | "y" | "scale", number>) {
  element.style.transform = `translate(${sample.x.toFixed(2)}px, ${sample.y.toFixed(2)}px) scale(${sample.scale.toFixed(4)})`;
}

/** Writes a pulse sample as the element's opacity. */
export function applyOpacity(element: HTMLElement, sample: Record<"opacity", number>) {
  element.style.opacity = sample.opacity.toFixed(3);
}
