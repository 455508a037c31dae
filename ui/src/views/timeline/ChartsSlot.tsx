import { lazy, Suspense, useState } from "react";
import type { ChartsTabProps } from "./tabProps";

// The chart library is the biggest part of the timeline view, so the charts tab is a chunk of
// its own. The view fetches it when the page is idle after the timeline has arrived; a tab shown
// before the chunk is there waits for it.
type ChartsModule = typeof import("./ChartsTab");

let loading: Promise<ChartsModule> | null = null;
let loaded: ChartsModule | null = null;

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

const LazyChartsTab = lazy(loadChartsTab);

/** Fetches the charts chunk the next time the page is idle; returns the cancel. */
export function preloadChartsTabWhenIdle(): () => void {
  if (loaded || typeof requestIdleCallback !== "function") return () => undefined;
  const id = requestIdleCallback(() => {
    // A failed fetch is the tab's to report, when it is shown.
    loadChartsTab().catch(() => undefined);
  });
  return () => cancelIdleCallback(id);
}

export function ChartsSlot(props: ChartsTabProps) {
  // Chosen once per showing: with the chunk there the tab draws in the same pass as the click,
  // without a suspended pass first; a chunk that arrives while the tab waits never swaps the
  // component under it (which would draw the tab twice).
  const [Tab] = useState(() => loaded?.default ?? LazyChartsTab);
  return (
    <Suspense fallback={null}>
      <Tab {...props} />
    </Suspense>
  );
}
