import type { ComponentType } from "react";
import type { DialogName } from "../stores/uiStore";

export interface ModalViewProps {
  // The host's back-or-close, for views that draw a close button of their own.
  onClose: () => void;
}

export interface ModalViewEntry {
  view: ComponentType<ModalViewProps>;
  /** The panel's size classes while the view is shown. */
  panel: string;
}

// The views the modal host can show, by view name; a name without an entry shows an empty
// panel. The application passes its registry down, so the frame never imports a view.
export type ModalViews = Partial<Record<DialogName, ModalViewEntry>>;
