// The season views in the real program: the demo account's home view reads its solo-queue rank
// and top champion from the simulated backend, and the top champion opens its detail.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { DEMO_ACCOUNT, openDemo } from "../drive.mjs";

let demo;

before(async () => {
  demo = await openDemo({ account: DEMO_ACCOUNT, env: { LANG: "C.UTF-8" } });
});
after(async () => {
  await demo?.stop();
});

test("the home view shows the demo account's rank and top champion, which opens its detail", async () => {
  const { app } = demo;
  await app.eval("location.hash = '#/'; return true;");
  const home = await app.waitFor(
    `const view = document.querySelector('[data-view=home][data-state=ready]');
     const rank = document.querySelector('[data-testid=solo-rank]');
     const champion = document.querySelector('[data-testid=champion-card] [data-testid=champion-name]');
     if (!view || !rank || !champion || champion.textContent.trim() === '') return null;
     return { rank: rank.innerText.trim(), champion: champion.textContent.trim(), text: view.innerText };`,
    { what: "the home view with the rank and the top champion drawn" },
  );
  assert.match(
    home.rank,
    /^(IRON|BRONZE|SILVER|GOLD|PLATINUM|EMERALD|DIAMOND|MASTER|GRANDMASTER|CHALLENGER|Sin rango)\b/,
  );
  assert.ok(home.champion.length > 0);
  assert.doesNotMatch(home.text, /NaN|Infinity|undefined|commandCenter\./);
  const { requests } = await demo.peers.ctl("log");
  assert.ok(
    requests.some((r) => r.sim === "backend" && r.path.startsWith("/api/dashboard")),
    "the dashboard came from the simulated backend",
  );
  await app.screenshot("real-app-home");

  await app.click("[data-testid=champion-card]");
  const name = await app.waitFor(
    "const e = document.querySelector('[data-testid=champion-detail] [data-testid=detail-name]'); return e ? e.textContent.trim() : null;",
    { what: "the champion detail" },
  );
  assert.equal(name.toLowerCase(), home.champion.toLowerCase());
  await app.waitFor(
    "return document.querySelector('[data-testid=build-block], [data-testid=builds-unavailable], [data-testid=builds-empty]') !== null;",
    { what: "the builds section settled" },
  );
  assert.doesNotMatch(
    await app.eval("return document.querySelector('[data-testid=champion-detail]').innerText;"),
    /NaN|undefined/,
  );
  await app.screenshot("real-app-champion-detail");
});
