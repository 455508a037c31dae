import { describe, expect, it } from "vitest";
import { mergeClasses } from "./mergeClasses";

describe("mergeClasses", () => {
  it.each([
    ["skips empty and false entries", ["a", "", false, null, undefined, 0, "b"], "a b"],
    ["expands lists and name-to-flag records", [["a", ["b"]], { c: true, d: false }], "a b c"],
    ["later padding wins", ["p-6", "p-0"], "p-0"],
    [
      "later background wins over a transparent one",
      ["bg-transparent hover:bg-accent/55", "bg-error-500"],
      "hover:bg-accent/55 bg-error-500",
    ],
    [
      "theme colours conflict like palette colours",
      ["text-brand-accent", "text-fg-muted"],
      "text-fg-muted",
    ],
    [
      "size and colour of text are different groups",
      ["text-sm text-primary", "text-2xs"],
      "text-primary text-2xs",
    ],
    ["later maximum width wins", ["max-w-lg", "max-w-[64rem]"], "max-w-[64rem]"],
    [
      "border colour and width are different groups",
      ["border-line", "border-2"],
      "border-line border-2",
    ],
    ["variants keep their own groups", ["hover:bg-accent", "bg-card"], "hover:bg-accent bg-card"],
    ["our font families conflict with the framework's", ["font-display", "font-mono"], "font-mono"],
    ["a font weight keeps the family", ["font-heading", "font-black"], "font-heading font-black"],
    [
      "text-subtitle survives a later text colour",
      ["text-subtitle", "text-primary"],
      "text-subtitle text-primary",
    ],
    ["the later tier frame wins", ["tier-border-gold", "tier-border-iron"], "tier-border-iron"],
    [
      "a glow colour keeps its glow size",
      ["shadow-[0_0_18px_var(--brand-accent)] shadow-brand-accent/28"],
      "shadow-[0_0_18px_var(--brand-accent)] shadow-brand-accent/28",
    ],
  ])("%s", (_name, inputs, expected) => {
    expect(mergeClasses(...(inputs as Parameters<typeof mergeClasses>))).toBe(expected);
  });
});
