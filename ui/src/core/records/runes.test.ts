import { describe, expect, it } from "vitest";
import { filterClientPages, importTarget, runePageName } from "./runes";

describe("filterClientPages", () => {
  const perks = [8010, 9111, 9104, 8014, 8304, 8347, 5008, 5002, 5001];
  const page = (over: Record<string, unknown> = {}) => ({
    primaryStyleId: 8000,
    subStyleId: 8300,
    selectedPerkIds: perks,
    isEditable: true,
    ...over,
  });

  it("keeps at most five pages in the client's order", () => {
    const pages = Array.from({ length: 7 }, (_, i) => page({ primaryStyleId: 8000 + i * 100 }));
    expect(filterClientPages(pages).map((p) => p.primaryStyleId)).toEqual([
      8000, 8100, 8200, 8300, 8400,
    ]);
  });

  it.each([
    ["eight perks", page({ selectedPerkIds: perks.slice(0, 8) })],
    ["not editable", page({ isEditable: false })],
    ["primary style 0", page({ primaryStyleId: 0 })],
    ["secondary style as text", page({ subStyleId: "8300" })],
    ["a perk that is no number", page({ selectedPerkIds: ["abc", ...perks.slice(1)] })],
    ["a fractional perk", page({ selectedPerkIds: [8010.5, ...perks.slice(1)] })],
    ["not an object", "page"],
    ["no perks at all", { primaryStyleId: 8000, subStyleId: 8300 }],
  ])("skips a page with %s", (_, value) => expect(filterClientPages([value])).toEqual([]));

  it("accepts the alternative keys, a missing editable flag, and cuts to nine perks", () => {
    const [result] = filterClientPages([
      { perks: [...perks, 1, 2], primaryPerkStyleId: 8100, secondaryPerkStyleId: 8200 },
    ]);
    expect(result).toEqual({
      primaryStyleId: 8100,
      subStyleId: 8200,
      selectedPerkIds: perks,
      games: 0,
      winRate: 0,
    });
  });

  it("gives nothing for an answer that is not a list, and says so", () => {
    const lines: unknown[][] = [];
    expect(filterClientPages({ pages: [] }, (...parts) => lines.push(parts))).toEqual([]);
    expect(lines[0][0]).toBe("[useChampionRunes] respuesta no es array:");
  });
});

describe("importTarget", () => {
  it.each([
    [
      "a page written before wins",
      [
        { id: 1, name: "Mine", isEditable: true },
        { id: 2, name: "Quillmere — Ahri", isEditable: true },
      ],
      { id: 2, name: "Quillmere — Ahri" },
    ],
    [
      "else the first editable page",
      [
        { id: 1, name: "Fixed", isEditable: false },
        { id: 3, name: "Mine", isEditable: true },
      ],
      { id: 3, name: "Mine" },
    ],
    [
      "a page of ours that is not editable does not count",
      [
        { id: 1, name: "Quillmere — Zed", isEditable: false },
        { id: 4, name: "Mine", isEditable: true },
      ],
      { id: 4, name: "Mine" },
    ],
    ["a missing flag is not editable for the backend", [{ id: 1, name: "A" }], null],
    ["an id that is no whole number", [{ id: "7", name: "A", isEditable: true }], null],
    ["not a list", { id: 1 }, null],
  ])("%s", (_, answer, target) => expect(importTarget(answer)).toEqual(target));

  it("names the page with an em dash and keeps the champion's blanks", () =>
    expect(runePageName("Lee Sin")).toBe("Quillmere — Lee Sin"));
});
