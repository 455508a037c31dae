#!/usr/bin/env node
// Season views benchmark, in Debian's Chromium on the built pages with a fake shell:
//  - home: from the dashboard call to the last of 400 recent games painted, and the page's
//    script heap after it (with 60 games for comparison);
//  - champions: the view with ~170 champions (the fixture list repeated) and the counter table:
//    from the champion list's arrival to the first cards painted, from the season-only switch to
//    every card painted, and the script heap after it.
// Figures only; nothing here passes or fails.
//
// usage: node bench/ui/season_views.mjs [runs]     (QM_BENCH_PAGES=<built folder> reuses a build)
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
const root = process.env.QM_BENCH_PAGES || (await buildPages());
const server = await servePages(root);
const browser = await launchChromium();
const mib = (bytes) => (bytes / 1048576).toFixed(1);

// --- Answers shaped like the backend's (about 12.8 KB per game, most of it participants).
const CHAMPS = [
  "Aatrox",
  "Ahri",
  "Akali",
  "Ashe",
  "Brand",
  "Caitlyn",
  "Darius",
  "Ezreal",
  "Garen",
  "Jinx",
];
const POSITIONS = ["TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"];
function participant(index, local) {
  return {
    puuid: `p-${index}`,
    is_local: local,
    summoner_name: `Player ${index}`,
    champion_name: CHAMPS[index % 10],
    individual_position: POSITIONS[index % 5],
    kills: 5,
    deaths: 4,
    assists: 8,
    items: [3020, 3089, 3157, 3135, 0, 1058, 3340],
    spells: ["SummonerFlash", "SummonerDot"],
    runes: [
      "perk-images/Styles/Domination/Electrocute/Electrocute.png",
      "perk-images/Styles/Sorcery/Transcendence/Transcendence.png",
    ],
    performance_rank: "A",
    score: 7.2,
    total_damage_dealt_to_champions: 21000,
    total_heal: 3000,
    vision_score: 22,
    gold_earned: 12000,
    total_minions_killed: 180,
    neutral_minions_killed: 12,
    damage_self_mitigated: 15000,
    padding: "x".repeat(900),
  };
}
function game(index, now) {
  const allies = Array.from({ length: 5 }, (_, n) => participant(n, n === 0));
  const enemies = Array.from({ length: 5 }, (_, n) => participant(n + 5, false));
  return {
    id: `LA1_${100000 + index}`,
    win: index % 3 !== 0,
    timestamp: now - index * 5_400_000,
    duration: 1800,
    champion_name: CHAMPS[index % 10],
    kills: 6,
    deaths: 3,
    assists: 9,
    cs: 190,
    gold: 12500,
    total_damage_dealt_to_champions: 23000,
    vision_score: 24,
    score: 7.5,
    performance_rank: ["S+", "A", "B", "C"][index % 4],
    role: "MIDDLE",
    items: [3020, 0, 3089, 3157, 0, 3135, 3340],
    spells: allies[0].spells,
    runes: allies[0].runes,
    participants: { allies, enemies },
    team_objectives: {
      allies: { tower: 5, dragon: 2, baron: 1, inhibitor: 1, rift_herald: 1, horde: 3 },
      enemies: { tower: 3, dragon: 1, baron: 0, inhibitor: 0, rift_herald: 0, horde: 3 },
    },
  };
}
function dashboard(games) {
  const now = Date.now();
  return {
    ranked_leagues: [
      {
        queue_type: "RANKED_SOLO_5x5",
        tier: "GOLD",
        rank: "I",
        league_points: 60,
        wins: 210,
        losses: 190,
        win_rate: 52.5,
      },
    ],
    ranked_summary: {
      total_ranked_games: games,
      overall_win_rate: 55,
      combat_rating: 64,
      avg_kda: 3.4,
      avg_cs_per_min: 6.9,
      avg_gold_share: 24,
      avg_map_pressure: 61,
      avg_objective_participation: 52,
      avg_vision_efficiency: 44,
      benchmarks: { kda: 3, cs: 7, vision: 50, objectives: 50, gold: 25, pressure: 60 },
    },
    top_champions: CHAMPS.map((name, n) => ({
      champion_id: [266, 103, 84, 22, 63, 51, 122, 81, 86, 222][n],
      champion_name: name,
      games_played: 40 - n,
      wins: 22 - n,
      win_rate: 55 - n,
      win_streak: n % 3,
      kda: 3.2,
      kills: 6,
      deaths: 4,
      assists: 7,
      cs: 6.8,
    })),
    recent_games: Array.from({ length: games }, (_, n) => game(n, now)),
  };
}

