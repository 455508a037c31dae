// Readers of outside data. Every answer of the backend, the game client and the static documents
// passes through these before it becomes a record, so a member of the wrong kind reads as absent
// ("" for a text, 0 for a number, [] for a list) and never reaches a chart, a comparator or React.

/** A JSON object: not null, not a list. */
export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** An own member of an outside record, never one inherited from Object.prototype. */
export function member(record: unknown, key: string): unknown {
  return isRecord(record) && Object.hasOwn(record, key) ? record[key] : undefined;
}

export function finite(value: unknown, fallback = 0): number {
  return typeof value === "number" && Number.isFinite(value) ? value : fallback;
}

export function text(value: unknown, fallback = ""): string {
  return typeof value === "string" ? value : fallback;
}

/** A text member the backend may also send as a number or a flag: shown as its digits. */
export function textOrNumber(value: unknown): string {
  if (typeof value === "string") return value;
  return typeof value === "number" || typeof value === "boolean" ? String(value) : "";
}

export function list<T = unknown>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

export function clampPercent(value: unknown): number {
  return Math.min(100, Math.max(0, finite(value)));
}

export function fixed(value: unknown, decimals: number): string {
  return finite(value).toFixed(decimals);
}
