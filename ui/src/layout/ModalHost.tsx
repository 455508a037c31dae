import { useLayoutEffect, useRef } from "react";
import { animate } from "animejs";
import { Dialog, DialogContent } from "../components/Dialog";
import { mergeClasses } from "../components/mergeClasses";
import { shownDialogName, uiStore, type DialogName } from "../stores/uiStore";
import type { ModalViews } from "./modalView";
import { KeyedViewErrorBoundary } from "./ViewErrorBoundary";

// The panel's size while the dialog closes, or for a view without an entry.
const DEFAULT_PANEL = "max-w-[28rem] h-auto p-6";

// The host's single dismissal: one view back, or close everything from the first view.
export function backOrClose() {
  const { navigationStack, goBack, closeAllModals } = uiStore.getState();
  if (navigationStack.length > 1) goBack();
  else closeAllModals();
}

const entryFor = (views: ModalViews, name: DialogName | "none") =>
  name !== "none" && Object.hasOwn(views, name) ? views[name] : undefined;

// The main page's one dialog layer: shows the active view of uiStore's navigation stack.
export function ModalHost({ views }: { views: ModalViews }) {
  const activeView = uiStore(shownDialogName);
  const content = useRef<HTMLDivElement | null>(null);
  const shownView = useRef<DialogName | "none">("none");
  const entry = entryFor(views, activeView);
  const View = entry?.view;

  // Switching views inside an open panel slides the new content in; opening the dialog does
  // not (the dialog's own opening animation plays instead).
  useLayoutEffect(() => {
    const previous = shownView.current;
    shownView.current = activeView;
    if (previous === "none" || activeView === "none" || previous === activeView) return;
    if (!content.current) return;
    const slide = animate(content.current, {
      opacity: [0, 1],
      translateX: [20, 0],
      duration: 400,
      ease: "outQuart",
    });
    return () => void slide.pause();
  }, [activeView]);

  return (
    <Dialog open={activeView !== "none"}>
      <DialogContent
        data-view={activeView}
        className={mergeClasses(
          "flex flex-col overflow-hidden border-border bg-background shadow-[0_0_50px_rgb(0_0_0/0.8)]",
          "transition-[max-width,height,max-height,padding] duration-500",
          entry?.panel ?? DEFAULT_PANEL,
        )}
        onEscapeKeyDown={backOrClose}
        onPointerDownOutside={backOrClose}
      >
        <div
          ref={content}
          key={activeView}
          data-slot="modal-view"
          className="flex min-h-0 flex-1 flex-col"
        >
          {View && (
            <KeyedViewErrorBoundary view={activeView} resetKey={activeView}>
              <View onClose={backOrClose} />
            </KeyedViewErrorBoundary>
          )}
        </div>
      </DialogContent>
    </Dialog>
  );
}