// ~170 champions: the fixture list repeated under new ids and keys.
function widenChampionList(body) {
  const document = JSON.parse(Buffer.from(body).toString("utf8"));
  const originals = Object.values(document.data);
  const data = {};
  for (let copy = 0; Object.keys(data).length < 170; copy++) {
    for (const champion of originals) {
      if (Object.keys(data).length >= 170) break;
      const id = copy === 0 ? champion.id : `${champion.id}${copy}`;
      data[id] = {
        ...champion,
        id,
        key: copy === 0 ? champion.key : String(Number(champion.key) + 1000 * copy),
        name: copy === 0 ? champion.name : `${champion.name} ${copy}`,
      };
    }
  }
  return Buffer.from(JSON.stringify({ ...document, data }));
}

async function openContext(script, { wideChampions = false } = {}) {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 800 },
    locale: "es-MX",
  });
  for (const host of Object.values(SERVICE_HOSTS)) {
    await context.route(`${host}/**`, (route) => {
      const url = route.request().url();
      const answer = serveOutside(url);
      const body =
        wideChampions && answer.status === 200 && /\/champion\.json$/.test(url)
          ? widenChampionList(answer.body)
          : Buffer.from(answer.body);
      return route.fulfill({ status: answer.status, contentType: answer.type, body });
    });
  }
  await context.addInitScript({
    content: `(${installFakeShell.toString()})(window, ${JSON.stringify(script)});`,
  });
  const page = await context.newPage();
  await page.goto(`${server.origin}/__harness/blank`);
  const account = {
    puuid: "bench",
    game_name: "Vantrel",
    tag_line: "LAN",
    profile_icon_id: 4568,
    summoner_level: 1,
  };
  await page.evaluate(
    (state) => localStorage.setItem("quillmere-storage", JSON.stringify({ state, version: 0 })),
    {
      summonerData: account,
      selectedRegion: "la1",
      recentAccounts: [],
    },
  );
  return { context, page };
}

// Marks the page's time when a selector first matches (and the count reaches `count`).
const WATCH = `
  window.__marks = {};
  window.__watch = (name, selector, count = 1) => {
    const check = () => {
      if (window.__marks[name] === undefined && document.querySelectorAll(selector).length >= count) {
        requestAnimationFrame(() => requestAnimationFrame(() => (window.__marks[name] = performance.now())));
        return true;
      }
      return false;
    };
    if (check()) return;
    const observer = new MutationObserver(() => check() && observer.disconnect());
    observer.observe(document, { childList: true, subtree: true, attributes: true });
  };`;

async function heapUsed(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("HeapProfiler.collectGarbage");
  const { usedSize } = await cdp.send("Runtime.getHeapUsage");
  await cdp.detach();
  return usedSize;
}

