// The live view and the overlay in the real program, against the scripted match: the program
// opens the live view by itself on the champion select and shows the real players (also with
// hidden enemies), a rune import writes the simulated client's page, the game shows its clock,
// ten cards and the feed, and the overlay's shortcuts show the HUD and let a panel be dragged,
// whose place survives a restart.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { DEMO_ACCOUNT, openDemo, restartApp, waitUntil } from "../drive.mjs";

let demo;

before(async () => {
  demo = await openDemo({ account: DEMO_ACCOUNT, env: { LANG: "C.UTF-8" } });
});
after(async () => demo?.stop());

const subscribed = () =>
  waitUntil(async () => (await demo.peers.ctl("status")).subscriptions.length > 0, {
    what: "the program's event socket",
  });

const xdotool = (...args) => execFileSync("xdotool", args, { stdio: "ignore" });

// The live view's screen once it shows what the query holds.
const screenIs = (name) =>
  demo.app.waitFor(
    `return document.querySelector('[data-view=live][data-screen-name="${name}"]') !== null;`,
    {
      what: `the live view's ${name} screen`,
    },
  );

test("a champion select with bans and picks shows its players, with no sample in between", async () => {
  const { app, peers } = demo;
  await subscribed();
  await peers.ctl("goto 40");
  await app.waitFor("return location.hash === '#/partidas-vivo';", {
    what: "the move to the live view",
  });
  // Opened by the program, the view shows the real champion select, not its sample.
  await screenIs("champ_select");
  const riotId = await app.text("[data-testid=local-riot-id]");
  assert.equal(riotId, "Vantrel#LAN");
  const bans = await app.waitFor(
    `const ids = [...document.querySelectorAll('[data-testid=own-bans] [data-testid=ban-slot]')].map((s) => Number(s.dataset.id));
     return ids.some((id) => id > 0) && ids;`,
    { what: "the bans row" },
  );
  assert.equal(bans.length, 5);
  const rows = await app.eval(
    "return [...document.querySelectorAll('[data-testid=enemy-list] [data-testid=champion-row]')].length;",
  );
  assert.equal(rows, 5);
  assert.doesNotMatch(
    await app.eval("return document.querySelector('[data-view=live]').innerText;"),
    /NaN|liveGame\./,
  );
  await app.screenshot("real-app-live-champ-select");
});

test("hidden enemies still give five enemy rows", async () => {
  const { app, peers } = demo;
  await peers.ctl("set hide-enemies on");
  await peers.ctl("goto 48");
  await app.waitFor(
    `const rows = [...document.querySelectorAll('[data-testid=enemy-list] [data-testid=champion-row]')];
     return rows.length === 5 && rows.some((row) => row.hasAttribute('data-empty'));`,
    { what: "the enemy list with hidden players" },
  );
  assert.equal(await app.exists("[data-testid=local-card]"), true);
  await app.screenshot("real-app-live-hidden-enemies");
  await peers.ctl("set hide-enemies off");
});

test("a rune import writes the client's page and names the page it replaces", async () => {
  const { app, peers } = demo;
  const target = await app.waitFor(
    "const b = document.querySelector('[data-testid=rune-import]'); return b && b.dataset.state === 'idle' && b.dataset.target;",
    { what: "the import button naming its page" },
  );
  const from = (await peers.ctl("log")).next;
  await app.click("[data-testid=rune-import]");
  await app.waitFor(
    "return document.querySelector('[data-testid=rune-import]')?.dataset.state === 'success';",
    {
      what: "the import's success",
    },
  );
  const { requests } = await peers.ctl(`log ${from}`);
  const put = requests.find(
    (r) =>
      r.sim === "game_client" && r.method === "PUT" && r.path.startsWith("/lol-perks/v1/pages/"),
  );
  assert.ok(
    put,
    `a PUT of a rune page among ${requests.map((r) => `${r.method} ${r.path}`).join(", ")}`,
  );
  const body = JSON.parse(put.body);
  assert.match(body.name, /^Quillmere — /);
  assert.equal(body.selectedPerkIds.length, 9);
  // The pages are read again: the next import replaces the page just written.
  const next = await app.waitFor(
    "const t = document.querySelector('[data-testid=rune-import]')?.dataset.target; return t && t.startsWith('Quillmere — ') && t;",
    { what: "the import button naming the page just written" },
  );
  assert.equal(next, body.name);
  assert.notEqual(target, "");
});

