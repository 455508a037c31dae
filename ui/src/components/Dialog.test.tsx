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
    await settled(() => Number(panel()!.style.opacity) === 1 && Number(backdrop()!.style.opacity) === 1);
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
    await settled(() => Number(panel()?.style.opacity) === 1 && Number(backdrop()?.style.opacity) === 1);
    await sleep(300);
    expect(panel()).not.toBeNull();
  });
});
