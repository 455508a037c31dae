// A flood of champion-select events from the game client: the program and its pages take it in
// bounded memory, and a phase sent after the flood still reaches the page, in order.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { DEMO_ACCOUNT, descendants, openDemo, residentBytes, waitUntil } from "../drive.mjs";

const SESSION_TOPIC = "OnJsonApiEvent_lol-champ-select_v1_session";
const PHASE_TOPIC = "OnJsonApiEvent_lol-gameflow_v1_gameflow-phase";
const FLOOD = 100_000;
// Each event delivered on its own once grew the process tree by over a gigabyte for this many.
const GROWTH_LIMIT = 400 * 1024 * 1024;

let demo;
before(async () => {
  demo = await openDemo({ peersArgs: ["--hold-at", "0"], account: DEMO_ACCOUNT });
});
after(async () => {
  await demo?.stop();
});

const treeBytes = (pid) =>
  [pid, ...descendants(pid).map((p) => p.pid)].reduce((sum, p) => sum + residentBytes(p), 0);

test("a flood of session updates stays bounded and a later phase still arrives", async () => {
  const { app, peers } = demo;
  await waitUntil(
    async () => {
      const { subscriptions } = await peers.ctl("status");
      return subscriptions.includes(SESSION_TOPIC) && subscriptions.includes(PHASE_TOPIC);
    },
    { what: "the program to subscribe to the session and phase events" },
  );
  // The live view listens to the session events.
  const moved = await peers.ctl("goto 10");
  assert.equal(moved.phase, "ChampSelect");
  await app.waitFor("return location.hash === '#/partidas-vivo';", { what: "the live route" });
  await app.eval("location.hash = '#/'; return true;");
  await app.waitFor("return location.hash === '#/' || location.hash === '';", {
    what: "the home route",
  });
  const before = treeBytes(app.pid);

  await peers.ctl(`flood ${FLOOD}`);
  // Sent after the flood on the same socket: the page sees it only once the flood is through.
  await peers.ctl("goto 0");
  await peers.ctl("goto 10");
  await app.waitFor("return location.hash === '#/partidas-vivo';", {
    what: "the live route after the flood",
  });

  const growth = treeBytes(app.pid) - before;
  assert.ok(
    growth < GROWTH_LIMIT,
    `the program's processes grew by ${Math.round(growth / 1048576)} MiB`,
  );
  await app.waitFor("return document.querySelector('[data-view=live]') !== null;", {
    what: "the live view",
  });
});
