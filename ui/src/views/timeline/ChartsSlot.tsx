import { useEffect, useState } from "react";
import type { ChartsTabProps, ChartsWarmUpData } from "./tabProps";

// The chart library is the biggest part of the timeline view, so the charts tab is a chunk of
// its own. The view fetches it when the page is first idle, and once the timeline has arrived
// has the library draw the tab's chart kinds once out of sight (see `warmUpCharts`); a tab
// shown before the chunk is there waits for it.
type ChartsModule = typeof import("./ChartsTab");

let loading: Promise<ChartsModule> | null = null;
let loaded: ChartsModule | null = null;
// Set once the library has drawn its charts in this page, out of sight or in the tab.
let warmed = false;
let stopWarmUp: (() => void) | null = null;

export function loadChartsTab(): Promise<ChartsModule> {
  loading ??= import("./ChartsTab").then(
    (module) => {
      loaded = module;
      return module;
    },
    (error: unknown) => {
      // The next showing asks again.
      loading = null;
      throw error;
    },
  );
  return loading;
}

// The browser grants an idle period of up to 50 ms when no frame is due, and one that ends at
// the next frame while anything animates.
const LONG_IDLE_MS = 40;

/**
 * Runs the step in an idle period long enough to hold it, so that it never holds up a frame
 * (the dialog's opening, a replay); returns the cancel.
 */
function whenIdle(step: () => void): () => void {
  let id = 0;
  const wait = (deadline: IdleDeadline) => {
    if (deadline.timeRemaining() >= LONG_IDLE_MS) step();
    else id = requestIdleCallback(wait);
  };
  id = requestIdleCallback(wait);
  return () => cancelIdleCallback(id);
}

/**
 * Fetches the charts chunk the next time the page is idle and, once the match's data is there,
 * warms the chart library with it, one chart per long idle period; returns the cancel.
 */
export function preloadChartsTabWhenIdle(data: ChartsWarmUpData | null): () => void {
  if (typeof requestIdleCallback !== "function") return () => undefined;
  let cancelled = false;
  const warm = (module: ChartsModule) => {
    if (cancelled || warmed || stopWarmUp || !data) return;
    const stop = module.warmUpCharts(data, whenIdle, () => {
      warmed = true;
      if (stopWarmUp === stop) stopWarmUp = null;
    });
    stopWarmUp = stop;
  };
  // Only the fetch is asked for here, which takes no time of the page's own; the chunk is
  // evaluated when it arrives.
  const fetching = requestIdleCallback(() => {
    // A failed fetch is the tab's to report, when it is shown.
    loadChartsTab().then(
      // The warm-up waits for long idle periods of its own.
      (module) => warm(module),
      () => undefined,
    );
  });
  return () => {
    cancelled = true;
    cancelIdleCallback(fetching);
    stopWarmUp?.();
    stopWarmUp = null;
  };
}

type Slot =
  { module: ChartsModule | null; failed: false } | { module: null; failed: true; error: unknown };

export function ChartsSlot(props: ChartsTabProps) {
  // With the chunk there the tab draws in the same pass as the click. Without it the slot waits
  // for the chunk itself instead of suspending: a suspense boundary that has shown its fallback
  // holds the content back for a while after it has arrived, which would only delay the tab.
  const [slot, setSlot] = useState<Slot>(() => ({ module: loaded, failed: false }));
  useEffect(() => {
    // The tab draws the charts itself now; the rest of a warm-up is of no use.
    warmed = true;
    stopWarmUp?.();
    stopWarmUp = null;
  }, []);
  useEffect(() => {
    if (slot.module || slot.failed) return;
    let live = true;
    loadChartsTab().then(
      (module) => live && setSlot({ module, failed: false }),
      (error: unknown) => live && setSlot({ module: null, failed: true, error }),
    );
    return () => {
      live = false;
    };
  }, [slot]);
  if (slot.failed) throw slot.error;
  if (!slot.module) return null;
  const Tab = slot.module.default;
  return <Tab {...props} />;
}
