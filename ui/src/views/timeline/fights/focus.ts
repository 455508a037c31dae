// The tab's focus: which fight, trade or key moment the map replays and the right panel
// explains. It is held by id, so a new analysis of the same answer (or of a refetched one)
// finds the same entry again instead of dropping or keeping a stale object.
import type { TimelineAnalysis } from "./analysis";
import type { Focus } from "./replay";

export type FocusKind = Focus["kind"];

export interface FocusRef {
  kind: FocusKind;
  id: string;
}

// Choosing the focus fight again releases it; choosing the focus trade or moment again keeps it.
export function chooseFocus(
  current: FocusRef | null,
  kind: FocusKind,
  id: string,
): FocusRef | null {
  if (current && current.kind === kind && current.id === id) {
    return kind === "fight" ? null : current;
  }
  return { kind, id };
}

export function resolveFocus(ref: FocusRef | null, analysis: TimelineAnalysis): Focus | null {
  if (!ref) return null;
  if (ref.kind === "fight") {
    const fight = analysis.teamFights.find((entry) => entry.id === ref.id);
    return fight ? { kind: "fight", fight } : null;
  }
  if (ref.kind === "trade") {
    const trade = analysis.trades.find((entry) => entry.id === ref.id);
    return trade ? { kind: "trade", trade } : null;
  }
  const moment = analysis.keyMoments.find((entry) => entry.id === ref.id);
  return moment ? { kind: "moment", moment } : null;
}
