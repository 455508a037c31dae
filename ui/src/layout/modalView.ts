import type { ComponentType } from "react";
import type { DialogView } from "../stores/uiStore";

export type ModalViewName = Exclude<DialogView, "none">;

export interface ModalViewProps {
  // The host's back-or-close, for views that draw a close button of their own.
  onClose: () => void;
}

// The views the modal host can show, by view name; a name without an entry shows an empty
// panel. The application passes its registry down, so the frame never imports a view.
export type ModalViews = Partial<Record<ModalViewName, ComponentType<ModalViewProps>>>;
