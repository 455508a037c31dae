import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import "../../i18n";
import { GameClock } from "../../components/ingame/GameClock";
import { Countdown } from "./ChampSelectScreen";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const tick = (ms: number) => act(() => vi.advanceTimersByTime(ms));

describe("Countdown", () => {
  it("counts down from the answer, hides at 0 and restarts on a new time", () => {
    const { rerender } = render(<Countdown timeLeft={15500} />);
    expect(screen.getByTestId("countdown").textContent).toBe("16s");
    tick(1000);
    expect(screen.getByTestId("countdown").textContent).toBe("15s");
    // The same time in a newer answer changes nothing.
    rerender(<Countdown timeLeft={15500} />);
    expect(screen.getByTestId("countdown").textContent).toBe("15s");
    rerender(<Countdown timeLeft={2000} />);
    expect(screen.getByTestId("countdown").textContent).toBe("2s");
    tick(2000);
    expect(screen.queryByTestId("countdown")).toBeNull();
    tick(5000);
    expect(screen.queryByTestId("countdown")).toBeNull();
  });

  it.each([
    [Number.NaN, null],
    [-5, null],
    [28, "1s"],
  ])("time %s shows %s", (time, text) => {
    render(<Countdown timeLeft={time} />);
    expect(screen.queryByTestId("countdown")?.textContent ?? null).toBe(text);
  });
});

describe("GameClock", () => {
  it("runs on by itself and follows the answer only when it enters a new three-second step", () => {
    const { rerender } = render(<GameClock gameTime={1423} />);
    expect(screen.getByTestId("game-clock").textContent).toBe("23:43");
    tick(2000);
    expect(screen.getByTestId("game-clock").textContent).toBe("23:45");
    rerender(<GameClock gameTime={1424} />);
    expect(screen.getByTestId("game-clock").textContent).toBe("23:45");
    rerender(<GameClock gameTime={1430} />);
    expect(screen.getByTestId("game-clock").textContent).toBe("23:50");
    tick(1000);
    expect(screen.getByTestId("game-clock").textContent).toBe("23:51");
  });

  it("reads the phase from the ticking clock", () => {
    render(<GameClock gameTime={899} />);
    expect(screen.getByTestId("game-phase").textContent).toBe("Early Game");
    tick(1000);
    expect(screen.getByTestId("game-phase").textContent).toBe("Mid Game");
  });

  it("keeps counting while the page is hidden and reads right as soon as it is shown", () => {
    let state: DocumentVisibilityState = "visible";
    const visibility = vi.spyOn(document, "visibilityState", "get").mockImplementation(() => state);
    const show = (next: DocumentVisibilityState) =>
      act(() => {
        state = next;
        document.dispatchEvent(new Event("visibilitychange"));
      });
    try {
      render(<GameClock gameTime={1423} />);
      tick(1500);
      show("hidden");
      tick(5000);
      show("visible");
      expect(screen.getByTestId("game-clock").textContent).toBe("23:49");
      tick(500);
      expect(screen.getByTestId("game-clock").textContent).toBe("23:50");
    } finally {
      visibility.mockRestore();
    }
  });

  it("never shows NaN for a missing time", () => {
    render(<GameClock gameTime={Number.NaN} />);
    expect(screen.getByTestId("game-clock").textContent).toBe("00:00");
  });
});
