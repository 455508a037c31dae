import type { ComponentType } from "react";
import { LazyCombatRatingView, LazyScoringHelpView } from "../components/performance/lazyView";
import type { DialogView } from "../stores/uiStore";
import { LazyChampionDetailView } from "../views/champions/detail";
import { ReleaseNotesView } from "../views/settings/ReleaseNotesView";
import { SettingsView } from "../views/settings/SettingsView";
import { MatchDetailModal, MatchTimelineModal } from "../views/match/modalEntries";
import { LazyMemeReportView } from "../views/report";

export type ModalViewName = Exclude<DialogView, "none">;

export interface ModalViewProps {
  // The host's back-or-close, for views that draw a close button of their own.
  onClose: () => void;
}

// The detail views the modal host shows, by view name. Each view module adds its entry here;
// a name without an entry shows an empty panel.
export const modalViews: Partial<Record<ModalViewName, ComponentType<ModalViewProps>>> = {
  settings: SettingsView,
  releaseNotes: ReleaseNotesView,
  combatRating: LazyCombatRatingView,
  scoringHelp: LazyScoringHelpView,
  championDetail: LazyChampionDetailView,
  matchDetail: MatchDetailModal,
  matchTimeline: MatchTimelineModal,
  memeReport: LazyMemeReportView,
};
