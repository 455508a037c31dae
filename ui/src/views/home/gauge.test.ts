import { describe, expect, it } from "vitest";
import { gaugeValue, spinNumber } from "./gauge";

describe("promotion gauge count", () => {
  it.each([
    [null, null],
    [undefined, null],
    [55.5, 55.5],
    [140, 100],
    [-3, 0],
    [Number.NaN, 0],
  ])("value %s shows %s", (value, shown) => {
    expect(gaugeValue(value)).toBe(shown);
  });

  it("random digits before 78 %, converging after, the target at the end", () => {
    expect(spinNumber(100, 0, 68, () => 0.999)).toBe(99);
    expect(spinNumber(700, 0, 68, () => 0.5)).toBe(50);
    // p = 0.89: s = 0.5, halfway from 20 to 68.
    expect(spinNumber(801, 20, 68, () => 0)).toBe(44);
    expect(spinNumber(900, 3, 68, () => 0)).toBe(68);
    expect(spinNumber(5000, 3, 68, () => 0)).toBe(68);
  });
});
