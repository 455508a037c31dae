import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useSettled } from "./useSettled";

afterEach(() => vi.useRealTimers());

describe("search term", () => {
  it("follows the typed text 200 ms after the last keystroke, not on each key", () => {
    vi.useFakeTimers();
    const { result, rerender } = renderHook(({ text }) => useSettled(text, 200), {
      initialProps: { text: "" },
    });
    for (const text of ["a", "ah", "ahr"]) {
      rerender({ text });
      act(() => vi.advanceTimersByTime(150));
      expect(result.current).toBe("");
    }
    act(() => vi.advanceTimersByTime(49));
    expect(result.current).toBe("");
    act(() => vi.advanceTimersByTime(1));
    expect(result.current).toBe("ahr");
  });
});
