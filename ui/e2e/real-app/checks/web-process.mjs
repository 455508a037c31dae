// A web process that dies is replaced: the program loads its pages again and says why, and a
// second end soon after is not retried in a loop.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { descendants, openDemo, waitUntil } from "../drive.mjs";

let demo;
before(async () => {
  demo = await openDemo({ peersArgs: ["--hold-at", "0"] });
});
after(async () => {
  await demo?.stop();
});

// The program's descendants that are the web engine's page process.
const webProcesses = (root) =>
  descendants(root)
    .filter(({ name }) => name.startsWith("WebKitWebProces"))
    .map(({ pid }) => pid);

const count = (text, needle) => text.split(needle).length - 1;
const FIRST_CALL = "[bridge] first page call in window `main`";
const RELOADED = "the web process of window `main` ended (it crashed): loading its page again";
const NOT_AGAIN = "the web process of window `main` ended again (it crashed)";

async function killWebProcesses(app) {
  const pids = await waitUntil(
    () => {
      const found = webProcesses(app.pid);
      return found.length > 0 ? found : null;
    },
    { what: "the program's web process" },
  );
  for (const pid of pids) process.kill(pid, "SIGKILL");
}

test("a killed web process is replaced and the window loads its page again", async () => {
  const { app } = demo;
  await app.waitFor("return document.querySelector('[data-view]') !== null;");
  await waitUntil(() => count(app.output.stderr, FIRST_CALL) === 1, {
    what: "the page's first call",
  });

  await killWebProcesses(app);
  await waitUntil(() => app.output.stderr.includes(RELOADED), {
    what: "the reload after the crash",
  });
  // A new page load reaches the shell, and the window answers again.
  await waitUntil(() => count(app.output.stderr, FIRST_CALL) === 2, {
    what: "the new page's first call",
  });
  await app.waitFor("return document.querySelector('[data-view]') !== null;");
});

test("a second end soon after is not retried", async () => {
  const { app } = demo;
  // On a loaded machine the page's load after the first end can outlast the program's window for
  // a second end, and a reload then is right: each such new web process is ended as soon as its
  // reload is logged, until an end comes soon enough to be refused.
  let reloads = count(app.output.stderr, RELOADED);
  await killWebProcesses(app);
  await waitUntil(
    async () => {
      if (app.output.stderr.includes(NOT_AGAIN)) return true;
      const now = count(app.output.stderr, RELOADED);
      if (now > reloads) {
        reloads = now;
        await killWebProcesses(app);
      }
      return false;
    },
    { what: "the refusal to reload again" },
  );
  // Nothing is loaded again after the refusal.
  assert.equal(count(app.output.stderr, RELOADED), reloads);
  assert.equal(count(app.output.stderr, NOT_AGAIN), 1);
});
