import type { ModalViews } from "../layout/modalView";
import { ReleaseNotesView } from "../views/settings/ReleaseNotesView";
import { SettingsView } from "../views/settings/SettingsView";
import { lazyModalView } from "./lazyModalView";
import { MatchDetailModal, MatchTimelineModal } from "./matchModals";

// The detail views the modal host shows, by view name. A new modal view adds its entry here.
// The larger ones load with their first opening, each in its own chunk.
export const modalViews: ModalViews = {
  settings: SettingsView,
  releaseNotes: ReleaseNotesView,
  combatRating: lazyModalView(() => import("../views/performance/CombatRatingView")),
  scoringHelp: lazyModalView(() => import("../views/performance/ScoringHelpView")),
  championDetail: lazyModalView(() => import("../views/champions/detail/ChampionDetailView")),
  matchDetail: MatchDetailModal,
  matchTimeline: MatchTimelineModal,
  memeReport: lazyModalView(() => import("../views/analytics/report/MemeReportView")),
};
