import { defineConfig } from "vitest/config";

// Browser flows: the built pages in Debian's Chromium, driven by playwright-core, with a fake
// shell behind the page bridge and fixtures for the outside services.
export default defineConfig({
  test: {
    environment: "node",
    include: ["e2e/**/*.test.ts"],
    globalSetup: ["./e2e/harness/setup.ts"],
    testTimeout: 60_000,
    hookTimeout: 60_000,
    maxWorkers: 3,
  },
});
