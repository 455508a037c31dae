import { describe, expect, it } from "vitest";
import { fixedOrDash, groupedOrDash, plainOrDash, roundedOrDash } from "./figures";

const HUGE = Number.MAX_VALUE;

describe("figures from outside answers", () => {
  it.each<[string, () => string, string]>([
    ["fixed", () => fixedOrDash(12.345, 1), "12.3"],
    ["fixed with a unit", () => fixedOrDash(49.95, 1, "%"), "50.0%"],
    ["fixed, no decimals", () => fixedOrDash(0.4, 0), "0"],
    ["fixed, negative", () => fixedOrDash(-3.25, 2), "-3.25"],
    ["fixed, Infinity", () => fixedOrDash(Infinity, 1, "%"), "—"],
    ["fixed, -Infinity", () => fixedOrDash(-Infinity, 2), "—"],
    ["fixed, NaN", () => fixedOrDash(Number.NaN, 1, "k"), "—"],
    ["fixed, null", () => fixedOrDash(null, 1), "—"],
    ["fixed, a text", () => fixedOrDash("12", 1), "—"],
    // Huge but finite reads as the number method writes it; only past the range is it a dash.
    ["fixed, 1e21", () => fixedOrDash(1e21, 1), "1e+21"],
    ["fixed, a huge rate as a percentage", () => fixedOrDash(HUGE * 100, 1, "%"), "—"],
    ["fixed, a huge sum", () => fixedOrDash(HUGE + HUGE, 2), "—"],
    ["rounded", () => roundedOrDash(49.6, "%"), "50%"],
    ["rounded, a half below zero", () => roundedOrDash(-2.5), "-2"],
    ["rounded, Infinity", () => roundedOrDash(Infinity, "%"), "—"],
    ["rounded, -Infinity", () => roundedOrDash(-Infinity), "—"],
    ["rounded, NaN", () => roundedOrDash(Number.NaN), "—"],
    ["plain", () => plainOrDash(0.5), "0.5"],
    ["plain, NaN", () => plainOrDash(Number.NaN), "—"],
    ["plain, Infinity", () => plainOrDash(Infinity), "—"],
    ["grouped", () => groupedOrDash(1234567, "en-US"), "1,234,567"],
    ["grouped, huge", () => groupedOrDash(1e21, "en-US"), "1,000,000,000,000,000,000,000"],
    ["grouped, Infinity", () => groupedOrDash(Infinity, "en-US"), "—"],
    ["grouped, -Infinity", () => groupedOrDash(-Infinity), "—"],
    ["grouped, NaN", () => groupedOrDash(Number.NaN), "—"],
  ])("%s", (_, format, text) => expect(format()).toBe(text));
});
