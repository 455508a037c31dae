// Deadlines of the browser flows. A deadline only bounds a flow that is failing anyway, so it is
// generous: a machine loaded to twice its cores must still pass. QM_TEST_TIME_SCALE (a number, at
// least 1) stretches every deadline further.
const scale = (() => {
  const value = Number(process.env.QM_TEST_TIME_SCALE ?? "1");
  return Number.isFinite(value) && value >= 1 && value <= 1000 ? value : 1;
})();

/** `ms` stretched by the time scale. */
export function scaled(ms: number): number {
  return Math.round(ms * scale);
}

/** How long a flow waits for a state the page should reach (a view, a call, a text). */
export const STATE_DEADLINE_MS = scaled(60_000);

/**
 * Waits until the page has drawn what it had pending: its finite animations and transitions
 * have finished, then two frames have been painted. For a picture taken after a change, and
 * for a check that something did not appear once the page has handled what would show it.
 */
export async function settled(page: import("playwright-core").Page): Promise<void> {
  await page.evaluate(async () => {
    const finite = document
      .getAnimations()
      .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity);
    await Promise.all(finite.map((animation) => animation.finished.catch(() => undefined)));
    await new Promise<void>((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(() => resolve())),
    );
  });
}
