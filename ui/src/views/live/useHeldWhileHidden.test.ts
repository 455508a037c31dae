import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useHeldWhileHidden } from "./useHeldWhileHidden";

let visibility: DocumentVisibilityState = "visible";
Object.defineProperty(document, "visibilityState", { configurable: true, get: () => visibility });
const setVisibility = (next: DocumentVisibilityState) =>
  act(() => {
    visibility = next;
    document.dispatchEvent(new Event("visibilitychange"));
  });
afterEach(() => {
  visibility = "visible";
});

describe("useHeldWhileHidden", () => {
  it("keeps the last shown answer while hidden and gives the newest once shown again", () => {
    const { result, rerender } = renderHook(({ value }) => useHeldWhileHidden(value), { initialProps: { value: "a" } });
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
