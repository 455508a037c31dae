#!/usr/bin/env node
// Match views benchmark: the history appending its 200th row, the timeline view's first render,
// its events tab laid out for all ten players (about 490 cards), and the charts tab drawn, in
// Debian's Chromium with the built pages, the fake shell and the static-data fixtures. Prints the
// median and every run of each figure; it asserts nothing.
//
// Every figure runs from the click to the first animation frame after the frame in which the
// awaited elements are there, so that frame's style, layout and paint are counted; the browser
// begins the next frame only when its compositor can take one, which on this software drawing
// comes after the painted frame's rasterising.
// The charts tab's first screen (gold and XP lines, the breakdown bars; the panels below are drawn
// as they are scrolled near) is timed three ways: shown the first time one second after the view
// turned ready (as a user would: the view has fetched the charts chunk while idle and, in long idle
// periods, had the chart library draw the tab's panels once out of sight, so that its code is
// compiled and warm), shown the first time the moment the view turns ready (on a page of its own:
// the chunk maybe still on its way, the library cold, the worst case), and shown again.
//
// usage: node bench/ui/matches.mjs [runs]     (QM_BENCH_PAGES=<built folder> reuses a build)
import { loadavg } from "node:os";
import {
  buildPages,
  servePages,
  launchChromium,
  installFakeShell,
  serveOutside,
  SERVICE_HOSTS,
  median,
} from "./common.mjs";

const runs = Number(process.argv[2] ?? 5);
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
const ITEMS = [1001, 1054, 1055, 1056, 2003, 2055, 3340, 3363];
const account = {
  puuid: "bench-puuid",
  game_name: "Vantrel",
  tag_line: "LAN",
  profile_icon_id: 4568,
  summoner_level: 1,
};
const puuidOf = (id) => (id === 1 ? account.puuid : `p-${id}`);

function player(id) {
  return {
    puuid: puuidOf(id),
    is_local: id === 1,
    summoner_name: `Player ${id}`,
    champion_name: CHAMPIONS[id - 1],
    individual_position: ["TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"][(id - 1) % 5],
    kills: 5,
    deaths: 4,
    assists: 7,
    items: [1055, 1001, 3340, 0, 2003, 0, 3363],
    spells: ["SummonerFlash", "SummonerDot"],
    runes: [
      "perk-images/Styles/Domination/Electrocute/Electrocute.png",
      "perk-images/Styles/7200_Domination.png",
    ],
    performance_rank: ["S+", "A", "B", "C", "D"][id % 5],
    score: 6.1,
    gold_earned: 12_000,
    total_damage_dealt_to_champions: 20_000 + id * 900,
    vision_score: 20 + id,
    physical_damage_dealt_to_champions: 9000,
    magic_damage_dealt_to_champions: 8000,
    true_damage_dealt_to_champions: 1500,
    total_heal: 3000,
    total_damage_shielded_on_teammates: 400,
    total_damage_taken: 22_000,
    damage_self_mitigated: 12_000,
    total_time_cc_dealt: 40,
    damage_dealt_to_buildings: 3000,
    damage_dealt_to_objectives: 8000,
  };
}

function match(n) {
  return {
    id: `LA1_${9000 + n}`,
    win: n % 2 === 0,
    timestamp: Date.now() - n * 3_600_000,
    duration: 1500 + (n % 40) * 20,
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
    items: [1055, 1001, 3340, 0, 2003, 0, 3363],
    spells: ["SummonerFlash", "SummonerDot"],
    runes: [
      "perk-images/Styles/Domination/Electrocute/Electrocute.png",
      "perk-images/Styles/7200_Domination.png",
    ],
    participants: { allies: [1, 2, 3, 4, 5].map(player), enemies: [6, 7, 8, 9, 10].map(player) },
    team_objectives: {
      allies: { tower: 8, dragon: 3, baron: 1, inhibitor: 1, rift_herald: 1, horde: 3 },
      enemies: { tower: 3, dragon: 1, baron: 0, inhibitor: 0, rift_herald: 0, horde: 0 },
    },
  };
}

