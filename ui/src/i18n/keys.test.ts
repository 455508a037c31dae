import { describe, expect, it } from "vitest";
import { en, type EnglishTree } from "./en";
import { es } from "./es";
import {
  isTranslationKey,
  keysByName,
  knownKey,
  type TranslationKey,
  type Translate,
} from "./keys";

describe("keys built at run time", () => {
  it.each([
    ["common.loading", true],
    ["history.recentGameItem.win", true],
    // A plural family answers to its base name and to each form.
    ["analytics.gamesAnalyzed", true],
    ["analytics.gamesAnalyzed_one", true],
    ["analytics.gamesAnalyzed_two", false],
    // Families and inner nodes are no texts.
    ["common", false],
    ["common.roles", false],
    ["", false],
    ["common.loading.", false],
    ["constructor", false],
    ["__proto__", false],
    ["common.constructor", false],
    ["toString", false],
    ["hasOwnProperty", false],
  ])("%j is a key: %s", (text, known) => {
    expect(isTranslationKey(text)).toBe(known);
    expect(knownKey(text, "common.none")).toBe(known ? text : "common.none");
  });

  it("looks names up only among those listed", () => {
    const phases = keysByName("liveGame.selection.phases.", ["PLANNING", "BAN_PICK"]);
    expect(phases.get("PLANNING")).toBe("liveGame.selection.phases.PLANNING");
    expect([
      phases.get("FINALIZATION"),
      phases.get("constructor"),
      phases.get("__proto__"),
    ]).toEqual([undefined, undefined, undefined]);
  });
});

// Checked by the compiler (the lint command runs it over the tests too); at run time these
// only have to build.
describe("what the compiler holds", () => {
  it("accepts only the Spanish tree's keys", () => {
    const t: Translate = (key) => key;
    const known: TranslationKey[] = [
      "common.loading",
      "analytics.gamesAnalyzed",
      "history.recentGameItem.win",
    ];
    // @ts-expect-error a key no tree holds
    const unknown: TranslationKey = "common.nothing";
    // @ts-expect-error a family is no key
    t("common");
    // @ts-expect-error a text from outside is no key without a check
    t(String(unknown));
    const fromOutside: string = "common.close";
    expect(isTranslationKey(fromOutside) ? t(fromOutside) : "").toBe("common.close");
    expect(known).toHaveLength(3);
  });

  it("holds the English tree to the Spanish tree's shape", () => {
    const { loading: _, ...withoutLoading } = en.common;
    const trees = [
      // @ts-expect-error a key only English would have
      { ...en, common: { ...en.common, extra: "Extra" } } satisfies EnglishTree,
      // @ts-expect-error a key missing in English
      { ...en, common: withoutLoading } satisfies EnglishTree,
      // @ts-expect-error a text where Spanish has a family
      { ...en, common: { ...en.common, roles: "Roles" } } satisfies EnglishTree,
    ];
    expect(trees).toHaveLength(3);
    expect(Object.keys(en)).toEqual(Object.keys(es));
  });
});
