// The promotion gauge's count: random digits for most of 900 ms, then converging on the target.
export const SPIN_MS = 900;
const SETTLE_FROM = 0.78;

/** The gauge's shown value: none stays none; anything else limited to 0..100, NaN as 0. */
export function gaugeValue(value: number | null | undefined): number | null {
  if (value === null || value === undefined) return null;
  return Number.isFinite(value) ? Math.min(100, Math.max(0, value)) : 0;
}

/** The number shown on a frame `elapsed` ms into the spin, given the one shown before. */
export function spinNumber(
  elapsed: number,
  shown: number,
  target: number,
  random: () => number,
): number {
  const p = Math.min(1, Math.max(0, elapsed / SPIN_MS));
  if (p >= 1) return target;
  if (p < SETTLE_FROM) return Math.floor(random() * 100);
  const s = (p - SETTLE_FROM) / (1 - SETTLE_FROM);
  return Math.round(shown + (target - shown) * s);
}
