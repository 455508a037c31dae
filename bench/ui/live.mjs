#!/usr/bin/env node
// Live view benchmark, in Debian's Chromium with the built pages, the fake shell and the
// static-data fixtures: the script time of one live-game poll (the answer of a 30-minute game:
// ten players with full items, 67 events, arriving every poll with two more seconds and one
// more event) from the answer's arrival to the redrawn screen, and the script time of one
// champion-select countdown tick and of one game-clock tick. The polls are measured twice: with
// the events keeping their times, as a game's do (one event every two seconds, so the newest is
// at the answer's time and the older ones stay as they were), and with every event's time moving
// on each answer (five seconds apart from the newest), which redraws every feed row: the worst
// case. Script time is Chromium's own ScriptDuration metric, taken once the page's call waits
// and the answer's text is made, and again when the screen shows it: the answer reaches the page
// as the shell's reply does, as text in a DOM event. The polls are also measured as this file
// measured them before, through the fake shell's test binding, whose window also held the test
// driver's rebuilding of the answer in the page, the fake shell's writing of it as text and the
// clock ticks while the page's next call was awaited. Prints the median and every run; it
// asserts nothing.
//
// usage: node bench/ui/live.mjs [runs]       QM_E2E_PAGES=<folder> reuses a page build
import { loadavg } from "node:os";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const ui = fileURLToPath(new URL("../../ui/", import.meta.url));
const load = (path) => import(new URL(path, `file://${ui}`).href);
const { buildPages } = await load("e2e/harness/build.mjs");
const { servePages } = await load("e2e/harness/server.mjs");
const { launchChromium } = await load("e2e/harness/browser.mjs");
const { installFakeShell } = await load("e2e/fake-shell.mjs");
const { serveOutside, SERVICE_HOSTS } = await load("fixtures/static-data/index.mjs");
createRequire(ui);

const runs = Number(process.argv[2] ?? 15);
const account = {
  puuid: "bench",
  game_name: "Vantrel",
  tag_line: "LAN",
  profile_icon_id: 4568,
  summoner_level: 1,
};
const CHAMPIONS = [
  "Ahri",
  "Garen",
  "Lee Sin",
  "Jinx",
  "Thresh",
  "Darius",
  "Vi",
  "Zed",
  "Caitlyn",
  "Lulu",
];
const NAMES = [
  "Vantrel#LAN",
  "하늘빛#KR1",
  "ΑΘΗΝΑ#GR",
  "ＦＵＬＬ#JP",
  "Мороз#RU",
  "Mañana Sin Fin#LAN",
  "Bo#EUW",
  "Cy#NA1",
  "Da#OCE",
  "Ek#BR1",
];
const EVENTS = [
  "ChampionKill",
  "ChampionKill",
  "TurretKilled",
  "DragonKill",
  "ChampionKill",
  "HeraldKill",
];

function game(time, extra, spacing) {
  const events = [];
  const total = 67 + extra;
  for (let i = 0; i < total; i++) {
    const name = EVENTS[i % EVENTS.length];
    events.push({
      event_id: i + 1,
      event_name: name,
      // The newest at the answer's time, `spacing` seconds apart: the feed shows its full twelve.
      event_time: Math.max(0, time - (total - 1 - i) * spacing),
      killer_name: NAMES[i % 10].split("#")[0],
      victim_name: name === "ChampionKill" ? NAMES[(i + 5) % 10].split("#")[0] : null,
      assisters: [NAMES[(i + 1) % 10].split("#")[0], NAMES[(i + 2) % 10].split("#")[0]],
      dragon_type: name === "DragonKill" ? "Fire" : null,
      stolen: false,
      killer_champion: null,
      victim_champion: null,
      assister_champions: [null, null],
    });
  }
  return {
    game_time: time,
    game_mode: "CLASSIC",
    active_player_name: NAMES[0],
    players: NAMES.map((summoner_name, i) => ({
      summoner_name,
      champion_name: CHAMPIONS[i],
      level: 16,
      team: i < 5 ? "ORDER" : "CHAOS",
      is_dead: i === 7,
      respawn_timer: i === 7 ? 21.5 : 0,
      // Farm grows every poll, as in a real game, so every card is drawn again.
      scores: {
        kills: i,
        deaths: 3,
        assists: 9,
        creep_score: Math.floor(time / 9) + i,
        ward_score: 20 + i,
      },
      items: [1001, 3078, 3031, 3071, 3053, 3047, 3340].map((item_id, slot) => ({
        item_id,
        display_name: `Item ${item_id}`,
        slot,
      })),
    })),
    events,
  };
}

