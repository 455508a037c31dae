import { describe, expect, it } from "vitest";
import { readCanvasColour, withAlpha } from "./backgroundPicture";

describe("background picture colours", () => {
  it.each([
    ["#101012", [16, 16, 18, 1]],
    ["#FfA000", [255, 160, 0, 1]],
    ["rgba(16, 16, 18, 0.5)", [16, 16, 18, 0.5]],
    ["rgb(1,2,3)", [1, 2, 3, 1]],
    ["color(srgb 0.994743 0.730359 0.031212)", [254, 186, 8, 1]],
    ["color(srgb 1 0 0.5 / 0.25)", [255, 0, 128, 0.25]],
    // Out of the sRGB gamut: each channel brought inside.
    ["color(srgb 1.02 -0.01 0.5)", [255, 0, 128, 1]],
    ["lab(80.3 16.4 81.1)", null],
    ["color(display-p3 1 0 0)", null],
    ["rgba(300, 0, 0, 1)", null],
    ["rgba(1, 2, 3, 1.5)", null],
    ["#abc", null],
    ["", null],
    ["constructor", null],
  ] as const)("reads %j", (text, expected) => {
    expect(readCanvasColour(text)).toEqual(expected);
  });

  it.each([
    [[16, 16, 18, 1], 0.05, "rgba(16, 16, 18, 0.05)"],
    [[16, 16, 18, 0.5], 0.5, "rgba(16, 16, 18, 0.25)"],
    [[1, 2, 3, 1], 0, "rgba(1, 2, 3, 0)"],
    [[1, 2, 3, 1], 2, "rgba(1, 2, 3, 1)"],
    [[1, 2, 3, 1], Number.NaN, "rgba(1, 2, 3, 0)"],
  ] as const)("%j at %s", (colour, alpha, expected) => {
    expect(withAlpha(colour, alpha)).toBe(expected);
  });
});
