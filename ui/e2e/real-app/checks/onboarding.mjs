// The onboarding in the real program against the simulators: the demo account typed into the
// Riot ID field reaches the home route, whose sidebar names the account; then the simulated game
// client, moved through its control channel, enters champion select and the program follows to
// the live route.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { DEMO_ACCOUNT, openDemo, signIn, waitUntil } from "../drive.mjs";

const PHASE_TOPIC = "OnJsonApiEvent_lol-gameflow_v1_gameflow-phase";
let demo;

before(async () => {
  demo = await openDemo({ peersArgs: ["--hold-at", "0"] });
});
after(async () => {
  await demo?.stop();
});

test("the demo account typed into the onboarding reaches the home route", async () => {
  const { app } = demo;
  assert.ok(await app.exists("[data-testid=onboarding]"));
  await signIn(app, DEMO_ACCOUNT);
  assert.equal(await app.route(), "/");
  const profile = await app.text("[data-testid=profile]");
  assert.match(profile, /Vantrel/i);
  assert.match(profile, /#LAN/);
  const { requests } = await demo.peers.ctl("log");
  assert.ok(
    requests.some((r) => r.sim === "backend" && r.path === "/api/summoner"),
    "the search reached the simulated backend",
  );
  await app.screenshot("real-app-onboarding-home");
});

test("a phase set through the control channel reaches the program", async () => {
  const { app, peers } = demo;
  // The program's event socket must be subscribed before the phase moves, or it misses it.
  await waitUntil(async () => (await peers.ctl("status")).subscriptions.includes(PHASE_TOPIC), {
    what: "the program to subscribe to the game client's phase events",
  });
  const moved = await peers.ctl("goto 10");
  assert.equal(moved.phase, "ChampSelect");
  await app.waitFor("return location.hash === '#/partidas-vivo';", { what: "the live route" });
  await app.screenshot("real-app-phase-live-route");
});

test("the automation channel answers values and reports failures", async () => {
  const { app } = demo;
  const cases = [
    { script: "return 1 + 1;", value: 2 },
    { script: "return undefined;", value: null },
    { script: "return { a: [1, 'b'], c: null };", value: { a: [1, "b"], c: null } },
    {
      script: "return await new Promise((r) => setTimeout(() => r('later'), 10));",
      value: "later",
    },
    { script: "return args.x * 2;", args: { x: 21 }, value: 42 },
    { script: "throw new Error('boom');", error: /boom/ },
    { script: "return Promise.reject(new Error('refused'));", error: /refused/ },
    { script: "return 1;", window: "no-such-window", error: /no window labelled/ },
  ];
  for (const { script, args, window = "main", value, error } of cases) {
    if (error) await assert.rejects(app.eval(script, { window, args }), error, script);
    else assert.deepEqual(await app.eval(script, { window, args }), value, script);
  }
});
