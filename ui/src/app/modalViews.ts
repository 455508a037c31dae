import type { ModalViewEntry } from "../layout/modalView";
import type { DialogName } from "../stores/uiStore";
import { ReleaseNotesView } from "../views/settings/ReleaseNotesView";
import { SettingsView } from "../views/settings/SettingsView";
import { lazyModalView } from "./lazyModalView";

// The dialog views the modal host shows, by view name, with their panel sizes. A new dialog
// view adds its name and payload to `DialogView` and its entry here. The larger views load with
// their first opening, each in its own chunk.
export const modalViews: Readonly<Record<DialogName, ModalViewEntry>> = {
  settings: { view: SettingsView, panel: "max-w-[32rem] h-auto max-h-[85vh] p-0" },
  releaseNotes: { view: ReleaseNotesView, panel: "max-w-[36rem] h-auto max-h-[85vh] p-0" },
  combatRating: {
    view: lazyModalView(() => import("../views/performance/CombatRatingView")),
    panel: "max-w-[42rem] h-[90vh] p-0",
  },
  scoringHelp: {
    view: lazyModalView(() => import("../views/performance/ScoringHelpView")),
    panel: "max-w-[min(96vw,56rem)] h-[min(92dvh,900px)] p-0",
  },
  championDetail: {
    view: lazyModalView(() => import("../views/champions/detail/ChampionDetailView")),
    panel: "max-w-[64rem] h-[85vh] p-0",
  },
  matchDetail: {
    view: lazyModalView(() => import("../views/match/MatchDetailView"), "match-detail"),
    panel: "max-w-[65vw] h-[90vh] p-0",
  },
  matchTimeline: {
    view: lazyModalView(() => import("../views/timeline/MatchTimelineView"), "match-timeline"),
    panel: "max-w-[95vw] h-[90vh] p-0",
  },
  memeReport: {
    view: lazyModalView(() => import("../views/analytics/report/MemeReportView")),
    panel: "max-w-[56rem] h-[90vh] p-0",
  },
};
