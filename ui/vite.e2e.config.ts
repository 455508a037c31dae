import { defineConfig } from "vitest/config";
import { scaled, STATE_DEADLINE_MS } from "./e2e/harness/deadline";

// Browser flows: the built pages in Debian's Chromium, driven by playwright-core, with a fake
// shell behind the page bridge and fixtures for the outside services.
export default defineConfig({
  test: {
    environment: "node",
    include: ["e2e/**/*.test.ts"],
    globalSetup: ["./e2e/harness/setup.ts"],
    // A flow waits for several states in a row; each wait has its own deadline.
    testTimeout: scaled(300_000),
    hookTimeout: scaled(180_000),
    expect: { poll: { timeout: STATE_DEADLINE_MS } },
    maxWorkers: 3,
  },
});
