#!/usr/bin/env node
// Map replay benchmark: a ten-player team fight replayed at 4x on the analysis tab of the
// timeline, in Debian's Chromium with the built pages, the fake shell and the static-data
// fixtures (software rendering). Prints, per run and as medians:
// - the frame time at the 50th and 95th percentile while playing: the cost of each presented
//   frame, from a Chromium trace (the page's main thread, its compositor thread and raster
//   workers, and the display compositor, which composites the window in software here), with
//   the main thread's and the display compositor's shares at the 95th percentile beside it;
// - how many frames were drawn per second, and the frame interval (requestAnimationFrame to
//   requestAnimationFrame) at the 50th and 95th percentile: the time between frames, which is
//   not their cost (where frames are slow to draw, fewer are drawn);
// - the main thread's script time and script + style + layout time per 100 ms clock tick
//   (DevTools Performance metrics over the whole replay divided by its ticks);
// - the main thread's busy share while playing and while paused.
// It asserts nothing.
//
// usage: node bench/ui/replay.mjs [runs]     (QM_BENCH_PAGES=<built folder> reuses a build)
// QM_BENCH_TRACE=<path prefix> keeps each run's trace as <prefix>.<run>.json.
// QM_BENCH_NO_BACKDROP_BLUR=1 is a diagnostic, labelled as such in the output: it removes the
// backdrop blur under every dialog, to show how much of the frame time that blur costs.
import { loadavg } from "node:os";
import { fileURLToPath } from "node:url";

const ui = fileURLToPath(new URL("../../ui/", import.meta.url));
const load = (path) => import(new URL(path, `file://${ui}`).href);
const { buildPages } = await load("e2e/harness/build.mjs");
const { servePages } = await load("e2e/harness/server.mjs");
const { launchChromium } = await load("e2e/harness/browser.mjs");
const { installFakeShell } = await load("e2e/fake-shell.mjs");
const { serveOutside, SERVICE_HOSTS } = await load("fixtures/static-data/index.mjs");

const runs = Number(process.argv[2] ?? 5);
const noBlur = Boolean(process.env.QM_BENCH_NO_BACKDROP_BLUR);
const CHAMPIONS = [
  "Ahri",
  "Akali",
  "Annie",
  "Ashe",
  "Alistar",
  "Aatrox",
  "Bel'Veth",
  "Blitzcrank",
  "Dr. Mundo",
  "Zed",
];
const account = {
  puuid: "bench-puuid",
  game_name: "Vantrel",
  tag_line: "LAN",
  profile_icon_id: 4568,
  summoner_level: 1,
};
const puuidOf = (id) => (id === 1 ? account.puuid : `p-${id}`);

const player = (id) => ({
  puuid: puuidOf(id),
  is_local: id === 1,
  summoner_name: `Player ${id}`,
  champion_name: CHAMPIONS[id - 1],
  individual_position: ["TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"][(id - 1) % 5],
  kills: 5,
  deaths: 4,
  assists: 7,
  items: [1055, 1001, 0, 0, 0, 0, 3340],
  performance_rank: "A",
  score: 6,
  gold_earned: 12_000,
  total_damage_dealt_to_champions: 20_000,
  vision_score: 20,
});
const match = {
  id: "LA1_7000",
  win: true,
  timestamp: Date.now() - 3_600_000,
  duration: 1500,
  champion_name: "Ahri",
  kills: 6,
  deaths: 4,
  assists: 8,
  cs: 210,
  gold: 12_500,
  total_damage_dealt_to_champions: 24_000,
  vision_score: 22,
  score: 6.8,
  performance_rank: "A",
  role: "MIDDLE",
  items: [1055, 1001, 0, 0, 0, 0, 3340],
  participants: { allies: [1, 2, 3, 4, 5].map(player), enemies: [6, 7, 8, 9, 10].map(player) },
};

