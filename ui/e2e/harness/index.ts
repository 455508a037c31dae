// The browser-flow harness: Chromium, the served pages, sessions with a fake shell.
import { afterAll, beforeAll, expect, inject } from "vitest";
import type { Browser } from "playwright-core";
import { launchChromium } from "./browser.mjs";
import { openSession, type Harness, type Session, type SessionOptions } from "./session";

export * from "./session";
export * from "./deadline";
export * from "./storage";
export * from "./shots";
export * from "./peers";
export * from "./live";
// The page's routes, from the table the router and the sidebar use.
export { routeHash, routeNames, routes, type RouteName } from "../../src/layout/routes";

/** Call at the top of a flow file: one Chromium for the file, a fresh session per flow. */
export function useHarness() {
  let browser: Browser | undefined;
  const harness = {} as Harness;
  const open: Session[] = [];
  beforeAll(async () => {
    browser = await launchChromium();
    Object.assign(harness, {
      browser,
      origin: inject("pagesOrigin"),
      policy: inject("pagesPolicy"),
    });
  });
  afterAll(async () => {
    await Promise.all(open.map((session) => session.close().catch(() => undefined)));
    await browser?.close();
  });
  return {
    harness,
    /** A session that is closed after the file; `done` checks that no policy was violated. */
    async session(options?: SessionOptions) {
      const session = await openSession(harness, options);
      open.push(session);
      return session;
    },
    expectNoPolicyViolations(session: Session) {
      expect(session.policyViolations()).toEqual([]);
    },
  };
}
