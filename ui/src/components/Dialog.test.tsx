import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { StrictMode, useState } from "react";
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from "./Dialog";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "./Select";

afterEach(cleanup);

const panel = () => document.querySelector<HTMLElement>('[data-slot="dialog-content"]');
const backdrop = () => document.querySelector<HTMLElement>('[data-slot="dialog-overlay"]');
const sleep = (ms: number) => act(() => new Promise<void>((resolve) => setTimeout(resolve, ms)));
// Waits for an animation's end state; the animation clock skips stalls of a busy test run, so
// a fixed wait could end too early.
const settled = (done: () => boolean) => waitFor(() => expect(done()).toBe(true));

// An owner like the real ones: the dialog never closes itself, Escape and the backdrop clear
// `open` through the owner.
function Owner({ initiallyOpen = false, onEscape = vi.fn(), onOutside = vi.fn() }) {
  const [open, setOpen] = useState(initiallyOpen);
  return (
    <>
      <button onClick={() => setOpen((value) => !value)}>toggle</button>
      <Dialog open={open}>
        <DialogContent
          className="max-w-4xl"
          onEscapeKeyDown={(event) => {
            onEscape(event);
            setOpen(false);
          }}
          onPointerDownOutside={(event) => {
            onOutside(event);
            setOpen(false);
          }}
        >
          <DialogHeader>
            <DialogTitle>Título</DialogTitle>
            <DialogDescription>Descripción</DialogDescription>
          </DialogHeader>
          <button>inside</button>
        </DialogContent>
      </Dialog>
    </>
  );
}

