// Answers and saved records of the wrong shape in the real program: the window never goes blank
// and an account that cannot be drawn is never kept, so a restart cannot bring it back.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { DEMO_ACCOUNT, openDemo, signIn, waitUntil } from "../drive.mjs";

let demo;
before(async () => {
  demo = await openDemo({ peersArgs: ["--hold-at", "0"] });
});
after(async () => {
  await demo?.stop();
});

// The pages' console lines reach the program's standard error.
const savedAccount =
  "return JSON.parse(localStorage.getItem('quillmere-storage') ?? 'null')?.state?.summonerData ?? null;";

test("a searched account whose name is an object is not kept and the onboarding stays", async () => {
  const { app, peers } = demo;
  await peers.ctl("set malformed summoner");
  await app.type("#onboarding-riot-id", `${DEMO_ACCOUNT.gameName}#${DEMO_ACCOUNT.tagLine}`);
  await app.press("#onboarding-riot-id", "Enter");
  await waitUntil(
    async () =>
      (await peers.ctl("log")).requests.some(
        (r) => r.sim === "backend" && r.path === "/api/summoner",
      ),
    {
      what: "the search to reach the backend",
    },
  );
  // The search is over once its field takes text again.
  await app.waitFor(
    "const field = document.querySelector('#onboarding-riot-id'); return field !== null && !field.disabled;",
    {
      what: "the search to end",
    },
  );
  assert.equal(await app.exists("[data-testid=onboarding]"), true);
  assert.equal(await app.eval(savedAccount), null);
});

test("a saved account whose name is an object is dropped at the next start", async () => {
  const { app } = demo;
  await app.eval(
    "localStorage.setItem('quillmere-storage', JSON.stringify({ version: 0, state: { selectedRegion: 'la1', summonerData: " +
      "{ puuid: 'p', game_name: { first: 'Vantrel' }, tag_line: 'LAN', profile_icon_id: 1, summoner_level: 1 } } })); return true;",
  );
  await app.eval("setTimeout(() => location.reload(), 0); return true;");
  await waitUntil(() => app.output.stderr.includes("Dropped the saved account"), {
    what: "the dropped record's log line",
  });
  await app.waitFor("return document.querySelector('[data-testid=onboarding]') !== null;", {
    what: "the onboarding",
  });
});

test("a dashboard with its leagues as an object still shows the home view in its frame", async () => {
  const { app, peers } = demo;
  await peers.ctl("set malformed dashboard");
  await signIn(app, DEMO_ACCOUNT);
  await app.waitFor(
    "return document.querySelector('[data-view=home]') !== null && document.querySelector('[data-testid=profile]') !== null;",
    {
      what: "the home view and the frame",
    },
  );
  assert.notEqual((await app.eval("return document.body.innerText.trim();")).length, 0);
});
