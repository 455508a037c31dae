import { renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useHeldWhileHidden } from "./useHeldWhileHidden";
import { resetVisibility, setVisibility } from "../../components/motion/pageVisibility.testing";

afterEach(() => {
  resetVisibility();
});

describe("useHeldWhileHidden", () => {
  it("keeps the last shown answer while hidden and gives the newest once shown again", () => {
    const { result, rerender } = renderHook(({ value }) => useHeldWhileHidden(value), {
      initialProps: { value: "a" },
    });
    rerender({ value: "b" });
    expect(result.current).toBe("b");
    setVisibility("hidden");
    rerender({ value: "c" });
    rerender({ value: "d" });
    expect(result.current).toBe("b");
    setVisibility("visible");
    expect(result.current).toBe("d");
    rerender({ value: "e" });
    expect(result.current).toBe("e");
  });
});