describe("Dialog", () => {
  it("renders nothing while closed and the panel as soon as it opens", () => {
    render(<Owner />);
    expect(panel()).toBeNull();
    fireEvent.click(screen.getByText("toggle"));
    expect(panel()).not.toBeNull();
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("Título");
  });

  it("lets the caller's classes replace conflicting defaults", () => {
    render(<Owner initiallyOpen />);
    expect(panel()!.className).toContain("max-w-4xl");
    expect(panel()!.className).not.toContain("max-w-lg");
  });

  it("passes Escape anywhere in the window to the escape action with the key event", async () => {
    const onEscape = vi.fn();
    render(<Owner initiallyOpen onEscape={onEscape} />);
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(onEscape).toHaveBeenCalledTimes(1);
    expect(onEscape.mock.calls[0][0]).toBeInstanceOf(KeyboardEvent);
  });

  it("leaves Escape to an open select list inside the panel first", async () => {
    Element.prototype.hasPointerCapture ??= () => false;
    Element.prototype.scrollIntoView ??= () => undefined;
    const onEscape = vi.fn();
    render(
      <Dialog open>
        <DialogContent onEscapeKeyDown={onEscape}>
          <Select defaultValue="es">
            <SelectTrigger aria-label="idioma">
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              <SelectItem value="es">Español</SelectItem>
              <SelectItem value="en">English</SelectItem>
            </SelectContent>
          </Select>
        </DialogContent>
      </Dialog>,
    );
    fireEvent.keyDown(screen.getByRole("combobox"), { key: "Enter" });
    await sleep(20);
    expect(screen.getByRole("listbox")).toBeTruthy();
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    await sleep(20);
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(onEscape).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(onEscape).toHaveBeenCalledTimes(1);
  });

  it("calls the outside action for the backdrop only, not for the panel", () => {
    const onOutside = vi.fn();
    render(<Owner initiallyOpen onOutside={onOutside} />);
    fireEvent.pointerDown(screen.getByText("inside"));
    fireEvent.pointerDown(panel()!);
    expect(onOutside).not.toHaveBeenCalled();
    fireEvent.pointerDown(backdrop()!);
    expect(onOutside).toHaveBeenCalledTimes(1);
    expect(onOutside.mock.calls[0][0].type).toBe("pointerdown");
  });

  it("stays in the page until the closing animation ends", async () => {
    render(<Owner initiallyOpen />);
    await settled(() => Number(panel()!.style.opacity) === 1);
    fireEvent.click(screen.getByText("toggle"));
    await sleep(100);
    expect(panel()).not.toBeNull();
    await waitFor(() => expect(panel()).toBeNull());
  });

  it("opens fully when mounted open under StrictMode (effects run twice)", async () => {
    render(
      <StrictMode>
        <Owner initiallyOpen />
      </StrictMode>,
    );
    await settled(
      () => Number(panel()!.style.opacity) === 1 && Number(backdrop()!.style.opacity) === 1,
    );
  });

  it("Escape during the opening stops it and closes; reopening during the closing opens", async () => {
    render(<Owner />);
    fireEvent.click(screen.getByText("toggle"));
    await sleep(150);
    const midOpening = Number(panel()!.style.opacity);
    expect(midOpening).toBeLessThan(1);

    fireEvent.keyDown(document.body, { key: "Escape" });
    await sleep(120);
    expect(panel()).not.toBeNull();
    expect(Number(panel()!.style.opacity)).toBeLessThanOrEqual(midOpening);

    fireEvent.click(screen.getByText("toggle"));
    await settled(
      () => Number(panel()?.style.opacity) === 1 && Number(backdrop()?.style.opacity) === 1,
    );
    await sleep(300);
    expect(panel()).not.toBeNull();
  });

  it("once opened, draws the blur in bands round the panel that follow its box, and joins them to close", async () => {
    // jsdom lays nothing out: the panel's box and the window are given, and the resize
    // observer is one the test can fire.
    let box = { top: 50.4, bottom: 949.6, left: 40, right: 1560 };
    const observed = new Set<() => void>();
    vi.stubGlobal(
      "ResizeObserver",
      class {
        callback: () => void;
        constructor(callback: () => void) {
          this.callback = callback;
        }
        observe() {
          observed.add(this.callback);
        }
        disconnect() {
          observed.delete(this.callback);
        }
      },
    );
    const rect = (r: typeof box) => ({
      ...r,
      x: r.left,
      y: r.top,
      width: r.right - r.left,
      height: r.bottom - r.top,
      toJSON: () => r,
    });
    const spy = vi
      .spyOn(HTMLElement.prototype, "getBoundingClientRect")
      .mockImplementation(function (this: HTMLElement) {
        return this.dataset.slot === "dialog-content"
          ? rect(box)
          : rect({ top: 0, bottom: 1000, left: 0, right: 1600 });
      });
    try {
      const onOutside = vi.fn();
      render(<Owner initiallyOpen onOutside={onOutside} />);
      const layer = () => document.querySelector<HTMLElement>('[data-slot="dialog-layer"]')!;
      const band = (name: string) =>
        document.querySelector<HTMLElement>(
          `[data-slot="dialog-overlay-band"][data-band="${name}"]`,
        )!.style;
      await settled(() => layer().hasAttribute("data-split"));
      // Each band shows up to the panel's box (whole pixels) and reads 32 px past it.
      expect([band("top").top, band("top").height, band("top").clipPath]).toEqual([
        "0px",
        "82px",
        "inset(0 0 32px 0)",
      ]);
      expect([band("bottom").top, band("bottom").bottom, band("bottom").clipPath]).toEqual([
        "918px",
        "0px",
        "inset(32px 0 0 0)",
      ]);
      expect([
        band("left").left,
        band("left").width,
        band("left").top,
        band("left").height,
      ]).toEqual(["0px", "72px", "18px", "964px"]);
      expect([band("right").left, band("right").right, band("right").clipPath]).toEqual([
        "1528px",
        "0px",
        "inset(32px 0 32px 32px)",
      ]);
      box = { top: 100, bottom: 900, left: 300, right: 1300 };
      act(() => observed.forEach((callback) => callback()));
      expect([band("left").width, band("right").left, band("top").height]).toEqual([
        "332px",
        "1268px",
        "132px",
      ]);

      // The full backdrop still takes the pointer everywhere outside the panel, and closing
      // draws the whole backdrop again before the panel starts to fade.
      fireEvent.pointerDown(backdrop()!);
      expect(onOutside).toHaveBeenCalledTimes(1);
      expect(layer().hasAttribute("data-split")).toBe(false);
      expect(observed.size).toBe(0);
    } finally {
      spy.mockRestore();
      vi.unstubAllGlobals();
    }
  });
});
