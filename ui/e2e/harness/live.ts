// The live view's way out of its sample: a view opened by hand leaves it by itself once a match
// is on, and otherwise waits for "Real".
import { expect } from "vitest";
import type { Page } from "playwright-core";
import { STATE_DEADLINE_MS } from "./deadline";

/**
 * Waits until the live view shows live data, choosing "Real" while it still shows a sample.
 * Polled from here, so a page with a fake clock is waited for too.
 */
export async function leaveSample(page: Page): Promise<void> {
  await expect
    .poll(
      () =>
        page.evaluate(() => {
          const screen = document
            .querySelector('[data-view="live"]')
            ?.getAttribute("data-screen-name");
          if (screen && !screen.startsWith("preview_")) return true;
          document
            .querySelector<HTMLButtonElement>(
              '[data-testid="preview-switch"] button[data-mode="none"]',
            )
            ?.click();
          return false;
        }),
      { timeout: STATE_DEADLINE_MS },
    )
    .toBe(true);
}