const champSelect = {
  is_active: true,
  is_in_game: false,
  phase: "BAN_PICK",
  time_left: 600_000,
  my_team: [0, 1, 2, 3, 4].map((i) => ({
    summoner_id: `s${i}`,
    puuid: `p${i}`,
    game_name: NAMES[i].split("#")[0],
    tag_line: "LAN",
    assigned_position: "MIDDLE",
    champion_id: [103, 86, 64, 222, 412][i],
    top_champions: [],
    tags: [],
    is_local_player: i === 0,
    matchup_history: [],
    synergy_history: [],
    current_champ_stats:
      i === 0 ? { games: 31, wins: 19, avg_kills: 6.3, avg_deaths: 4.8, avg_assists: 7.1 } : null,
  })),
  their_team: [5, 6, 7, 8, 9].map((i) => ({
    summoner_id: `e${i}`,
    puuid: `ep${i}`,
    game_name: NAMES[i].split("#")[0],
    tag_line: "X",
    assigned_position: "",
    champion_id: [122, 254, 238, 51, 117][i - 5],
    top_champions: [{ champion_id: 122, champion_name: "Darius", games_played: 20 }],
    tags: [],
    is_local_player: false,
    matchup_history: [],
    synergy_history: [],
    current_champ_stats: null,
  })),
  my_bans: [157, 238, 200, 555, 1],
  their_bans: [67, 84, 121, 89, 0],
};
const runePages = [8000, 8100, 8200].map((primary, i) => ({
  id: i + 1,
  name: `Page ${i}`,
  isEditable: true,
  primaryStyleId: primary,
  subStyleId: 8300,
  selectedPerkIds: [8010, 9111, 9104, 8014, 8304, 8347, 5008, 5002, 5001],
}));

const root = process.env.QM_E2E_PAGES || (await buildPages());
const server = await servePages(root);
const browser = await launchChromium();
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const report = (name, list, goal) =>
  console.log(
    `${name.padEnd(44)}${median(list).toFixed(2).padStart(8)} ms  (goal ${goal}; runs: ${list.map((t) => t.toFixed(2)).join(", ")})`,
  );

// Resolves once the element's text satisfies the test; only DOM mutations wake it, so waiting
// adds next to nothing to the script time measured.
const textChange = (page, selector, text, equal) =>
  page.evaluate(
    ([selector, text, equal]) =>
      new Promise((resolve) => {
        const done = () => {
          const now = document.querySelector(selector)?.textContent;
          return equal ? now === text : now !== undefined && now !== text;
        };
        if (done()) return resolve();
        const observer = new MutationObserver(() => {
          if (done()) {
            observer.disconnect();
            resolve();
          }
        });
        observer.observe(document.body, { subtree: true, childList: true, characterData: true });
      }),
    [selector, text, equal],
  );

async function open(reply, { holdLiveGame = false } = {}) {
  const context = await browser.newContext({
    viewport: { width: 1600, height: 1000 },
    locale: "es-MX",
  });
  // Before the fake shell: the live-game calls are held in the page and answered there with a
  // text made before the measured window, as the shell's reply arrives.
  if (holdLiveGame) await context.addInitScript({ content: HOLD_LIVE_GAME });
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
  await context.exposeBinding("__benchReply", (_source, call) => reply(call));
  await context.addInitScript({
    content: `(${installFakeShell.toString()})(window, null, (call) => window.__benchReply(call));`,
  });
  // The page background's decorative drift runs on its own timer; it is no part of these figures.
  await context.addInitScript({
    content: `document.addEventListener("DOMContentLoaded", () => {
  const style = document.createElement("style");
  style.textContent = '[data-testid="page-background"] { display: none !important; }';
  document.head.appendChild(style);
});`,
  });
  const page = await context.newPage();
  await page.goto(`${server.origin}/__harness/blank`);
  await page.evaluate(
    (value) => localStorage.setItem("quillmere-storage", value),
    JSON.stringify({
      state: { summonerData: account, selectedRegion: "la1", recentAccounts: [] },
      version: 0,
    }),
  );
  await page.goto(`${server.origin}/index.html#/partidas-vivo`);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const scriptMs = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return metrics.find((m) => m.name === "ScriptDuration").value * 1000;
  };
  return { context, page, scriptMs };
}

// The live-game calls held in the page: the shell's bridge answers a call with the reply's text
// in a DOM event, which the page parses once. Through the fake shell's test binding the answer
// is instead sent as an object, rebuilt in the page by the test driver's own script and turned
// back into text by the fake shell: work of the harness, not of the page, counted in the page's
// script time as well.
const HOLD_LIVE_GAME = `(() => {
  const held = [];
  window.addEventListener("quillmere:call", (event) => {
    if (typeof event.detail !== "string" || !event.detail.includes('"get_in_game_data"')) return;
    event.stopImmediatePropagation();
    held.push(JSON.parse(event.detail).id);
  }, true);
  window.__benchHeld = () => held.length;
  window.__benchAnswer = () => {
    const id = held.shift();
    const text = window.__benchNext;
    document.dispatchEvent(new CustomEvent("quillmere:reply", { detail: '{"id":' + id + ',"reply":{"ok":true,"value":' + text + "}}" }));
  };
})();`;

