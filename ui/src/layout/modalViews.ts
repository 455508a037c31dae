import type { ComponentType } from "react";
import type { DialogView } from "../stores/uiStore";
import { ReleaseNotesView } from "../views/settings/ReleaseNotesView";
import { SettingsView } from "../views/settings/SettingsView";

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
};
