import { describe, expect, it } from "vitest";
import {
  RANKED_TIERS,
  TIER_STYLES,
  normalizeTier,
  tierBorderClass,
  tierEmblemGlow,
  tierKey,
  tierSurface,
} from "./tierStyles";

describe("normalizeTier and tierKey", () => {
  it.each([
    ["GOLD", "gold"],
    ["gold", "gold"],
    ["Platinum IV", "platinum"],
    ["GRANDMASTER I", "grandmaster"],
    ["MASTER I", "master"],
    ["CHALLENGER", "challenger"],
    ["  emerald ii  ", "emerald"],
    ["Rank_Diamond", "diamond"],
    ["", null],
    ["   ", null],
    ["UNRANKED", null],
    ["NONE", null],
    ["constructor", null],
    ["__proto__", null],
    ["toString", null],
    ["hasOwnProperty", null],
  ])("%j normalises to %j", (text, tier) => {
    expect(normalizeTier(text)).toBe(tier);
    expect(tierKey(text)).toBe(tier ?? "unranked");
  });

  it.each([[null], [undefined], [42], [{ tier: "GOLD" }], [["GOLD"]]])(
    "a value that is no text (%j) has no tier",
    (value) => {
      expect(normalizeTier(value)).toBeNull();
      expect(tierKey(value)).toBe("unranked");
    },
  );
});

describe("tierBorderClass", () => {
  it.each([
    ["GOLD", "tier-border-gold"],
    ["GRANDMASTER I", "tier-border-grandmaster"],
    ["UNRANKED", ""],
    ["", ""],
    ["constructor", ""],
    [null, ""],
  ])("%j gives %j", (text, expected) => {
    expect(tierBorderClass(text)).toBe(expected);
  });
});

describe("tier style tables", () => {
  it("hold every tier and unranked, each with an emblem glow on a dark drop shadow", () => {
    expect(Object.keys(TIER_STYLES).sort()).toEqual([...RANKED_TIERS, "unranked"].sort());
    for (const style of Object.values(TIER_STYLES)) {
      expect(style.emblemGlow).toMatch(
        /^\[filter:drop-shadow\(0_2px_6px_rgb\(0_0_0\/0\.(2|3)\d?\)\)_drop-shadow\(/,
      );
    }
  });

  it("unranked has neither background nor outer glow", () => {
    expect(TIER_STYLES.unranked.background).toBe("");
    expect(TIER_STYLES.unranked.glow).toBe("");
  });

  it.each([
    [
      "default: border, background and glow, no ring",
      "GOLD",
      {},
      ["border", "border-gold-500/40", "bg-gold-500/8", "shadow-[0_0_16px_rgb(234_179_8/0.14)]"],
      ["ring-1"],
    ],
    [
      "ring on, glow off",
      "gold",
      { ring: true, glow: false },
      ["ring-1", "ring-gold-500/35"],
      ["shadow-["],
    ],
    ["background off", "Diamond II", { background: false }, ["border-frost-400/45"], ["bg-"]],
    [
      "unknown tier is unranked",
      "constructor",
      {},
      ["border", "border-ash-600/35"],
      ["bg-", "shadow-"],
    ],
  ])("tierSurface %s", (_name, tier, options, present, absent) => {
    const classes = tierSurface(tier, options).split(" ");
    for (const name of present) expect(classes).toContain(name);
    for (const prefix of absent)
      expect(classes.some((name) => name.startsWith(prefix))).toBe(false);
  });

  it("tierEmblemGlow of a prototype name is the unranked glow", () => {
    expect(tierEmblemGlow("constructor")).toBe(TIER_STYLES.unranked.emblemGlow);
    expect(tierEmblemGlow("MASTER I")).toBe(TIER_STYLES.master.emblemGlow);
  });
});