// A 32-minute game shaped like the simulator's: 46 kills with two assists, folded purchases at
// every back, wards, dragons, grubs, herald, baron and 14 structures.
function timeline(durationS) {
  const frames = [];
  for (let minute = 0; minute * 60 <= durationS; minute++) {
    frames.push({
      timestamp: minute * 60_000,
      participant_frames: Array.from({ length: 10 }, (_, i) => ({
        participant_id: i + 1,
        level: Math.min(18, 1 + Math.floor(minute / 2)),
        total_gold: 500 + minute * (380 + i * 7),
        xp: minute * (420 + i * 9),
        minions_killed: minute * 6,
        jungle_minions_killed: i % 5 === 1 ? minute * 4 : 0,
        position: { x: 500 + i * 1300, y: 700 + i * 1200 },
        total_damage_to_champions: minute * 650,
        total_damage_taken: minute * 720,
        total_damage_done: minute * 2100,
        time_enemy_spent_controlled: minute * 900,
      })),
    });
  }
  const events = [];
  for (let id = 1; id <= 10; id++) {
    for (let back = 0; back < 9; back++) {
      const t = back === 0 ? 15_000 : back * 200_000 + id * 1000;
      for (let k = 0; k < 3; k++)
        events.push({
          event_type: "ITEM_PURCHASED",
          timestamp: t + k * 1500,
          participant_id: id,
          item_id: ITEMS[(id + back + k) % ITEMS.length],
        });
      events.push({
        event_type: "ITEM_PURCHASED",
        timestamp: t + 30_000,
        participant_id: id,
        item_id: 2055,
      });
    }
    for (let w = 0; w < 12; w++)
      events.push({
        event_type: "WARD_PLACED",
        timestamp: 100_000 + w * 150_000 + id * 700,
        creator_id: id,
        ward_type: "YELLOW_TRINKET",
      });
  }
  for (let n = 0; n < 46; n++) {
    const killer = ((n * 7) % 10) + 1;
    const enemy = killer <= 5 ? 6 : 1;
    events.push({
      event_type: "CHAMPION_KILL",
      timestamp: 95_000 + n * 38_000,
      killer_id: killer,
      victim_id: enemy + (n % 5),
      assists: [
        killer <= 5 ? (killer % 5) + 1 : ((killer - 5) % 5) + 6,
        killer <= 5 ? ((killer + 1) % 5) + 1 : ((killer - 4) % 5) + 6,
      ],
      gold_reward: 300,
      position: { x: 7000, y: 7000 },
    });
  }
  const elite = [
    [330_000, "DRAGON", "FIRE_DRAGON", 2],
    [600_000, "HORDE", "", 2],
    [640_000, "HORDE", "", 7],
    [660_000, "HORDE", "", 2],
    [840_000, "RIFTHERALD", "", 2],
    [900_000, "DRAGON", "WATER_DRAGON", 7],
    [1_260_000, "DRAGON", "AIR_DRAGON", 2],
    [1_500_000, "BARON_NASHOR", "", 7],
  ];
  for (const [timestamp, monster_type, monster_sub_type, killer_id] of elite)
    events.push({
      event_type: "ELITE_MONSTER_KILL",
      timestamp,
      monster_type,
      monster_sub_type,
      killer_id,
      team_id: killer_id <= 5 ? 100 : 200,
    });
  for (let b = 0; b < 14; b++) {
    events.push({
      event_type: "BUILDING_KILL",
      timestamp: 700_000 + b * 80_000,
      killer_id: b % 4 === 0 ? 0 : b % 2 ? 3 : 8,
      team_id: b % 2 ? 200 : 100,
      building_type: b % 5 === 4 ? "INHIBITOR_BUILDING" : "TOWER_BUILDING",
      tower_type: ["OUTER_TURRET", "INNER_TURRET", "BASE_TURRET"][b % 3],
      lane_type: ["TOP_LANE", "MID_LANE", "BOT_LANE"][b % 3],
    });
  }
  events.push({ event_type: "GAME_END", timestamp: durationS * 1000 });
  events.sort((a, b) => a.timestamp - b.timestamp);
  return {
    participants: Array.from({ length: 10 }, (_, i) => ({
      participant_id: i + 1,
      puuid: puuidOf(i + 1),
    })),
    frames,
    events,
  };
}