async function homeRun(games) {
  const { context, page } = await openContext({
    get_dashboard: { value: dashboard(games) },
    get_champion_mastery: { value: [] },
  });
  await context.addInitScript({ content: WATCH });
  await page.addInitScript(() => {
    const start = () => {
      window.__watch("loading", '[data-view="home"][data-state="loading"]');
      window.__watch("ready", '[data-view="home"][data-state="ready"]');
      window.__watch("firstGames", '[data-testid="recent-game"]');
      window.__watch(
        "painted",
        '[data-testid="recent-game"]',
        Number(localStorage.getItem("bench-games")),
      );
    };
    document.readyState === "loading"
      ? document.addEventListener("DOMContentLoaded", start)
      : start();
  });
  await page.evaluate((n) => localStorage.setItem("bench-games", String(n)), games);
  await page.goto(`${server.origin}/index.html#/`);
  await page.waitForFunction(() => window.__marks?.painted !== undefined, null, {
    timeout: 120_000,
  });
  const marks = await page.evaluate(() => window.__marks);
  const heap = await heapUsed(page);
  await context.close();
  const since = (mark) => mark - (marks.loading ?? 0);
  return {
    render: since(marks.painted),
    first: since(marks.firstGames),
    answer: since(marks.ready),
    heap,
  };
}

async function championsRun() {
  const { context, page } = await openContext(
    {
      get_dashboard: { value: dashboard(20) },
      get_champion_mastery: {
        value: [{ champion_id: 266, champion_points: 120000, champion_level: 7 }],
      },
    },
    { wideChampions: true },
  );
  await context.addInitScript({ content: WATCH });
  await page.addInitScript(() => {
    const start = () => {
      window.__watch("loading", '[data-view="champions"][data-state="loading"]');
      window.__watch(
        "first",
        '[data-view="champions"]:not([data-state="loading"]) [data-testid="champion-card"]',
      );
    };
    document.readyState === "loading"
      ? document.addEventListener("DOMContentLoaded", start)
      : start();
  });
  await page.goto(`${server.origin}/index.html#/campeones`);
  await page.waitForFunction(() => window.__marks?.first !== undefined, null, { timeout: 120_000 });
  await page.evaluate(() => {
    window.__switched = performance.now();
    window.__watch("all", '[data-testid="champion-card"]', 170);
  });
  await page.getByTestId("season-only").click();
  await page.waitForFunction(() => window.__marks?.all !== undefined, null, { timeout: 120_000 });
  const marks = await page.evaluate(() => ({ ...window.__marks, switched: window.__switched }));
  const heap = await heapUsed(page);
  await context.close();
  return { first: marks.first - (marks.loading ?? 0), all: marks.all - marks.switched, heap };
}

console.log(`Season views (median of ${runs} runs, Chromium, 1280x800)`);
for (const games of [60, 400]) {
  const results = [];
  for (let i = 0; i < runs; i++) results.push(await homeRun(games));
  console.log(
    `home, ${String(games).padStart(3)} games: answer in the view ${median(results.map((r) => r.answer)).toFixed(0)} ms, first games painted ${median(results.map((r) => r.first)).toFixed(0)} ms, last game painted ${median(results.map((r) => r.render)).toFixed(0)} ms (after the call); script heap after ${mib(median(results.map((r) => r.heap)))} MiB  (runs: ${results.map((r) => r.render.toFixed(0)).join(", ")})`,
  );
}
{
  const results = [];
  for (let i = 0; i < runs; i++) results.push(await championsRun());
  console.log(
    `champions, 170: list to first cards ${median(results.map((r) => r.first))
      .toFixed(0)
      .padStart(
        5,
      )} ms; season-only off to 170 cards ${median(results.map((r) => r.all)).toFixed(0)} ms; script heap after ${mib(median(results.map((r) => r.heap)))} MiB  (runs: ${results.map((r) => `${r.first.toFixed(0)}/${r.all.toFixed(0)}`).join(", ")})`,
  );
}
console.log(
  `load average while measuring: ${loadavg()
    .map((l) => l.toFixed(1))
    .join(" ")}`,
);
await browser.close();
await server.close();
if (!process.env.QM_BENCH_PAGES)
  (await import("node:fs")).rmSync(root, { recursive: true, force: true });
