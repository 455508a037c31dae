// Figures read from outside answers, as text. An answer may carry anything a number can hold,
// and a ratio of two sound figures can still divide by zero or overflow: whatever cannot be
// said reads "—", never "Infinity" or "NaN". Finite figures read exactly as the plain number
// methods write them.

const DASH = "—";

const sound = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value);

/** `toFixed(decimals)` and a unit after it: 12.345, 1, "%" → "12.3%". */
export const fixedOrDash = (value: unknown, decimals: number, unit = "") =>
  sound(value) ? `${value.toFixed(decimals)}${unit}` : DASH;

/** `Math.round` and a unit after it: 49.6, "%" → "50%". */
export const roundedOrDash = (value: unknown, unit = "") =>
  sound(value) ? `${Math.round(value)}${unit}` : DASH;

/** The number as `String` writes it: 0.5 → "0.5". */
export const plainOrDash = (value: unknown) => (sound(value) ? String(value) : DASH);

/** With the locale's digit groups (the page's own when none is named): 12345 → "12,345". */
export const groupedOrDash = (value: unknown, locale?: string) =>
  sound(value) ? value.toLocaleString(locale) : DASH;
