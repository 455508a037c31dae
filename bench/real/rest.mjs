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
import { cpuShares, focusWindow, load, openBench, parkPointer, report } from "./harness.mjs";

// `--loops-moving` makes the page believe its engine composites, so the decorative loops step as
// they would with a GPU: what they would cost here if they did not rest.
const loopsMoving = process.argv.includes("--loops-moving");
const args = process.argv.slice(2).filter((a) => a !== "--loops-moving");
const seconds = Number(args[0] ?? 15);
const runs = Number(args[1] ?? 3);
const only = args.slice(2);
// After a view opens, its code is compiled and its first garbage collected for a few seconds.
const SETTLE_MS = 8_000;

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
  await dialog(
    "#/historial",
    HISTORY,
    "[data-slot=history-row]",
    "[data-view=match-detail][data-state=ready]",
  )(app);
  await app.click("[data-view=match-detail] [data-slot=view-details]");
  await ready(app, "[data-view=match-timeline][data-state=ready]");
  await app.click(`[data-slot=tab-${tab}]`);
  await app.waitFor(
    `return document.querySelector('[data-slot=tab-${tab}]')?.getAttribute('aria-selected') === 'true';`,
    {
      what: `the ${tab} tab`,
    },
  );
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
      await app.waitFor(
        "return document.querySelectorAll('[data-chart] svg.recharts-surface').length >= 3;",
        { what: "the charts" },
      );
    },
  },
  {
    name: "champions",
    enter: (app) => go(app, "#/campeones", "[data-view=champions][data-state=ready]"),
  },
  { name: "history", enter: (app) => go(app, "#/historial", `${HISTORY} [data-slot=history-row]`) },
  { name: "live, waiting", enter: (app) => go(app, "#/partidas-vivo", "[data-view=live]") },
  {
    name: "report dialog",
    enter: dialog(
      "#/analytics",
      "[data-view=analytics][data-state=ready]",
      "[data-action=open-report]",
      "[data-report=ready]",
    ),
  },
  {
    name: "match detail dialog",
    enter: dialog(
      "#/historial",
      HISTORY,
      "[data-slot=history-row]",
      "[data-view=match-detail][data-state=ready]",
    ),
  },
  { name: "timeline dialog, analysis tab", enter: (app) => openTimeline(app, "analysis") },
  { name: "timeline dialog, charts tab", enter: (app) => openTimeline(app, "charts") },
  { name: "timeline dialog, events tab", enter: (app) => openTimeline(app, "events") },
  {
    name: "champion detail dialog",
    enter: dialog(
      "#/",
      HOME,
      "[data-testid=champion-card]",
      "[data-testid=champion-detail] [data-testid=detail-name]",
    ),
  },
  {
    name: "combat rating dialog",
    enter: dialog(
      "#/",
      HOME,
      "[data-indicator=combat]",
      "[data-view=combatRating] [data-slot=modal-view] *",
    ),
  },
  {
    name: "settings dialog",
    enter: async (app) => {
      await go(app, "#/", HOME);
      // The sidebar's settings button: its text, or its label when the sidebar is narrow.
      await app.click("[aria-label='Configuración'], aside button:has(svg.lucide-settings)");
      await ready(app, "[data-view=settings] [data-slot=modal-view] *", "the settings");
    },
  },
  {
    name: "home, another window focused",
    focus: "floor",
    enter: (app) => go(app, "#/", "[data-view=home][data-state=ready]"),
  },
];

const bench = await openBench();
try {
  const { app, pid, window, floor } = bench;
  if (loopsMoving) {
    await app.eval(
      `const own = window.matchMedia.bind(window);
       window.matchMedia = (query) => (query === "(-webkit-transform-3d)" ? { media: query, matches: true } : own(query));
       return true;`,
    );
  }
  console.log(
    `rest in the program's own engine, ${runs} runs of ${seconds} s each beside the floor; load ${load()}`,
  );
  for (const state of STATES.filter((s) => only.length === 0 || only.includes(s.name))) {
    await closeDialogs(app);
    await state.enter(app);
    focusWindow(state.focus === "floor" ? floor.window : window);
    parkPointer();
    const focused = state.focus !== "floor";
    await app.waitFor(`return document.hasFocus() === ${focused};`, {
      what: `the page ${focused ? "with" : "without"} the focus`,
    });
    await sleep(SETTLE_MS);
    const samples = [];
    for (let run = 0; run < runs; run++) {
      const shares = await cpuShares({ subject: pid, floor: floor.pid }, seconds);
      samples.push(shares);
    }
    report(state.name, samples);
  }
} finally {
  await bench.stop();
}