// A 25-minute game with one fight at 15:00: all ten players walk to the river from their lane
// spots, six of them die there (each victim's respawn recorded), and they move every second.
const FIGHT = 900_000;
const FIGHT_SPOT = { x: 7400, y: 7000 };
const KILLS = [
  [1, 6],
  [7, 2],
  [3, 8],
  [9, 4],
  [5, 10],
  [6, 3],
].map(([killer, victim], n) => ({
  event_type: "CHAMPION_KILL",
  timestamp: FIGHT + n * 3_000,
  killer_id: killer,
  victim_id: victim,
  assists: [killer <= 5 ? (killer % 5) + 1 : ((killer - 5) % 5) + 6],
  position: { x: FIGHT_SPOT.x + n * 150, y: FIGHT_SPOT.y - n * 120 },
}));
function laneSpot(id) {
  const blue = id <= 5;
  const spots = [
    [1500, 11000],
    [4000, 6000],
    [6500, 6500],
    [11000, 1500],
    [10500, 2000],
  ];
  const [x, y] = spots[(id - 1) % 5];
  return blue ? { x, y } : { x: 15000 - y, y: 15000 - x };
}
function movement() {
  const out = {};
  for (let id = 1; id <= 10; id++) {
    const samples = [];
    const home = laneSpot(id);
    for (let t = 0; t <= 1_500_000; t += 1_000) {
      // Towards the fight from a minute before it, back to the lane a minute after.
      const pull = Math.max(0, 1 - Math.abs(t - FIGHT) / 60_000);
      const wobble = Math.sin(t / 7_000 + id) * 400;
      samples.push({
        timestamp: t,
        position: {
          x: home.x + (FIGHT_SPOT.x - home.x) * pull + wobble,
          y: home.y + (FIGHT_SPOT.y - home.y) * pull - wobble,
        },
      });
    }
    out[String(id)] = samples;
  }
  return out;
}
const frames = Array.from({ length: 26 }, (_, minute) => ({
  timestamp: minute * 60_000,
  participant_frames: Array.from({ length: 10 }, (_, i) => ({
    participant_id: i + 1,
    level: Math.min(18, 1 + Math.floor(minute / 2)),
    position: laneSpot(i + 1),
    total_gold: 500 + minute * 400,
    xp: minute * 450,
    minions_killed: minute * 6,
    jungle_minions_killed: 0,
    total_damage_to_champions: minute * 650,
    total_damage_taken: minute * 720,
    total_damage_done: minute * 2100,
    time_enemy_spent_controlled: minute * 900,
  })),
}));
const events = [
  ...KILLS,
  {
    event_type: "ELITE_MONSTER_KILL",
    timestamp: FIGHT + 8_000,
    killer_id: 2,
    killer_team_id: 100,
    monster_type: "DRAGON",
    monster_sub_type: "FIRE_DRAGON",
    position: { x: 9800, y: 4400 },
  },
  {
    event_type: "BUILDING_KILL",
    timestamp: FIGHT + 14_000,
    killer_id: 8,
    team_id: 100,
    building_type: "TOWER_BUILDING",
    tower_type: "OUTER_TURRET",
    lane_type: "MID_LANE",
    position: { x: 5800, y: 6400 },
  },
  { event_type: "GAME_END", timestamp: 1_500_000 },
];
const timeline = {
  participants: Array.from({ length: 10 }, (_, i) => ({
    participant_id: i + 1,
    puuid: puuidOf(i + 1),
  })),
  frames,
  events,
};
const animation = {
  participant_movement: movement(),
  respawns: KILLS.map((kill) => ({
    victim_id: kill.victim_id,
    death_timestamp: kill.timestamp,
    respawn_ms: 30_000,
  })),
};
const history = {
  solo_matches: [match],
  total_solo_games: 1,
  ranked_leagues: [
    {
      queue_type: "RANKED_SOLO_5x5",
      tier: "GOLD",
      rank: "II",
      league_points: 45,
      wins: 1,
      losses: 0,
    },
  ],
  rank_history: { current_tier: "GOLD", current_rank: "II", current_lp: 45 },
};
const script = {
  get_history: { value: history },
  get_match_timeline: { value: timeline },
  get_timeline_animation: { value: animation },
};

const root = process.env.QM_BENCH_PAGES || (await buildPages());
const server = await servePages(root);
const browser = await launchChromium();

