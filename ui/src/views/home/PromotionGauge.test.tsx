import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { es } from "../../i18n/es";
import { PromotionGauge } from "./PromotionGauge";

beforeAll(async () => {
  await i18next
    .use(initReactI18next)
    .init({ lng: "es", fallbackLng: "es", resources: { es: { translation: es } } });
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const reducedMotion = (reduce: boolean) =>
  vi.stubGlobal("matchMedia", (query: string) => ({
    matches: reduce && query.includes("reduce"),
    media: query,
    addEventListener() {},
    removeEventListener() {},
  }));

describe("promotion gauge", () => {
  it("is idle with a dash and its no-data label without a value", () => {
    reducedMotion(false);
    render(<PromotionGauge value={null} />);
    expect(screen.getByTestId("gauge-number").textContent).toBe("—");
    expect(screen.getByRole("img").getAttribute("aria-label")).toBe(
      "Probabilidad de ascenso, sin datos",
    );
  });

  it("with reduced motion shows the final number at once, without random digits", () => {
    reducedMotion(true);
    const random = vi.fn(() => 0.5);
    render(<PromotionGauge value={67.5} random={random} />);
    expect(screen.getByTestId("promotion-gauge").getAttribute("data-phase")).toBe("filling");
    expect(screen.getByTestId("gauge-number").textContent).toBe("68%");
    expect(screen.getByRole("img").getAttribute("aria-label")).toBe(
      "Probabilidad de ascenso 68 por ciento",
    );
    expect(random).not.toHaveBeenCalled();
  });

  it("spins on animation frames, settles on the target and cancels its frame when removed", () => {
    reducedMotion(false);
    let now = 0;
    const frames = new Map<number, FrameRequestCallback>();
    let next = 1;
    vi.stubGlobal(
      "requestAnimationFrame",
      (callback: FrameRequestCallback) => (frames.set(next, callback), next++),
    );
    const cancel = vi.fn((id: number) => frames.delete(id));
    vi.stubGlobal("cancelAnimationFrame", cancel);
    vi.spyOn(performance, "now").mockImplementation(() => now);
    const step = (to: number) =>
      act(() => {
        now = to;
        const pending = [...frames.entries()];
        frames.clear();
        for (const [, callback] of pending) callback(now);
      });
    const view = render(<PromotionGauge value={42} random={() => 0.99} />);
    step(100);
    expect(screen.getByTestId("gauge-number").textContent).toBe("99%");
    expect(screen.getByTestId("promotion-gauge").getAttribute("data-phase")).toBe("spinning");
    step(950);
    expect(screen.getByTestId("gauge-number").textContent).toBe("42%");
    expect(screen.getByTestId("promotion-gauge").getAttribute("data-phase")).toBe("filling");
    view.rerender(<PromotionGauge value={10} random={() => 0.5} />);
    view.unmount();
    expect(cancel).toHaveBeenCalled();
  });
});
