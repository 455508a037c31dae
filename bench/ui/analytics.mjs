#!/usr/bin/env node
// Analytics benchmark: a 400-game season answer (about 12 KB a game with both teams' players,
// as the backend sends it) handed to the analytics view, and the time from the answer's
// arrival at the page to the evolution, radar and hourly charts drawn (the frame after their
// shapes are in the document), in Debian's Chromium with the built pages and the fake shell.
// Also prints the chart library's chunk and the view's own chunk. Prints figures; asserts nothing.
//
// usage: node bench/ui/analytics.mjs [runs]     (QM_E2E_PAGES=<built pages> skips the build)
import { gzipSync } from "node:zlib";
import { loadavg } from "node:os";
import {
  buildPages,
  servePages,
  launchChromium,
  installFakeShell,
  serveOutside,
  SERVICE_HOSTS,
  staticData,
} from "./common.mjs";

const { CHAMPIONS } = staticData;

const runs = Number(process.argv[2] ?? 5);
const GAMES = 400;
const names = CHAMPIONS.map((entry) => entry[2]);
const ROLES = ["TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"];
const account = {
  puuid: "bench-puuid",
  game_name: "Vantrel",
  tag_line: "LAN",
  profile_icon_id: 4568,
  summoner_level: 1,
};

const player = (n, id) => ({
  puuid: `p-${n}-${id}`,
  is_local: id === 1,
  summoner_name: `Player ${id}`,
  champion_name: names[(n + id) % names.length],
  individual_position: ROLES[(id - 1) % 5],
  kills: 5,
  deaths: 4,
  assists: 7,
  items: [1055, 1001, 3340, 0, 2003, 0, 3363],
  spells: ["SummonerFlash", "SummonerDot"],
  runes: [
    "perk-images/Styles/Domination/Electrocute/Electrocute.png",
    "perk-images/Styles/7200_Domination.png",
  ],
  performance_rank: "A",
  score: 6.1,
  gold_earned: 12_000,
  total_damage_dealt_to_champions: 20_000 + id * 900,
  vision_score: 20 + id,
  total_heal: 3000,
  total_damage_taken: 22_000,
  damage_self_mitigated: 12_000,
  damage_dealt_to_buildings: 3000,
  damage_dealt_to_objectives: 8000,
  total_time_cc_dealt: 40,
});

function game(n, now) {
  return {
    id: `LA1_${9000 + n}`,
    win: (n * 7) % 11 < 6,
    timestamp: now - n * 5 * 3_600_000 - (n % 3) * 2_400_000,
    duration: 1300 + (n % 40) * 25,
    champion_name: names[n % 12],
    kills: n % 13,
    deaths: 1 + (n % 9),
    assists: 3 + (n % 15),
    cs: 120 + (n % 150),
    gold: 9000 + (n % 40) * 150,
    total_damage_dealt_to_champions: 12_000 + (n % 50) * 400,
    vision_score: 10 + (n % 40),
    score: (n % 100) / 10,
    performance_rank: "A",
    role: ROLES[n % 5],
    items: [1055, 1001, 3340, 0, 2003, 0, 3363],
    spells: ["SummonerFlash", "SummonerDot"],
    runes: ["perk-images/Styles/Domination/Electrocute/Electrocute.png"],
    participants: {
      allies: [1, 2, 3, 4, 5].map((id) => player(n, id)),
      enemies: [6, 7, 8, 9, 10].map((id) => player(n, id)),
    },
    team_objectives: {
      allies: { tower: 8, dragon: 3, baron: 1, inhibitor: 1, rift_herald: 1, horde: 3 },
      enemies: { tower: 3, dragon: 1, baron: 0, inhibitor: 0, rift_herald: 0, horde: 0 },
    },
  };
}

function answer(now) {
  const games = Array.from({ length: GAMES }, (_, n) => game(n, now));
  const wins = games.filter((g) => g.win).length;
  return {
    ranked_leagues: [
      {
        queue_type: "RANKED_SOLO_5x5",
        tier: "GOLD",
        rank: "II",
        league_points: 45,
        wins,
        losses: GAMES - wins,
        win_rate: (wins / GAMES) * 100,
      },
    ],
    ranked_summary: {
      total_ranked_games: GAMES,
      overall_win_rate: (wins / GAMES) * 100,
      combat_rating: 61.2,
      avg_kda: 3.1,
      avg_cs_per_min: 6.4,
      avg_gold_share: 21,
      avg_map_pressure: 55,
      avg_objective_participation: 58,
      avg_vision_efficiency: 41,
      benchmarks: { kda: 3, cs: 7, vision: 45, objectives: 55, gold: 21, pressure: 60 },
    },
    top_champions: names.slice(0, 8).map((name, i) => ({
      champion_id: CHAMPIONS[i][0],
      champion_name: name,
      games_played: 30 - i,
      wins: 15,
      win_streak: i,
      win_rate: 50 + i,
      kda: 3,
      kills: 6,
      deaths: 4,
      assists: 8,
      cs: 6.5,
      damage: 21_000,
      play_rate: 7,
    })),
    recent_games: games,
    role_stats: ROLES.map((role, i) => ({ role, wins: 30 + i, total: 80 })),
    raw_matchups: Array.from({ length: 200 }, (_, i) => ({
      name: names[(i * 3) % names.length],
      role: i % 17 === 0 ? undefined : ROLES[i % 5],
      total: 1 + (i % 6),
      wins: i % 4,
      win_rate: ((i % 4) / (1 + (i % 6))) * 100,
      avg_kills: 5,
      avg_deaths: 4,
      avg_assists: 6,
      user_champion: names[i % 12],
    })),
  };
}