const season = Array.from({ length: 200 }, (_, n) => match(n));
const historyReplies = Array.from({ length: 20 }, (_, page) => ({
  match: { start: page * 10 },
  value: {
    solo_matches: season.slice(page * 10, page * 10 + 10),
    total_solo_games: season.length,
    ranked_leagues: [
      {
        queue_type: "RANKED_SOLO_5x5",
        tier: "GOLD",
        rank: "II",
        league_points: 45,
        wins: 110,
        losses: 90,
      },
    ],
    rank_history: { current_tier: "GOLD", current_rank: "II", current_lp: 45 },
  },
}));
const script = { get_history: historyReplies, get_match_timeline: { value: timeline(1920) } };

const root = process.env.QM_BENCH_PAGES || (await buildPages());
const server = await servePages(root);
const browser = await launchChromium();
const storage = {
  "quillmere-storage": {
    state: { summonerData: account, selectedRegion: "la1", recentAccounts: [] },
    version: 0,
  },
};

async function freshPage() {
  const context = await browser.newContext({
    viewport: { width: 1600, height: 900 },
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
  const page = await context.newPage();
  await page.goto(`${server.origin}/__harness/blank`);
  await page.evaluate((items) => {
    for (const [key, value] of Object.entries(items))
      localStorage.setItem(key, JSON.stringify(value));
  }, storage);
  await page.goto(`${server.origin}/index.html#/historial`);
  await page.locator('[data-slot="history-row"]').first().waitFor({ timeout: 60_000 });
  return { context, page };
}

// Clicks the element in the page and resolves with the milliseconds until `done` holds in a
// frame after the change (the layout of that frame included).
function timeClick(page, selector, done, arg) {
  return page.evaluate(
    ([selector, done, arg]) =>
      new Promise((resolve, reject) => {
        const check = new Function("arg", `return (${done})(arg);`);
        const element = document.querySelector(selector);
        if (!element) return reject(new Error(`no ${selector}`));
        const start = performance.now();
        const poll = () => {
          if (check(arg)) {
            document.body.getBoundingClientRect();
            requestAnimationFrame(() => resolve(performance.now() - start));
          } else if (performance.now() - start > 60_000) reject(new Error("timed out"));
          else requestAnimationFrame(poll);
        };
        element.click();
        requestAnimationFrame(poll);
      }),
    [selector, done.toString(), arg],
  );
}

const report = (name, times) =>
  console.log(
    `${name.padEnd(52)}${median(times).toFixed(0).padStart(6)} ms  (runs: ${times.map((t) => t.toFixed(0)).join(", ")})`,
  );

// Asked of the view's own tab: the library's warm-up draws charts of the same kinds, out of
// sight, outside the view.
const firstScreen = () =>
  document.querySelectorAll('[data-slot="charts-tab"] [data-slot="gold-chart"] .recharts-line')
    .length === 10 &&
  document.querySelectorAll('[data-slot="charts-tab"] [data-slot="xp-chart"] .recharts-line')
    .length === 10 &&
  document.querySelectorAll(
    '[data-slot="charts-tab"] [data-slot="breakdown-panel"] .recharts-bar-rectangle',
  ).length > 0;

const figures = {
  row200: [],
  opened: [],
  events: [],
  cards: 0,
  chartsFirst: [],
  chartsAtOnce: [],
  chartsWarm: [],
  chartsRest: [],
};
for (let run = 0; run < runs; run++) {
  const { context, page } = await freshPage();
  // The history: pages 2..19 first, then the one that brings rows 191-200.
  for (let loaded = 10; loaded < 190; loaded += 10) {
    await page.locator('[data-slot="load-more"]:not([disabled])').click();
    await page.waitForFunction(
      (n) => document.querySelectorAll('[data-slot="history-row"]').length === n,
      loaded + 10,
      { timeout: 60_000 },
    );
  }
  figures.row200.push(
    await timeClick(
      page,
      '[data-slot="load-more"]',
      () => document.querySelectorAll('[data-slot="history-row"]').length === 200,
    ),
  );

  // The timeline of the newest match: its charts, then its events tab with all ten players.
  await page.locator('[data-slot="history-row"]').first().click();
  await page.locator('[data-slot="view-details"]').waitFor();
  figures.opened.push(
    await timeClick(
      page,
      '[data-slot="view-details"]',
      () =>
        document.querySelector(
          '[data-view="match-timeline"][data-state="ready"] [data-slot="analysis-tab"]',
        ) !== null,
    ),
  );
  // The charts, from the analysis tab the view opens on, pressed a second later; then shown
  // again. The panels below the first screen are drawn as they come near; scrolling to the end
  // draws the vision and death-time panels.
  await page.waitForTimeout(1000);
  figures.chartsFirst.push(await timeClick(page, '[data-slot="tab-charts"]', firstScreen));
  await page.locator('[data-slot="tab-analysis"]').click();
  await page.locator('[data-slot="analysis-tab"]').waitFor();
  figures.chartsWarm.push(await timeClick(page, '[data-slot="tab-charts"]', firstScreen));
  figures.chartsRest.push(
    await page.evaluate(
      () =>
        new Promise((resolve) => {
          const tab = document.querySelector('[data-slot="charts-tab"]');
          const start = performance.now();
          const poll = () => {
            tab.scrollTo(0, tab.scrollHeight);
            const done =
              tab.querySelectorAll('[data-slot="vision-panel"] .recharts-bar-rectangle').length >
                0 &&
              tab.querySelectorAll('[data-slot="death-panel"] .recharts-bar-rectangle').length ===
                10;
            if (done) requestAnimationFrame(() => resolve(performance.now() - start));
            else requestAnimationFrame(poll);
          };
          poll();
        }),
    ),
  );
  await page.locator('[data-slot="tab-events"]').click();
  // Item cards appear once the names arrive.
  await page.waitForFunction(
    () => document.querySelectorAll('[data-slot="event-card"][data-type="item"]').length > 0,
    null,
    { timeout: 60_000 },
  );
  const selectAll = await page.evaluateHandle(() =>
    [...document.querySelectorAll('[data-slot="selector-bar"] button')].find(
      (b) => b.textContent === "Seleccionar Todo",
    ),
  );
  await selectAll.evaluate((b) => b.setAttribute("data-bench", "select-all"));
  // Done when the ten lanes are there and the third lane's first cards (in sight) are drawn.
  figures.events.push(
    await timeClick(page, '[data-bench="select-all"]', () => {
      const cells = document.querySelectorAll('[data-slot="lane-cell"]');
      return cells.length === 30 && cells[6].querySelector('[data-slot="card-body"]') !== null;
    }),
  );
  figures.cards = await page.locator('[data-slot="event-card"]').count();

  await context.close();

  // The charts pressed the moment the view turns ready, on a page of its own.
  const other = await freshPage();
  await other.page.locator('[data-slot="history-row"]').first().click();
  await other.page.locator('[data-slot="view-details"]').click();
  await other.page
    .locator('[data-view="match-timeline"][data-state="ready"]')
    .waitFor({ timeout: 60_000 });
  figures.chartsAtOnce.push(await timeClick(other.page, '[data-slot="tab-charts"]', firstScreen));
  await other.context.close();
}

console.log(`\nMatch views (median of ${runs}, Chromium, 1600x900, software rendering)`);
report("history: click to the 200th row laid out", figures.row200);
report("timeline view: opened, analysis tab drawn", figures.opened);
report(`events tab: select all ten players (${figures.cards} cards)`, figures.events);
report("charts tab, first screen: first showing, 1 s after ready", figures.chartsFirst);
report("charts tab, first screen: first showing, at once", figures.chartsAtOnce);
report("charts tab, first screen: shown again", figures.chartsWarm);
report("charts tab: scrolled to the end, lower panels drawn", figures.chartsRest);
console.log(
  `load average while measuring: ${loadavg()
    .map((l) => l.toFixed(1))
    .join(" ")}`,
);

await browser.close();
await server.close();
if (!process.env.QM_BENCH_PAGES)
  (await import("node:fs")).rmSync(root, { recursive: true, force: true });
