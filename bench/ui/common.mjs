// Set-up every page benchmark starts with: the fake-shell harness and the static-data fixtures,
// imported from ui/ so their packages resolve from ui/node_modules.
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

export const ui = fileURLToPath(new URL("../../ui/", import.meta.url));
export const load = (path) => import(new URL(path, `file://${ui}`).href);
createRequire(ui);

export const { buildPages } = await load("e2e/harness/build.mjs");
export const { servePages } = await load("e2e/harness/server.mjs");
export const { launchChromium } = await load("e2e/harness/browser.mjs");
export const { installFakeShell } = await load("e2e/fake-shell.mjs");
export const staticData = await load("fixtures/static-data/index.mjs");
export const { serveOutside, SERVICE_HOSTS } = staticData;

// The middle value of a list of figures (the upper one of the two middles for an even count).
export const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
