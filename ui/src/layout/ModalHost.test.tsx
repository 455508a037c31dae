import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import "../i18n";
import { dialogOf, shownDialogName, uiStore } from "../stores/uiStore";
import { ModalHost } from "./ModalHost";
import type { ModalViewProps, ModalViews } from "./modalView";

const sleep = (ms: number) => act(() => new Promise<void>((resolve) => setTimeout(resolve, ms)));
// Waits for an animation's end state; the animation clock skips stalls of a busy test run, so
// a fixed wait could end too early.
const settled = (done: () => boolean) => waitFor(() => expect(done()).toBe(true));
const panel = () => document.querySelector<HTMLElement>('[data-slot="dialog-content"]');
const backdrop = () => document.querySelector<HTMLElement>('[data-slot="dialog-overlay"]');
const content = () => document.querySelector<HTMLElement>('[data-slot="modal-view"]');

// Stand-in views: each shows its name and its selection, and the match detail opens the
// timeline from inside like the real one.
function MatchDetail() {
  const match = uiStore((state) => dialogOf(state, "matchDetail")?.match) as
    { match_id?: string } | undefined;
  return (
    <div>
      <p>match detail {String(match?.match_id)}</p>
      <button
        onClick={() =>
          uiStore.getState().openDialog({ name: "matchTimeline", match, puuid: "p-1" })
        }
      >
        timeline
      </button>
    </div>
  );
}
const MatchTimeline = () => (
  <p>match timeline {String(uiStore((s) => dialogOf(s, "matchTimeline")?.puuid))}</p>
);
const ScoringHelp = ({ onClose }: ModalViewProps) => (
  <button onClick={onClose}>cerrar ayuda</button>
);
const Settings = () => <p>settings view</p>;

const testViews: ModalViews = {
  matchDetail: { view: MatchDetail, panel: "max-w-[65vw] h-[90vh] p-0" },
  matchTimeline: { view: MatchTimeline, panel: "max-w-[95vw] h-[90vh] p-0" },
  scoringHelp: { view: ScoringHelp, panel: "max-w-[min(96vw,56rem)] h-[min(92dvh,900px)] p-0" },
  settings: { view: Settings, panel: "max-w-[32rem] h-auto max-h-[85vh] p-0" },
};

afterEach(() => {
  cleanup();
  act(() => uiStore.getState().closeAllModals());
});

const open = (action: () => void) => act(action);
const stackNames = () => uiStore.getState().navigationStack.map((view) => view.name);
const match = { match_id: "LA1_42" };

describe("ModalHost", () => {
  it("renders nothing while no view is active", () => {
    render(<ModalHost views={testViews} />);
    expect(panel()).toBeNull();
  });

  it("Escape in a stack of two returns to the first view; a second Escape closes with the animation", async () => {
    render(<ModalHost views={testViews} />);
    open(() => uiStore.getState().openDialog({ name: "matchDetail", match: match }));
    fireEvent.click(screen.getByText("timeline"));
    expect(screen.getByText("match timeline p-1")).toBeTruthy();
    expect(stackNames()).toEqual(["matchDetail", "matchTimeline"]);

    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(screen.getByText("match detail LA1_42")).toBeTruthy();
    expect(stackNames()).toEqual(["matchDetail"]);

    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(shownDialogName(uiStore.getState())).toBe("none");
    expect(panel()).not.toBeNull(); // still closing
    await waitFor(() => expect(panel()).toBeNull());
  });

  it("a backdrop press goes back like Escape; a press inside the panel does nothing", () => {
    render(<ModalHost views={testViews} />);
    open(() => uiStore.getState().openDialog({ name: "matchDetail", match: match }));
    fireEvent.click(screen.getByText("timeline"));
    fireEvent.pointerDown(screen.getByText("match timeline p-1"));
    fireEvent.pointerDown(panel()!);
    expect(stackNames()).toEqual(["matchDetail", "matchTimeline"]);
    fireEvent.pointerDown(backdrop()!);
    expect(stackNames()).toEqual(["matchDetail"]);
    fireEvent.pointerDown(backdrop()!);
    expect(shownDialogName(uiStore.getState())).toBe("none");
  });

  it("opening from closed plays the dialog's opening; opening from inside only slides the content", async () => {
    render(<ModalHost views={testViews} />);
    open(() => uiStore.getState().openDialog({ name: "matchDetail", match: match }));
    await sleep(120);
    expect(Number(panel()!.style.opacity)).toBeLessThan(1);
    expect(content()!.style.opacity).toBe("");
    await settled(() => Number(panel()!.style.opacity) === 1);

    fireEvent.click(screen.getByText("timeline"));
    await sleep(80);
    expect(Number(panel()!.style.opacity)).toBe(1);
    expect(Number(content()!.style.opacity)).toBeLessThan(1);
    expect(content()!.style.transform).toMatch(/translateX\((\d|\.)+px\)/);
    await settled(() => Number(content()!.style.opacity) === 1);
  });

  it.each([
    [
      "settings",
      () => uiStore.getState().openDialog({ name: "settings" }),
      "max-w-[32rem]",
      "max-h-[85vh]",
    ],
    [
      "matchDetail",
      () => uiStore.getState().openDialog({ name: "matchDetail", match: match }),
      "max-w-[65vw]",
      "h-[90vh]",
    ],
    [
      "scoringHelp",
      () => uiStore.getState().openDialog({ name: "scoringHelp" }),
      "max-w-[min(96vw,56rem)]",
      "h-[min(92dvh,900px)]",
    ],
  ])("sizes the panel for %s from its entry", (view, opener, width, height) => {
    render(<ModalHost views={testViews} />);
    open(opener);
    expect(panel()!.dataset.view).toBe(view);
    const classes = panel()!.className.split(" ");
    expect(classes).toEqual(expect.arrayContaining([width, height, "p-0"]));
    expect(classes).not.toContain("max-w-lg");
  });

  it("gives the scoring help back-or-close as its close action", () => {
    render(<ModalHost views={testViews} />);
    open(() => uiStore.getState().openDialog({ name: "matchDetail", match: match }));
    open(() => uiStore.getState().openDialog({ name: "scoringHelp" }));
    fireEvent.click(screen.getByText("cerrar ayuda"));
    expect(shownDialogName(uiStore.getState())).toBe("matchDetail");
    expect(screen.getByText("match detail LA1_42")).toBeTruthy();
  });

  it("a view without an entry shows an empty panel of the default size", () => {
    render(<ModalHost views={testViews} />);
    open(() => uiStore.getState().openDialog({ name: "memeReport" }));
    expect(panel()!.dataset.view).toBe("memeReport");
    expect(content()!.childElementCount).toBe(0);
    expect(panel()!.className.split(" ")).toEqual(expect.arrayContaining(["max-w-[28rem]", "p-6"]));
  });
});