// One poll as the shell delivers it: the call is already waiting and the answer's text made
// before the window opens, which then holds only the page's work, from the reply's arrival to
// the redrawn screen.
async function shellPolls(spacing, title) {
  let time = 1800;
  let extra = 0;
  const { context, page, scriptMs } = await open(
    async ({ name }) => {
      if (name === "get_champ_select")
        return {
          value: {
            ...champSelect,
            is_active: false,
            is_in_game: true,
            my_team: [],
            their_team: [],
          },
        };
      return { value: null };
    },
    { holdLiveGame: true },
  );
  const answerNext = async () => {
    await page.waitForFunction(() => window.__benchHeld() > 0, null, {
      timeout: 60_000,
      polling: 50,
    });
    await page.evaluate(
      (text) => (window.__benchNext = text),
      JSON.stringify(game(time, extra, spacing)),
    );
  };
  await page.getByRole("button", { name: "Real" }).click();
  await answerNext();
  await page.evaluate(() => window.__benchAnswer());
  await page.locator('[data-screen="live-game"]').waitFor({ timeout: 60_000 });

  const polls = [];
  for (let i = 0; i < runs; i++) {
    time += 2;
    extra += 1;
    const expected = `${String(Math.floor(time / 60)).padStart(2, "0")}:${String(time % 60).padStart(2, "0")}`;
    await answerNext();
    const before = await scriptMs();
    await page.evaluate(() => window.__benchAnswer());
    await textChange(page, '[data-testid="feed-row"] [data-testid="feed-time"]', expected, true);
    polls.push((await scriptMs()) - before);
  }
  report(title, polls, "< 8 ms");
  await context.close();
}

// --- One poll of the live game, through the fake shell's binding (the figure printed before).
async function polls(spacing, title, withClock) {
  let time = 1800;
  let extra = 0;
  let release;
  let gate = Promise.resolve();
  const { context, page, scriptMs } = await open(async ({ name }) => {
    if (name === "get_champ_select")
      return {
        value: { ...champSelect, is_active: false, is_in_game: true, my_team: [], their_team: [] },
      };
    if (name !== "get_in_game_data") return { value: null };
    await gate;
    return { value: game(time, extra, spacing) };
  });
  await page.getByRole("button", { name: "Real" }).click();
  await page.locator('[data-screen="live-game"]').waitFor({ timeout: 60_000 });

  const polls = [];
  for (let i = 0; i < runs; i++) {
    gate = new Promise((resolve) => (release = resolve));
    time += 2;
    extra += 1;
    const expected = `${String(Math.floor(time / 60)).padStart(2, "0")}:${String(time % 60).padStart(2, "0")}`;
    const before = await scriptMs();
    release();
    await textChange(page, '[data-testid="feed-row"] [data-testid="feed-time"]', expected, true);
    polls.push((await scriptMs()) - before);
  }
  report(title, polls, "< 8 ms");

  if (withClock) {
    // The game clock alone: no answer is released meanwhile.
    gate = new Promise((resolve) => (release = resolve));
    const ticks = [];
    for (let i = 0; i < runs; i++) {
      const shown = await page.getByTestId("game-clock").innerText();
      const before = await scriptMs();
      await textChange(page, '[data-testid="game-clock"]', shown, false);
      ticks.push((await scriptMs()) - before);
    }
    report("one game-clock tick", ticks, "re-renders only the clock");
  }
  release();
  await context.close();
}

console.log(`\nLive view, script time (Chromium ScriptDuration; median of ${runs})`);
await shellPolls(2, "one live-game poll (10 cards, 67+ events)");
await shellPolls(5, "the same, every event's time moving");
console.log(
  "the same polls through the fake shell's test binding, as measured before (harness work included):",
);
await polls(2, "one live-game poll, through the binding", true);
await polls(5, "all event times moving, through the binding", false);

// --- One countdown tick of the champion select (with the rune trees drawn).
{
  const { context, page, scriptMs } = await open(async ({ name }) => {
    if (name === "get_champ_select") return { value: champSelect };
    if (name === "get_champion_runes") return { value: runePages };
    if (name === "get_in_game_data") return { error: "Partida no activa" };
    return { value: null };
  });
  await page.getByRole("button", { name: "Real" }).click();
  await page.getByTestId("rune-recommendation").waitFor({ timeout: 60_000 });
  const ticks = [];
  for (let i = 0; i < runs; i++) {
    const shown = await page.getByTestId("countdown").innerText();
    const before = await scriptMs();
    await textChange(page, '[data-testid="countdown"]', shown, false);
    ticks.push((await scriptMs()) - before);
  }
  report("one countdown tick (champion select)", ticks, "< 2 ms");
  await context.close();
}

console.log(
  `load average while measuring: ${loadavg()
    .map((l) => l.toFixed(1))
    .join(" ")}`,
);
await browser.close();
await server.close();
if (!process.env.QM_E2E_PAGES)
  (await import("node:fs")).rmSync(root, { recursive: true, force: true });
