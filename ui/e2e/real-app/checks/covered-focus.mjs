// A main window that was covered by another (the game, as a rule) and is shown and focused again
// takes keys again: the page has the focus and what the user types reaches its field, with no
// click first.
import { after, before, test } from "node:test";
import { execFileSync, spawn } from "node:child_process";
import { openDemo, waitUntil } from "../drive.mjs";

const xdotool = (...args) => execFileSync("xdotool", args).toString().trim();
let demo;

before(async () => {
  demo = await openDemo({ peersArgs: ["--hold-at", "0"] });
});
after(async () => {
  await demo?.stop();
});

test("the page takes keys again after its window was covered and is focused", async () => {
  const { app } = demo;
  const window = await waitUntil(
    () => {
      try {
        return xdotool("search", "--onlyvisible", "--pid", String(app.pid)).split("\n")[0] || null;
      } catch {
        return null;
      }
    },
    { what: "the main window" },
  );
  xdotool("windowfocus", "--sync", window);
  await app.waitFor("return document.hasFocus();", { what: "the page with the focus" });

  const cover = spawn(
    "xmessage",
    ["-geometry", "1920x1080+0+0", "-title", "game stand-in", "in game"],
    { stdio: "ignore" },
  );
  try {
    await app.waitFor("return document.visibilityState === 'hidden';", {
      what: "the covered main window taken off the screen",
    });
  } finally {
    cover.kill();
  }
  await app.waitFor("return document.visibilityState === 'visible';", {
    what: "the uncovered main window shown again",
  });
  xdotool("windowfocus", "--sync", window);
  await app.waitFor("return document.hasFocus();", { what: "the page with the focus again" });

  await app.eval("document.querySelector('#onboarding-riot-id').focus(); return true;");
  xdotool("type", "Vantrel");
  await app.waitFor("return document.querySelector('#onboarding-riot-id').value === 'Vantrel';", {
    what: "the typed name in the field",
  });
});
