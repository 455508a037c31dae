import { useLayoutEffect, useRef } from "react";
import { animate } from "animejs";
import { Dialog, DialogContent } from "../components/Dialog";
import { mergeClasses } from "../components/mergeClasses";
import { uiStore, type DialogView } from "../stores/uiStore";
import type { ModalViews } from "./modalView";

// Panel size per view; while the dialog closes ("none") it takes the small default.
const PANEL_SIZES: Readonly<Record<DialogView, string>> = {
  championDetail: "max-w-[64rem] h-[85vh] p-0",
  matchDetail: "max-w-[65vw] h-[90vh] p-0",
  matchTimeline: "max-w-[95vw] h-[90vh] p-0",
  combatRating: "max-w-[42rem] h-[90vh] p-0",
  memeReport: "max-w-[56rem] h-[90vh] p-0",
  scoringHelp: "max-w-[min(96vw,56rem)] h-[min(92dvh,900px)] p-0",
  settings: "max-w-[32rem] h-auto max-h-[85vh] p-0",
  releaseNotes: "max-w-[36rem] h-auto max-h-[85vh] p-0",
  none: "max-w-[28rem] h-auto p-6",
};

// The host's single dismissal: one view back, or close everything from the first view.
export function backOrClose() {
  const { navigationStack, goBack, closeAllModals } = uiStore.getState();
  if (navigationStack.length > 1) goBack();
  else closeAllModals();
}

const viewFor = (views: ModalViews, name: DialogView) =>
  name !== "none" && Object.hasOwn(views, name) ? views[name] : undefined;

// The main page's one dialog layer: shows the active view of uiStore's navigation stack.
export function ModalHost({ views }: { views: ModalViews }) {
  const activeView = uiStore((state) => state.activeView);
  const content = useRef<HTMLDivElement | null>(null);
  const shownView = useRef<DialogView>("none");
  const View = viewFor(views, activeView);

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
          PANEL_SIZES[activeView],
        )}
        onEscapeKeyDown={backOrClose}
        onPointerDownOutside={backOrClose}
      >
        <div ref={content} key={activeView} data-slot="modal-view" className="flex min-h-0 flex-1 flex-col">
          {View && <View onClose={backOrClose} />}
        </div>
      </DialogContent>
    </Dialog>
  );
}
