// How a recorded key press is written as a shortcut text: modifier names first, then one key
// name, joined by "+" (the form the backend's shortcut parser reads).

// Keys that only modify another key; pressed alone they do not end a recording.
const MODIFIER_KEYS: ReadonlySet<string> = new Set(["Control", "Shift", "Alt", "Meta", "OS"]);

export type KeyPress = Pick<
  KeyboardEvent,
  "key" | "code" | "ctrlKey" | "metaKey" | "altKey" | "shiftKey"
>;

export const isModifierKey = (key: string) => MODIFIER_KEYS.has(key);

// The modifiers held during `press`, each at most once, in the shortcut's order.
function heldModifiers(press: KeyPress): string[] {
  const held: string[] = [];
  if (press.ctrlKey) held.push("Control");
  if (press.metaKey) held.push("Command");
  if (press.altKey) held.push("Alt");
  if (press.shiftKey) held.push("Shift");
  return held;
}

// The name a key is recorded under: "Space", "Plus" (main and keypad), a single character in
// upper case, any other key under the browser's own name ("ArrowUp", "F5", "Enter").
function keyName(press: Pick<KeyPress, "key" | "code">): string {
  if (press.key === " " || press.code === "Space") return "Space";
  if (press.key === "+" || press.code === "NumpadAdd") return "Plus";
  if ([...press.key].length === 1) return press.key.toUpperCase();
  return press.key;
}

// The shortcut a non-modifier key press makes, with the modifiers held at that moment.
export function shortcutText(press: KeyPress): string {
  return [...heldModifiers(press), keyName(press)].join("+");
}

export const PROMPT_IDLE = "Presiona para grabar";
export const PROMPT_COMBINATION = "Presiona una combinación...";
export const RECORDING_HINT = "Mantén los modificadores y pulsa la tecla final · Esc para cancelar";

// What the recorder shows while only modifiers are held.
export function pendingText(press: KeyPress): string {
  const held = heldModifiers(press);
  return held.length === 0 ? PROMPT_COMBINATION : `${held.join(" + ")} + ...`;
}
