// Numbers of the analytics answer are outside data: anything that is not a finite number
// counts as 0, so no NaN or Infinity reaches a chart, a bar width or a comparator. The same
// rule as the home view's season figures.
export { clampPercent, finite, fixed } from "../../core/records/read";

// Unlike the home view's, a number in a text member is shown as its digits.
export function text(value: unknown): string {
  return typeof value === "string" ? value : value == null ? "" : String(value);
}