test("the game shows its clock, ten cards and the feed", async () => {
  const { app, peers } = demo;
  await peers.ctl("goto 100");
  await screenIs("in_game");
  await app.waitFor(
    "return document.querySelectorAll('[data-testid=player-card]').length === 10;",
    { what: "ten player cards" },
  );
  const clock = await app.text("[data-testid=game-clock]");
  const [minutes] = clock.split(":").map(Number);
  assert.ok(minutes >= 6, `clock ${clock}`);
  await app.waitFor("return document.querySelectorAll('[data-testid=feed-row]').length > 0;", {
    what: "the events feed",
  });
  assert.equal(
    await app.eval(
      "return document.querySelectorAll('[data-testid=my-team] [data-active]').length;",
    ),
    1,
  );
  assert.doesNotMatch(
    await app.eval("return document.querySelector('[data-view=live]').innerText;"),
    /NaN|liveGame\./,
  );
  await app.screenshot("real-app-live-game");
});

test("a main window covered by the game rests, keeps its timers and draws again once uncovered", async () => {
  const { app } = demo;
  const clock = () => app.text("[data-testid=game-clock]");
  const cover = spawn(
    "xmessage",
    ["-geometry", "1920x1080+0+0", "-title", "game stand-in", "in game"],
    { stdio: "ignore" },
  );
  try {
    await app.waitFor("return document.visibilityState === 'hidden';", {
      what: "the covered main window taken off the screen",
    });
    const shown = await clock();
    await app.waitFor(
      `return document.querySelector('[data-testid=game-clock]')?.textContent !== ${JSON.stringify(shown)};`,
      {
        what: "the clock going on while covered",
      },
    );
  } finally {
    cover.kill();
  }
  await app.waitFor("return document.visibilityState === 'visible';", {
    what: "the uncovered main window shown again",
  });
  const shown = await clock();
  await app.waitFor(
    `return document.querySelector('[data-testid=game-clock]')?.textContent !== ${JSON.stringify(shown)};`,
    {
      what: "the clock going on once uncovered",
    },
  );
  await app.screenshot("real-app-live-uncovered");
});

const overlay = (script, what) => demo.app.waitFor(script, { window: "overlay", what });

test("the overlay shortcut shows the HUD; the edit shortcut lets a panel be dragged; Escape ends it", async () => {
  const { app } = demo;
  xdotool("key", "ctrl+space");
  await overlay(
    `return document.querySelectorAll('[data-testid=overlay-panel-ally] [data-testid=player-card]').length === 5 &&
            document.querySelectorAll('[data-testid=overlay-panel-enemy] [data-testid=player-card]').length === 5;`,
    "the HUD with both teams",
  );
  const start = await overlay(
    `const r = document.querySelector('[data-testid=overlay-panel-ally]').getBoundingClientRect();
     return r.width > 0 && { x: Math.round(r.x), y: Math.round(r.y) };`,
    "the ally panel placed",
  );
  xdotool("key", "ctrl+shift+space");
  await overlay(
    "return document.querySelector('[data-testid=edit-bar]') !== null;",
    "the edit bar",
  );
  xdotool("mousemove", String(start.x + 30), String(start.y + 30));
  xdotool("mousedown", "1");
  for (const step of [1, 2, 3, 4, 5])
    xdotool("mousemove", String(start.x + 30 + step * 60), String(start.y + 30 + step * 40));
  xdotool("mouseup", "1");
  const stored = await overlay(
    "const v = localStorage.getItem('overlay-panel-pos:ally'); return v && JSON.parse(v);",
    "the dragged place stored",
  );
  assert.deepEqual(stored, { x: start.x + 300, y: start.y + 200 });
  await app.screenshot("real-app-overlay-edit", { window: "overlay" });
  xdotool("key", "Escape");
  await overlay(
    "return document.querySelector('[data-testid=edit-bar]') === null;",
    "edit mode ended by Escape",
  );
});

test("the panel's place survives a restart", async () => {
  await restartApp(demo, { env: { LANG: "C.UTF-8" } });
  xdotool("key", "ctrl+space");
  const place = await demo.app.waitFor(
    `const r = document.querySelector('[data-testid=overlay-panel-ally]')?.getBoundingClientRect();
     return r && r.width > 0 && { x: Math.round(r.x), y: Math.round(r.y) };`,
    { window: "overlay", what: "the ally panel after the restart" },
  );
  const stored = await demo.app.eval(
    "return JSON.parse(localStorage.getItem('overlay-panel-pos:ally'));",
    { window: "overlay" },
  );
  assert.deepEqual(place, stored);
  assert.notDeepEqual(place, { x: 12, y: 12 });
});