const root = process.env.QM_E2E_PAGES || (await buildPages());
const server = await servePages(root);
const files = server.files;
const gz = (path) => gzipSync(files.get(path), { level: 9 }).length;

// The chart library's chunk: the lazily loaded chunk that the analytics view imports and that
// carries the charts' drawing surface.
const viewChunk = [...files.keys()].find((p) => /\/AnalyticsView-[^/]+\.js$/.test(p));
const viewText = files.get(viewChunk).toString("utf8");
const chartChunk = [...files.keys()].find(
  (p) =>
    p.endsWith(".js") &&
    p !== viewChunk &&
    viewText.includes(p.replace("/assets/", "")) &&
    files.get(p).toString("utf8").includes("recharts-surface"),
);
const firstLoad = [
  ...files
    .get("/index.html")
    .toString("utf8")
    .matchAll(/(?:src|href)="(\/assets\/[^"]+\.js)"/g),
].map((m) => m[1]);
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
console.log(
  `chart library chunk ${chartChunk}: ${kib(files.get(chartChunk).length)} raw, ${kib(gz(chartChunk))} gzip (first load: ${firstLoad.includes(chartChunk) ? "yes" : "no"})`,
);
console.log(
  `analytics view chunk ${viewChunk}: ${kib(files.get(viewChunk).length)} raw, ${kib(gz(viewChunk))} gzip`,
);
console.log(`main page first-load JS: ${kib(firstLoad.reduce((sum, p) => sum + gz(p), 0))} gzip`);

const browser = await launchChromium();
const data = answer(Date.now());
const size = JSON.stringify(data).length;
const storage = {
  "quillmere-storage": {
    state: { summonerData: account, selectedRegion: "la1", recentAccounts: [] },
    version: 0,
  },
};
// Notes when the analytics answer reaches the page and when the three charts have their shapes.
const probe = `
  (() => {
    let callId = null;
    document.addEventListener("quillmere:call", (event) => {
      try { const m = JSON.parse(event.detail); if (m.name === "get_analytics") callId = m.id; } catch {}
    }, true);
    document.addEventListener("quillmere:reply", (event) => {
      if (callId !== null && event.detail.startsWith('{"id":' + callId + ',')) window.__answerAt = performance.now();
    }, true);
    const drawn = () =>
      document.querySelector('[data-chart="evolution"] .recharts-area-area') &&
      document.querySelector('[data-chart="radar"] .recharts-radar-polygon') &&
      document.querySelector('[data-chart="hourly"] .recharts-bar-rectangle');
    new MutationObserver((_, observer) => {
      if (window.__answerAt !== undefined && window.__viewAt === undefined && document.querySelector('[data-view="analytics"][data-state="ready"]'))
        window.__viewAt = performance.now();
      if (window.__answerAt !== undefined && drawn()) {
        observer.disconnect();
        requestAnimationFrame(() => (window.__chartsAt = performance.now()));
      }
    }).observe(document, { childList: true, subtree: true });
  })();`;

async function once() {
  const context = await browser.newContext({
    viewport: { width: 1600, height: 900 },
    locale: "es-MX",
  });
  for (const host of Object.values(SERVICE_HOSTS)) {
    await context.route(`${host}/**`, (route) => {
      const reply = serveOutside(route.request().url());
      return route.fulfill({
        status: reply.status,
        contentType: reply.type,
        body: Buffer.from(reply.body),
      });
    });
  }
  await context.addInitScript({
    content: `(${installFakeShell.toString()})(window, ${JSON.stringify({ get_analytics: { value: data } })});`,
  });
  await context.addInitScript({ content: probe });
  const page = await context.newPage();
  await page.goto(`${server.origin}/__harness/blank`);
  await page.evaluate((items) => {
    for (const [key, value] of Object.entries(items))
      localStorage.setItem(key, JSON.stringify(value));
  }, storage);
  await page.goto(`${server.origin}/index.html#/analytics`);
  await page.waitForFunction(() => window.__chartsAt !== undefined, null, { timeout: 120_000 });
  const ms = await page.evaluate(() => [
    window.__chartsAt - window.__answerAt,
    window.__viewAt - window.__answerAt,
  ]);
  await context.close();
  return ms;
}

const times = [];
const views = [];
for (let i = 0; i < runs; i++) {
  const [charts, view] = await once();
  times.push(charts);
  views.push(view);
}
const sorted = [...times].sort((a, b) => a - b);
const viewMedian = [...views].sort((a, b) => a - b)[Math.floor(runs / 2)];
console.log(
  `\nanswer of ${GAMES} games (${(size / 1024 / 1024).toFixed(2)} MiB) → charts drawn, median of ${runs}: ${sorted[Math.floor(runs / 2)].toFixed(0)} ms (goal: under 500 ms)`,
);
console.log(
  `answer → view in the document (sections, before the charts measure their size), median: ${viewMedian.toFixed(0)} ms`,
);
console.log(
  `runs: ${times.map((t) => t.toFixed(0)).join(", ")} ms; load average ${loadavg()[0].toFixed(1)}`,
);
await browser.close();
await server.close?.();
