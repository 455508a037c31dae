import { lazy, Suspense } from "react";

// The match dialog views load on first use; the modal host shows these stand-ins meanwhile.
const MatchDetailView = lazy(() => import("../views/match/MatchDetailView"));
const MatchTimelineView = lazy(() => import("../views/timeline/MatchTimelineView"));

export function MatchDetailModal() {
  return (
    <Suspense fallback={<div data-view="match-detail" data-state="loading" />}>
      <MatchDetailView />
    </Suspense>
  );
}

export function MatchTimelineModal() {
  return (
    <Suspense fallback={<div data-view="match-timeline" data-state="loading" />}>
      <MatchTimelineView />
    </Suspense>
  );
}
