// The analysis tab in the real program: the demo account's newest match opened in the timeline,
// its fights, trades and key moments read from the highlights, and one of them replayed on the map.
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

test("the newest match's analysis lists its fights and replays one on the map", async () => {
  const { app } = demo;
  await app.eval("location.hash = '#/historial'; return true;");
  await app.waitFor(
    "return document.querySelector('[data-view=history][data-state=ready] [data-slot=history-row]') !== null;",
    {
      what: "the history's first page drawn",
    },
  );
  await app.click("[data-slot=history-row]");
  await app.waitFor(
    "return document.querySelector('[data-view=match-detail][data-state=ready]') !== null;",
    { what: "the match detail" },
  );
  await app.click("[data-view=match-detail] [data-slot=view-details]");
  await app.waitFor(
    "return document.querySelector('[data-view=match-timeline][data-state=ready] [data-slot=analysis-tab]') !== null;",
    {
      what: "the timeline's analysis tab",
    },
  );
  // Every player selected, so the lists are the whole analysis.
  await app.clickText("Seleccionar Todo", { selector: "[data-slot=selector-bar] button" });
  const lists = await app.waitFor(
    `if (document.querySelector('[data-slot=analysis-tab]').dataset.selected !== '1,2,3,4,5,6,7,8,9,10') return null;
     const count = (slot) => document.querySelectorAll('[data-slot=' + slot + ']').length;
     const section = (slot) => Number(document.querySelector('[data-slot=highlights-' + slot + '] [data-slot=section-count]').textContent);
     return { fights: count('fight-entry'), trades: count('trade-entry'), moments: count('moment-entry'),
              counted: [section('fights'), section('trades'), section('moments')],
              text: document.querySelector('[data-slot=highlights-panel]').innerText };`,
    { what: "the highlights with every player selected" },
  );
  assert.deepEqual(lists.counted, [lists.fights, lists.trades, lists.moments]);
  assert.ok(lists.fights + lists.trades > 0, `fights ${lists.fights}, trades ${lists.trades}`);
  assert.doesNotMatch(lists.text, /NaN|Infinity|undefined/);

  await app.click(lists.fights > 0 ? "[data-slot=fight-entry]" : "[data-slot=trade-entry]");
  const markers = await app.waitFor(
    "const n = document.querySelectorAll('[data-slot=map-marker][data-type=participant], [data-slot=map-marker][data-type=kill]').length; return n > 0 ? n : null;",
    { what: "the champions drawn on the map" },
  );
  assert.ok(markers <= 10, `participant markers: ${markers}`);
  await app.click("[data-slot=replay-play]");
  await app.waitFor(
    "return document.querySelector('[data-slot=elapsed]').textContent !== '00:00';",
    { what: "the replay clock running" },
  );
  await app.screenshot("real-app-replay");
});
