// The match views in the real program: the demo account's history from the simulated backend,
// its newest match opened in the detail and then in the timeline, whose events tab is read.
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

test("the newest match of the history opens in the timeline, whose events tab tells it", async () => {
  const { app } = demo;
  await app.eval("location.hash = '#/historial'; return true;");
  const rows = await app.waitFor(
    "return document.querySelector('[data-view=history][data-state=ready]') && document.querySelectorAll('[data-slot=history-row]').length;",
    { what: "the history's first page drawn" },
  );
  assert.ok(rows > 0 && rows <= 10, `rows of the first page: ${rows}`);
  assert.doesNotMatch(
    await app.eval("return document.querySelector('[data-view=history]').innerText;"),
    /NaN|Infinity|undefined/,
  );
  await app.screenshot("real-app-history");

  await app.click("[data-slot=history-row]");
  await app.waitFor(
    "return document.querySelector('[data-view=match-detail][data-state=ready]') !== null;",
    { what: "the match detail" },
  );
  await app.click("[data-view=match-detail] [data-slot=view-details]");
  await app.waitFor(
    "return document.querySelector('[data-view=match-timeline][data-state=ready]') !== null;",
    {
      what: "the match's timeline loaded",
    },
  );
  assert.equal(await app.exists("[data-slot=timeline-error]"), false);

  await app.click("[data-slot=tab-events]");
  // The item names come from the static data after the view opens; the lane is complete once
  // its end card and some drawn cards are there.
  const summary = await app.waitFor(
    `const cards = [...document.querySelectorAll('[data-slot=event-card]')];
     const drawn = cards.filter((card) => card.querySelector('[data-slot=card-body]'));
     if (!cards.some((card) => card.dataset.type === 'end') || drawn.length === 0) return null;
     return { cards: cards.length, types: [...new Set(cards.map((card) => card.dataset.type))], text: drawn.map((card) => card.innerText).join(' | ') };`,
    { what: "the events tab's cards" },
  );
  assert.ok(summary.types.includes("kill"), `card types: ${summary.types}`);
  assert.doesNotMatch(summary.text, /NaN|Infinity|undefined/);
  await app.screenshot("real-app-timeline-events");
});
