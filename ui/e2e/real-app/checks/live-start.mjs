// The live view where a match is already on when the program starts, and its sample: the
// program started again during a champion select opens the real select by itself, its ban
// suggestions leave out what is banned or picked, and the sample's import button writes
// nothing into the client; failed analyses read as unavailable.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { DEMO_ACCOUNT, openDemo, restartApp } from "../drive.mjs";

let demo;
before(async () => (demo = await openDemo({ account: DEMO_ACCOUNT, env: { LANG: "C.UTF-8" } })));
after(() => demo?.stop());

const puts = (requests) =>
  requests.filter(
    (r) =>
      r.sim === "game_client" && r.method === "PUT" && r.path.startsWith("/lol-perks/v1/pages"),
  );

test("the sample's import button is disabled, says why, and writes nothing", async () => {
  const { app, peers } = demo;
  const from = (await peers.ctl("log")).next;
  await app.eval("location.hash = '#/partidas-vivo'; return true;");
  await app.waitFor(
    "return document.querySelector('[data-view=live][data-screen-name=preview_champ_select]') !== null;",
    {
      what: "the sample champion select",
    },
  );
  const button = await app.waitFor(
    `const b = document.querySelector('[data-testid=rune-import]');
     return b && { disabled: b.disabled, preview: b.hasAttribute('data-preview') };`,
    { what: "the sample's import button" },
  );
  assert.deepEqual(button, { disabled: true, preview: true });
  await app.eval(
    "document.querySelector('[data-testid=rune-import-preview]').focus(); return true;",
  );
  const tip = await app.text("[data-testid=rune-import-tooltip]");
  assert.equal(tip, "Solo se importa en una selección de campeones real");
  // Clicks reach neither the button nor the client.
  await app.eval(
    "document.querySelector('[data-testid=rune-import]').click(); document.querySelector('[data-testid=rune-import-preview]').click(); return true;",
  );
  await app.screenshot("real-app-live-sample-import");
  // The runes query of the sample never asks the client either; a poll of the view comes and goes.
  await app.waitFor(
    "return document.querySelector('[data-testid=rune-import]')?.dataset.state === 'idle';",
    { what: "the button at rest" },
  );
  const { requests } = await peers.ctl(`log ${from}`);
  assert.deepEqual(puts(requests), []);
});

test("started again during a champion select, the program opens it by itself without a phase event", async () => {
  const { peers } = demo;
  await demo.app.eval("location.hash = '#/'; return true;");
  await peers.ctl("goto 40");
  // Held there, the client sends no further phase event: the new program only learns of the
  // select by asking.
  const app = await restartApp(demo, { env: { LANG: "C.UTF-8" } });
  await app.waitFor("return location.hash === '#/partidas-vivo';", {
    what: "the move to the live view at start",
  });
  await app.waitFor(
    "return document.querySelector('[data-view=live][data-screen-name=champ_select]') !== null;",
    {
      what: "the real champion select",
    },
  );
  assert.equal(await app.text("[data-testid=local-riot-id]"), "Vantrel#LAN");
  await app.screenshot("real-app-live-started-in-select");
});

test("ban suggestions name no champion already banned or picked", async () => {
  const { app } = demo;
  const seen = await app.waitFor(
    `const ids = (selector, attribute) => [...document.querySelectorAll(selector)].map((e) => Number(e.getAttribute(attribute))).filter((id) => id > 0);
     const suggested = ids('[data-testid=ban-suggestion]', 'data-id');
     const bans = ids('[data-testid=ban-slot]', 'data-id');
     const picks = ids('[data-testid=champion-row]', 'data-champion-id');
     const local = Number(document.querySelector('[data-testid=local-card]')?.dataset.championId ?? 0);
     return suggested.length > 0 && bans.length > 0 && picks.length > 0 && { suggested, taken: [...bans, ...picks, local] };`,
    { what: "ban suggestions beside bans and picks" },
  );
  for (const id of seen.suggested)
    assert.ok(
      !seen.taken.includes(id),
      `${id} is suggested but banned or picked (${seen.taken.join(", ")})`,
    );
  await app.screenshot("real-app-live-ban-suggestions");
});

test("failed analyses read as unavailable, not as no history", async () => {
  const { app, peers } = demo;
  await peers.ctl("set analysis-fail always");
  try {
    const text = await app.text("[data-testid=local-card] [data-testid=analysis-unavailable]");
    assert.equal(text, "Análisis no disponible");
    const rows = await app.waitFor(
      `const rows = [...document.querySelectorAll('[data-testid=champion-row]:not([data-empty])')];
       return rows.length > 0 && rows.every((row) => row.querySelector('[data-testid=row-history-unavailable]')) && rows.length;`,
      { what: "every filled row saying the records are unavailable" },
    );
    assert.ok(rows > 0);
    assert.doesNotMatch(
      await app.eval("return document.querySelector('[data-view=live]').innerText;"),
      /Sin datos|Sin historial/,
    );
    await app.screenshot("real-app-live-analysis-unavailable");
  } finally {
    await peers.ctl("set analysis-fail off");
  }
});
