// Numbers of the season answers are outside data: anything that is not a finite number counts
// as 0 before it is shown, sizes a bar or enters a formula.
export function finite(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

export function clampPercent(value: unknown): number {
  return Math.min(100, Math.max(0, finite(value)));
}

export function fixed(value: unknown, decimals: number): string {
  return finite(value).toFixed(decimals);
}

/** An own member of an outside record, never one inherited from Object.prototype. */
export function member(record: unknown, key: string): unknown {
  return typeof record === "object" && record !== null && Object.hasOwn(record, key)
    ? (record as Record<string, unknown>)[key]
    : undefined;
}

export function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

export function list<T = unknown>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}
