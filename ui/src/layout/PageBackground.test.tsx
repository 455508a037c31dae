import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PageBackground } from "./PageBackground";

// The engine's answer to the 3-D transform query: only an engine that composites says yes.
function engine(composites: boolean) {
  vi.stubGlobal("matchMedia", (query: string) => ({
    matches: composites && query === "(-webkit-transform-3d)",
    media: query,
  }));
}

// A 2-D context that counts the paints (each starts by setting its transform) and reads every
// colour back as the canvas would, in one of its forms.
function fakeCanvas() {
  const paints = { count: 0 };
  const gradient = { addColorStop: () => {} };
  const context = {
    fillStyle: "#000000" as unknown,
    globalAlpha: 1,
    globalCompositeOperation: "source-over",
    setTransform: () => void (paints.count += 1),
    fillRect: () => {},
    save: () => {},
    restore: () => {},
    translate: () => {},
    scale: () => {},
    createRadialGradient: () => gradient,
    createLinearGradient: () => gradient,
    createPattern: () => ({}),
  };
  const colours = new Proxy(context, {
    set(target, key, value) {
      if (key === "fillStyle") target.fillStyle = typeof value === "string" ? "#203040" : value;
      else Reflect.set(target, key, value);
      return true;
    },
  });
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(
    () => colours as unknown as CanvasRenderingContext2D,
  );
  return paints;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const background = (root: HTMLElement) =>
  root.querySelector<HTMLElement>('[data-testid="page-background"]')!;

describe("page background", () => {
  it("where the engine draws in software, is one picture painted once, again only when the window is resized", () => {
    engine(false);
    const paints = fakeCanvas();
    const { container } = render(<PageBackground />);
    const layer = background(container);
    expect(layer.dataset.picture).toBe("still");
    expect(layer.querySelectorAll("canvas")).toHaveLength(1);
    expect(layer.children).toHaveLength(1);
    expect(paints.count).toBe(1);

    const html = layer.innerHTML;
    act(() => vi.advanceTimersByTime(30_000));
    expect(paints.count).toBe(1);
    expect(layer.innerHTML).toBe(html);

    act(() => {
      window.dispatchEvent(new Event("resize"));
      window.dispatchEvent(new Event("resize"));
      vi.advanceTimersByTime(100);
    });
    expect(paints.count).toBe(2);
  });

  it.each([
    ["where the engine composites", true, true],
    ["where the canvas cannot be drawn", false, false],
  ])("%s, is drawn as its layers", (_, composites, canvas) => {
    engine(composites);
    if (canvas) fakeCanvas();
    else vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(() => null);
    const { container } = render(<PageBackground />);
    const layer = background(container);
    expect(layer.dataset.picture).toBeUndefined();
    expect(layer.querySelector("canvas")).toBeNull();
    expect(layer.children.length).toBeGreaterThan(4);
  });
});
