import { beforeEach, describe, expect, it } from "vitest";
import {
  clampPlace,
  defaultPlace,
  readCollapsed,
  readPlace,
  resetPanels,
  showAllPanels,
  writeCollapsed,
  writePlace,
} from "./panelStorage";

beforeEach(() => localStorage.clear());

describe("stored places", () => {
  it.each([
    ['{"x":10,"y":20}', { x: 10, y: 20 }],
    ['{"x":5000,"y":10}', { x: 5000, y: 10 }],
    ['{"x":"10","y":20}', null],
    ['{"x":10}', null],
    ["not json", null],
    ["null", null],
    ["[1,2]", null],
    ['{"x":1e400,"y":20}', null],
    ['{"x":10,"y":-1e400}', null],
  ])("%s reads as %o", (raw, place) => {
    localStorage.setItem("overlay-panel-pos:ally", raw);
    expect(readPlace("ally")).toEqual(place);
  });

  it("counts a storage that throws as no entry and ignores failed writes", () => {
    const broken = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("full");
      },
      removeItem: () => {
        throw new Error("denied");
      },
      key: () => null,
      length: 0,
    };
    expect(readPlace("ally", broken)).toBeNull();
    expect(readCollapsed("ally", broken)).toBe(false);
    expect(() => writePlace("ally", { x: 1, y: 2 }, broken)).not.toThrow();
    expect(() => writeCollapsed("ally", true, broken)).not.toThrow();
  });

  it.each([
    ["1", true],
    ["true", false],
    [null, false],
  ])("collapsed flag %s reads %s", (raw, collapsed) => {
    if (raw !== null) localStorage.setItem("overlay-panel-collapsed:enemy", raw);
    expect(readCollapsed("enemy")).toBe(collapsed);
  });

  it("stores 1 when hiding and removes the entry when showing", () => {
    writeCollapsed("enemy", true);
    expect(localStorage.getItem("overlay-panel-collapsed:enemy")).toBe("1");
    writeCollapsed("enemy", false);
    expect(localStorage.getItem("overlay-panel-collapsed:enemy")).toBeNull();
  });

  it("shows all and resets exactly the right entries", () => {
    const seed = () => {
      localStorage.setItem("overlay-panel-pos:ally", '{"x":1,"y":2}');
      localStorage.setItem("overlay-panel-collapsed:enemy", "1");
      localStorage.setItem("overlay-panel-collapsed:clock", "1");
      localStorage.setItem("quillmere-storage", "{}");
      localStorage.setItem("my-overlay-panel-pos:x", "keep");
    };
    seed();
    showAllPanels();
    expect(Object.keys(localStorage).sort()).toEqual([
      "my-overlay-panel-pos:x",
      "overlay-panel-pos:ally",
      "quillmere-storage",
    ]);
    seed();
    resetPanels();
    expect(Object.keys(localStorage).sort()).toEqual([
      "my-overlay-panel-pos:x",
      "quillmere-storage",
    ]);
  });
});

describe("default places", () => {
  it.each([
    [1920, 1080, { clock: [890, 12], ally: [12, 12], enemy: [1718, 12], events: [12, 636] }],
    [1366, 768, { clock: [613, 12], ally: [12, 12], enemy: [1164, 12], events: [12, 449] }],
    [1365, 767, { clock: [613, 12], ally: [12, 12], enemy: [1163, 12], events: [12, 448] }],
  ])("on %s × %s", (width, height, places) => {
    for (const [key, [x, y]] of Object.entries(places)) {
      expect(defaultPlace(key as "clock", width, height)).toEqual({ x, y });
    }
  });
});

describe("clampPlace", () => {
  const page = { width: 1920, height: 1080 };
  const panel = { width: 190, height: 300 };
  it.each([
    [
      { x: 5000, y: 10 },
      { x: 1730, y: 10 },
    ],
    [
      { x: -40, y: -1 },
      { x: 0, y: 0 },
    ],
    [
      { x: 100, y: 2000 },
      { x: 100, y: 780 },
    ],
  ])("%o goes to %o", (place, expected) =>
    expect(clampPlace(place, panel, page)).toEqual(expected),
  );

  it("puts a panel larger than the page at 0", () =>
    expect(clampPlace({ x: 50, y: 50 }, { width: 3000, height: 2000 }, page)).toEqual({
      x: 0,
      y: 0,
    }));
});
