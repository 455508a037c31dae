#!/usr/bin/env node
// The overlay's HUD over a running game, in the real program's test build against the
// simulated peers: the scripted game held at 21 minutes (script point 192) with its live clock running (so every
// 2-s answer differs and the HUD's clock ticks every second), the main window on its home view
// behind the game, whose stand-in (a full-screen xmessage) holds the keyboard focus, the HUD shown
// through the overlay shortcut (XTest, as a user types it). Prints the CPU time of the program's
// process tree over a period as a share of one core, first without the overlay and then with the
// HUD shown, and its PSS at the start and the end of a longer run of polling with the HUD, with
// the growth per hour that follows. Asserts nothing.
//
// usage (under X; xvfb-run gives one):
//   QM_DRIVE_APP=<build>/tests/real_app/quillmere_test_drive QM_DRIVE_PEERS=<build>/tests/peers/peers \
//     xvfb-run -a -s "-screen 0 1920x1080x24" node bench/overlay/hud.mjs [cpu seconds] [memory minutes]
import { execFileSync, spawn } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { loadavg } from "node:os";
import { DEMO_ACCOUNT, openDemo, waitUntil } from "../../ui/e2e/real-app/drive.mjs";

const cpuSeconds = Number(process.argv[2] ?? 60);
const memoryMinutes = Number(process.argv[3] ?? 10);
const TICKS = Number(execFileSync("getconf", ["CLK_TCK"]).toString());

// The program is the process whose environment names this run's automation socket.
function programPid(socket) {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const environ = readFileSync(`/proc/${entry}/environ`, "utf8").split("\0");
      const exe = readFileSync(`/proc/${entry}/stat`, "utf8");
      if (environ.includes(`QM_AUTOMATION_SOCKET=${socket}`) && exe.includes("quillmere")) return Number(entry);
    } catch {
      // Not ours, or gone.
    }
  }
  throw new Error("the program's process was not found");
}

function tree(pid) {
  const all = [pid];
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    let children = "";
    try {
      children = readFileSync(`/proc/${pid}/task/${task}/children`, "utf8");
    } catch {
      continue;
    }
    for (const child of children.trim().split(/\s+/).filter(Boolean)) all.push(...tree(Number(child)));
  }
  return all;
}

const ticksOf = (pids) =>
  pids.reduce((sum, pid) => {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      return sum + Number(fields[11]) + Number(fields[12]);
    } catch {
      return sum;
    }
  }, 0);

const pssKib = (pids) =>
  pids.reduce((sum, pid) => {
    try {
      const match = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").match(/^Pss:\s+(\d+)/m);
      return sum + Number(match?.[1] ?? 0);
    } catch {
      return sum;
    }
  }, 0);

let standIn;
const demo = await openDemo({ account: DEMO_ACCOUNT, env: { LANG: "C.UTF-8" } });
try {
  const { app, peers, dir } = demo;
  await waitUntil(async () => (await peers.ctl("status")).subscriptions.length > 0, { what: "the event socket" });
  await peers.ctl("goto 192");
  await peers.ctl("live-clock 1");
  await app.eval("location.hash = '#/'; return true;");
  const pid = programPid(join(dir, "app.sock"));

  // The game comes to the front and takes the focus.
  standIn = spawn("xmessage", ["-geometry", "1920x1080+0+0", "-title", "game stand-in", "in game"], { stdio: "ignore" });
  const window = await waitUntil(() => {
    try {
      return execFileSync("xdotool", ["search", "--name", "^game stand-in$"]).toString().trim().split("\n")[0];
    } catch {
      return null;
    }
  }, { what: "the game stand-in" });
  execFileSync("xdotool", ["windowfocus", "--sync", window]);

  const cpuShare = async () => {
    const cpu0 = ticksOf(tree(pid));
    const started = Date.now();
    await sleep(cpuSeconds * 1000);
    return ((ticksOf(tree(pid)) - cpu0) / TICKS / ((Date.now() - started) / 1000)) * 100;
  };
  await sleep(5_000); // settling, before anything is measured
  const without = await cpuShare();

  execFileSync("xdotool", ["key", "ctrl+space"]);
  await app.waitFor("return document.querySelectorAll('[data-testid=player-card]').length === 10;", {
    window: "overlay",
    what: "the HUD with ten cards",
  });
  execFileSync("xdotool", ["windowfocus", "--sync", window]);
  await sleep(10_000); // settling after the window opened
  const withHud = await cpuShare();
  console.log(
    `process tree (${tree(pid).length} processes), ${cpuSeconds} s each: ${without.toFixed(2)} % of one core behind the game without the overlay, ` +
      `${withHud.toFixed(2)} % with the HUD shown (goal < 1 %)`,
  );

  const pss0 = pssKib(tree(pid));
  const memoryStart = Date.now();
  const samples = [];
  while (Date.now() - memoryStart < memoryMinutes * 60_000) {
    await sleep(60_000);
    samples.push(pssKib(tree(pid)));
  }
  const pss1 = pssKib(tree(pid));
  const hours = (Date.now() - memoryStart) / 3_600_000;
  console.log(
    `PSS of the tree: ${(pss0 / 1024).toFixed(1)} MiB at start, ${(pss1 / 1024).toFixed(1)} MiB after ${memoryMinutes} min ` +
      `(${(((pss1 - pss0) / 1024) / hours).toFixed(1)} MiB per hour; goal < 10 MiB per hour; per minute: ${samples.map((s) => (s / 1024).toFixed(1)).join(", ")})`,
  );
  console.log(`load average: ${loadavg().map((l) => l.toFixed(1)).join(" ")}`);
} finally {
  standIn?.kill();
  await demo.stop();
}
