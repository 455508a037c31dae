#!/usr/bin/env node
// Each view and dialog of the main window at rest, focused, in the program's own engine: the
// program's test build against the simulators (held before any game), signed in as the demo
// account, brought to the view or dialog, settled, and then its process tree's CPU share taken
// over the same seconds as the engine's floor beside it (a bare web view with a static page in
// the same X server). Then the home with another window focused, and hidden: what the loops
// cost when nobody looks. Asserts nothing.
//
// usage (under `run.sh`, which starts the wide X server and sets the binaries):
//   node bench/real/rest.mjs [seconds per run] [runs] [state name ...]
import { setTimeout as sleep } from "node:timers/promises";
import {
  DEMO_ACCOUNT,
  cpuShares,
  focusWindow,
  load,
  moveWindow,
  openDemo,
  parkPointer,
  programPid,
  report,
  startFloor,
  waitUntil,
  windowOf,
} from "./harness.mjs";

const seconds = Number(process.argv[2] ?? 15);
const runs = Number(process.argv[3] ?? 3);
const only = process.argv.slice(4);
const SETTLE_MS = 4_000;

const ready = (app, selector, what = selector) =>
  app.waitFor(`return document.querySelector(${JSON.stringify(selector)}) !== null;`, { what });
const go = async (app, hash, selector) => {
  await app.eval(`location.hash = ${JSON.stringify(hash)}; return true;`);
  await ready(app, selector);
};
// Closes every dialog the way a user does, one Escape at a time.
const closeDialogs = (app) =>
  app.waitFor(
    `if (!document.querySelector('[data-slot=modal-view]')) return true;
     document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
     (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
     return false;`,
    { what: "every dialog closed" },
  );
const openTimeline = async (app, tab) => {
  await dialog("#/historial", HISTORY, "[data-slot=history-row]", "[data-view=match-detail][data-state=ready]")(app);
  await app.click("[data-view=match-detail] [data-slot=view-details]");
  await ready(app, "[data-view=match-timeline][data-state=ready]");
  await app.click(`[data-slot=tab-${tab}]`);
  await app.waitFor(`return document.querySelector('[data-slot=tab-${tab}]')?.getAttribute('aria-selected') === 'true';`, {
    what: `the ${tab} tab`,
  });
};

// Each state: how the window is brought to it from anywhere, and whether the window keeps the
// focus while it is measured.
// A dialog opened from a view: the view reached, `opener` clicked, `shown` drawn.
const dialog = (hash, view, opener, shown) => async (app) => {
  await go(app, hash, `${view} ${opener}`);
  await app.click(opener);
  await ready(app, shown);
};
const HOME = "[data-view=home][data-state=ready]";
const HISTORY = "[data-view=history][data-state=ready]";

// Each state: how the window is brought to it from anywhere, and whether the window keeps the
// focus while it is measured.
const STATES = [
  { name: "home", enter: (app) => go(app, "#/", `${HOME} [data-testid=champion-card]`) },
  {
    name: "analytics",
    enter: async (app) => {
      await go(app, "#/analytics", "[data-view=analytics][data-state=ready]");
      await app.waitFor("return document.querySelectorAll('[data-chart] svg.recharts-surface').length >= 3;", { what: "the charts" });
    },
  },
  { name: "champions", enter: (app) => go(app, "#/campeones", "[data-view=champions][data-state=ready]") },
  { name: "history", enter: (app) => go(app, "#/historial", `${HISTORY} [data-slot=history-row]`) },
  { name: "live, waiting", enter: (app) => go(app, "#/partidas-vivo", "[data-view=live]") },
  { name: "report dialog", enter: dialog("#/analytics", "[data-view=analytics][data-state=ready]", "[data-action=open-report]", "[data-report=ready]") },
  { name: "match detail dialog", enter: dialog("#/historial", HISTORY, "[data-slot=history-row]", "[data-view=match-detail][data-state=ready]") },
  { name: "timeline dialog, analysis tab", enter: (app) => openTimeline(app, "analysis") },
  { name: "timeline dialog, charts tab", enter: (app) => openTimeline(app, "charts") },
  { name: "timeline dialog, events tab", enter: (app) => openTimeline(app, "events") },
  {
    name: "champion detail dialog",
    enter: dialog("#/", HOME, "[data-testid=champion-card]", "[data-testid=champion-detail] [data-testid=detail-name]"),
  },
  { name: "combat rating dialog", enter: dialog("#/", HOME, "[data-indicator=combat]", "[data-view=combatRating] [data-slot=modal-view] *") },
  {
    name: "settings dialog",
    enter: async (app) => {
      await go(app, "#/", HOME);
      await app.clickText("Configuración");
      await ready(app, "[data-view=settings] [data-slot=modal-view] *", "the settings");
    },
  },
  { name: "home, another window focused", focus: "floor", enter: (app) => go(app, "#/", "[data-view=home][data-state=ready]") },
];

const demo = await openDemo({ account: DEMO_ACCOUNT, env: { LANG: "C.UTF-8" } });
const floor = await startFloor();
try {
  const { app, peers } = demo;
  await waitUntil(async () => (await peers.ctl("status")).subscriptions.length > 0, { what: "the event socket" });
  const pid = programPid(demo);
  const window = await windowOf(pid, "the program");
  moveWindow(window, 0, 0);
  console.log(`rest in the program's own engine, ${runs} runs of ${seconds} s each beside the floor; load ${load()}`);
  for (const state of STATES.filter((s) => only.length === 0 || only.includes(s.name))) {
    await closeDialogs(app);
    await state.enter(app);
    focusWindow(state.focus === "floor" ? floor.window : window);
    parkPointer();
    const focused = await app.eval("return document.hasFocus();");
    if (focused !== (state.focus !== "floor")) console.log(`  (${state.name}: the page's focus is ${focused})`);
    await sleep(SETTLE_MS);
    const samples = [];
    for (let run = 0; run < runs; run++) {
      const shares = await cpuShares({ subject: pid, floor: floor.pid }, seconds);
      samples.push(shares);
    }
    report(state.name, samples);
  }
} finally {
  await floor.stop();
  await demo.stop();
}