async function openReplay() {
  const context = await browser.newContext({
    viewport: { width: 1600, height: 1000 },
    locale: "es-MX",
  });
  for (const host of Object.values(SERVICE_HOSTS)) {
    await context.route(`${host}/**`, (route) => {
      const answer = serveOutside(route.request().url());
      return route.fulfill({
        status: answer.status,
        contentType: answer.type,
        body: Buffer.from(answer.body),
      });
    });
  }
  await context.addInitScript({
    content: `(${installFakeShell.toString()})(window, ${JSON.stringify(script)});`,
  });
  // The page background's decorative drift runs on its own timer; it is no part of these figures.
  await context.addInitScript({
    content: `document.addEventListener("DOMContentLoaded", () => {
  const style = document.createElement("style");
  style.textContent = '[data-testid="page-background"] { display: none !important; }'${noBlur ? ` + " * { backdrop-filter: none !important; }"` : ""};
  document.head.appendChild(style);
});`,
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  // The decorative loops move only in a focused window, as they would for a user watching.
  if (!process.env.QM_BENCH_UNFOCUSED)
    await cdp.send("Emulation.setFocusEmulationEnabled", { enabled: true });
  await cdp.send("Performance.enable");
  await page.goto(`${server.origin}/__harness/blank`);
  await page.evaluate(
    (value) => localStorage.setItem("quillmere-storage", value),
    JSON.stringify({
      state: { summonerData: account, selectedRegion: "la1", recentAccounts: [] },
      version: 0,
    }),
  );
  await page.goto(`${server.origin}/index.html#/historial`);
  await page.locator('[data-slot="history-row"]').first().click({ timeout: 60_000 });
  await page.locator('[data-slot="view-details"]').click({ timeout: 60_000 });
  await page.locator('[data-slot="fight-entry"]').first().click({ timeout: 60_000 });
  await page
    .locator('[data-slot="map-marker"][data-type="participant"]')
    .nth(9)
    .waitFor({ timeout: 60_000 });
  await page.locator('[data-slot="replay-speed"][data-speed="4"]').click();
  const metrics = async () => {
    const { metrics: list } = await cdp.send("Performance.getMetrics");
    const get = (name) => list.find((m) => m.name === name)?.value ?? 0;
    return {
      script: get("ScriptDuration") * 1000,
      work: (get("ScriptDuration") + get("LayoutDuration") + get("RecalcStyleDuration")) * 1000,
      task: get("TaskDuration") * 1000,
      wall: get("Timestamp") * 1000,
    };
  };
  return { context, page, metrics, cdp };
}

const TRACE_CATEGORIES = [
  "devtools.timeline",
  "disabled-by-default-devtools.timeline",
  "disabled-by-default-devtools.timeline.frame",
  "toplevel",
  "viz",
  "cc",
];
async function startTrace(cdp) {
  await cdp.send("Tracing.start", {
    traceConfig: { includedCategories: TRACE_CATEGORIES, recordMode: "recordContinuously" },
    transferMode: "ReportEvents",
  });
}
// The cost of each presented frame, from the trace: the CPU time of the page's main thread,
// its compositor thread and raster workers, and of the display compositor (which draws the
// window in software here), spent since the previous frame was drawn. Frames are the display
// compositor's draws; the work is pipelined across threads, so a frame's cost is the work
// that went into the window between two draws, not the time one thread took.
function frameCosts(events) {
  const names = new Map();
  const processes = new Map();
  for (const e of events) {
    if (e.ph !== "M") continue;
    if (e.name === "thread_name") names.set(`${e.pid}:${e.tid}`, e.args.name);
    if (e.name === "process_name") processes.set(e.pid, e.args.name);
  }
  const thread = (e) => names.get(`${e.pid}:${e.tid}`) ?? "";
  // The page's renderer: the one whose main thread produced frames.
  const mainFrames = new Map();
  for (const e of events) {
    if (e.name === "ProxyMain::BeginMainFrame" && thread(e) === "CrRendererMain")
      mainFrames.set(e.pid, (mainFrames.get(e.pid) ?? 0) + 1);
  }
  const renderer = [...mainFrames].sort((a, b) => b[1] - a[1])[0]?.[0];
  const complete = events.filter((e) => e.ph === "X" && typeof e.dur === "number");
  const draws = complete
    .filter((e) => e.name === "Display::DrawAndSwap" && processes.get(e.pid) === "GPU Process")
    .map((e) => e.ts + e.dur)
    .sort((a, b) => a - b);
  const kindOf = (e) => {
    const name = thread(e);
    if (
      e.pid === renderer &&
      name === "CrRendererMain" &&
      e.name === "ThreadControllerImpl::RunTask"
    )
      return "main";
    if (e.pid === renderer && name === "Compositor" && e.name === "ThreadControllerImpl::RunTask")
      return "compositor";
    if (e.pid === renderer && e.name === "TaskGraphRunner::RunTask") return "raster";
    if (
      processes.get(e.pid) === "GPU Process" &&
      name === "VizCompositorThread" &&
      e.name === "ThreadControllerImpl::RunTask"
    )
      return "display";
    return undefined;
  };
  const frames = draws.slice(1).map(() => ({ main: 0, compositor: 0, raster: 0, display: 0 }));
  for (const e of complete) {
    const kind = kindOf(e);
    if (!kind) continue;
    const end = e.ts + e.dur;
    // The first draw after the work ended is the frame it went into.
    let low = 1;
    let high = draws.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (draws[mid] < end) low = mid + 1;
      else high = mid;
    }
    if (low < draws.length && end > draws[0]) frames[low - 1][kind] += e.dur / 1000;
  }
  return frames.map((f) => ({ ...f, total: f.main + f.compositor + f.raster + f.display }));
}

function endTrace(cdp) {
  return new Promise((resolve) => {
    const events = [];
    const collect = ({ value }) => events.push(...value);
    cdp.on("Tracing.dataCollected", collect);
    cdp.once("Tracing.tracingComplete", () => {
      cdp.off("Tracing.dataCollected", collect);
      resolve(events);
    });
    cdp.send("Tracing.end");
  });
}

const percentile = (list, p) =>
  [...list].sort((a, b) => a - b)[Math.min(list.length - 1, Math.floor((list.length * p) / 100))];
const median = (list) => percentile(list, 50);
const figures = {
  costP50: [],
  costP95: [],
  mainP95: [],
  displayP95: [],
  drawn: [],
  p50: [],
  p95: [],
  scriptPerTick: [],
  workPerTick: [],
  busyPlaying: [],
  busyPaused: [],
  ticks: 0,
};

for (let run = 0; run < runs; run++) {
  const { context, page, metrics, cdp } = await openReplay();
  const [start, end] = await page
    .locator('[data-slot="replay-slider"]')
    .evaluate((el) => [Number(el.min), Number(el.max)]);
  const ticks = Math.ceil((end - start) / 400);
  // Frame intervals from the press of play to the end of the replay.
  await page.evaluate(() => {
    window.__frames = [];
    let last = performance.now();
    const loop = (now) => {
      window.__frames.push(now - last);
      last = now;
      if (
        document.querySelector('[data-slot="replay-play"][data-playing]') ||
        window.__frames.length < 3
      )
        requestAnimationFrame(loop);
    };
    requestAnimationFrame(loop);
  });
  const before = await metrics();
  await startTrace(cdp);
  await page.locator('[data-slot="replay-play"]').click();
  await page.locator('[data-slot="replay-play"]:not([data-playing])').waitFor({ timeout: 120_000 });
  const after = await metrics();
  const trace = await endTrace(cdp);
  if (process.env.QM_BENCH_TRACE)
    (await import("node:fs")).writeFileSync(
      `${process.env.QM_BENCH_TRACE}.${run}.json`,
      JSON.stringify(trace),
    );
  const frames = (await page.evaluate(() => window.__frames)).slice(2);
  const costs = frameCosts(trace).slice(2);
  figures.costP50.push(
    percentile(
      costs.map((f) => f.total),
      50,
    ),
  );
  figures.costP95.push(
    percentile(
      costs.map((f) => f.total),
      95,
    ),
  );
  figures.mainP95.push(
    percentile(
      costs.map((f) => f.main),
      95,
    ),
  );
  figures.displayP95.push(
    percentile(
      costs.map((f) => f.display),
      95,
    ),
  );
  figures.drawn.push(costs.length / ((after.wall - before.wall) / 1000));
  figures.p50.push(percentile(frames, 50));
  figures.p95.push(percentile(frames, 95));
  figures.scriptPerTick.push((after.script - before.script) / ticks);
  figures.workPerTick.push((after.work - before.work) / ticks);
  figures.busyPlaying.push(((after.task - before.task) / (after.wall - before.wall)) * 100);
  figures.ticks = ticks;
  // Paused at the end: three seconds of nothing but what still runs.
  const rest = await metrics();
  await new Promise((resolve) => setTimeout(resolve, 3_000));
  const rested = await metrics();
  figures.busyPaused.push(((rested.task - rest.task) / (rested.wall - rest.wall)) * 100);
  await context.close();
}

const row = (name, list, unit, goal = "") =>
  console.log(
    `${name.padEnd(58)}${median(list).toFixed(1).padStart(7)} ${unit}  (runs: ${list.map((v) => v.toFixed(1)).join(", ")})${goal ? `  goal ${goal}` : ""}`,
  );
console.log(
  `\nMap replay at 4x, ten players moving, six deaths, two moments (${figures.ticks} ticks; median of ${runs}; Chromium 1600x1000, software rendering)`,
);
if (noBlur)
  console.log("DIAGNOSTIC: the dialogs' backdrop blur removed; these are not the page's figures");
row("frame time while playing, 50th percentile", figures.costP50, "ms");
row("frame time while playing, 95th percentile", figures.costP95, "ms", "< 16 ms");
row("  of it on the page's main thread, 95th percentile", figures.mainP95, "ms");
row("  of it in the display compositor, 95th percentile", figures.displayP95, "ms");
row("frames drawn per second while playing", figures.drawn, "/s");
row("frame interval while playing, 50th percentile", figures.p50, "ms");
row("frame interval while playing, 95th percentile", figures.p95, "ms");
row("script time per 100 ms tick", figures.scriptPerTick, "ms");
row("script + style + layout per 100 ms tick", figures.workPerTick, "ms", "< 8 ms");
row("main thread busy while playing", figures.busyPlaying, "%");
row("main thread busy while paused", figures.busyPaused, "%", "about 0 %");
console.log(
  `load average while measuring: ${loadavg()
    .map((l) => l.toFixed(1))
    .join(" ")}`,
);

await browser.close();
await server.close();
if (!process.env.QM_BENCH_PAGES)
  (await import("node:fs")).rmSync(root, { recursive: true, force: true });
