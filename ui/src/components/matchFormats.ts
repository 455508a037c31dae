import { fixedOrDash } from "./figures";
import { timeAgo as timeSince } from "./format";

// Number and time formats shared by the history, the match detail and the timeline.

/** Division that gives null instead of Infinity or NaN, for per-minute figures. */
export function perMinute(value: number, durationSeconds: number): number | null {
  if (!Number.isFinite(value) || !Number.isFinite(durationSeconds) || durationSeconds <= 0)
    return null;
  return value / (durationSeconds / 60);
}

export { fixedOrDash } from "./figures";

/** Thousands with one decimal and "k": 12,345 → "12.3k". */
export const thousands = (value: number) => fixedOrDash(value / 1000, 1, "k");

/** Minutes (not padded) and seconds padded to two digits: 1,805 s → "30:05". */
export function minutesSeconds(totalSeconds: number): string {
  const seconds = Math.max(0, Math.floor(Number.isFinite(totalSeconds) ? totalSeconds : 0));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

/** A game time in milliseconds as "mm:ss", both padded; times before the start read 00:00. */
export function clockTime(ms: number): string {
  const seconds = Math.max(0, Math.floor((Number.isFinite(ms) ? ms : 0) / 1000));
  const minutes = Math.floor(seconds / 60);
  return `${String(minutes).padStart(2, "0")}:${String(seconds % 60).padStart(2, "0")}`;
}

/** The time since a moment as a phrase with suffix, or null when it cannot be said. */
export const timeAgo = (timestamp: number, spanish: boolean): string | null =>
  timeSince(timestamp, spanish ? "es" : "en");
