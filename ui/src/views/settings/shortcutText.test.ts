import { describe, expect, it } from "vitest";
import { pendingText, shortcutText, type KeyPress } from "./shortcutText";

const press = (key: string, code: string, held: Partial<KeyPress> = {}): KeyPress => ({
  key,
  code,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...held,
});

describe("shortcutText", () => {
  it.each([
    [
      "Control, Shift and K",
      press("K", "KeyK", { ctrlKey: true, shiftKey: true }),
      "Control+Shift+K",
    ],
    ["Control and the space bar", press(" ", "Space", { ctrlKey: true }), "Control+Space"],
    ["the keypad's add key", press("+", "NumpadAdd"), "Plus"],
    ["the main plus key (shifted)", press("+", "Equal", { shiftKey: true }), "Shift+Plus"],
    ["a lower-case letter", press("k", "KeyK"), "K"],
    ["a letter with Alt", press("o", "KeyO", { altKey: true }), "Alt+O"],
    ["a non-ASCII letter", press("ñ", "Semicolon"), "Ñ"],
    ["a digit", press("1", "Digit1", { ctrlKey: true }), "Control+1"],
    ["F5", press("F5", "F5"), "F5"],
    ["F12 with Shift", press("F12", "F12", { shiftKey: true }), "Shift+F12"],
    ["an arrow key", press("ArrowUp", "ArrowUp", { altKey: true }), "Alt+ArrowUp"],
    ["a named key", press("PageUp", "PageUp"), "PageUp"],
    ["Enter", press("Enter", "Enter", { ctrlKey: true }), "Control+Enter"],
    [
      "all four modifiers, in their fixed order",
      press("x", "KeyX", { shiftKey: true, altKey: true, metaKey: true, ctrlKey: true }),
      "Control+Command+Alt+Shift+X",
    ],
  ])("writes %s", (_, key, expected) => {
    expect(shortcutText(key)).toBe(expected);
  });
});

describe("pendingText", () => {
  it.each([
    ["no modifier", {}, "Presiona una combinación..."],
    ["Control", { ctrlKey: true }, "Control + ..."],
    ["Control and Shift", { ctrlKey: true, shiftKey: true }, "Control + Shift + ..."],
    ["Meta and Alt", { metaKey: true, altKey: true }, "Command + Alt + ..."],
  ])("with %s held", (_, held, expected) => {
    expect(pendingText(press("Shift", "ShiftLeft", held))).toBe(expected);
  });
});
