#!/usr/bin/env node
// The overlay's HUD over a running game, in the real program's test build against the
// simulated peers: the scripted game held at 21 minutes (script point 192) with its live clock running (so every
// 2-s answer differs and the HUD's clock ticks every second), the main window on the live view
// the program moves it to when the game starts, behind the game, whose stand-in (a full-screen
// xmessage) holds the keyboard focus, the HUD shown through the overlay shortcut (XTest, as a user
// types it). Prints the CPU time of the program's process tree over a period as a share of one
// core, first without the overlay and then with the HUD shown, each with its share per process,
// and then the tree's PSS each minute of a longer run of polling with the HUD, with the growth per
// hour of polls that follows. Asserts nothing.
//
// The memory run may poll faster, to cover more hours of polls than it lasts: with a speed-up
// of N the pages' timers of a second or more (the live polls, the clocks) run N times as often,
// set from here through the pages' own setInterval, and the simulated game's clock runs N times as
// fast, so every answer still differs. The program itself is not changed; the CPU figures are
// always taken at the real pace, before any speed-up. The hours of polls counted are the minutes
// run times the speed-up; the live-data requests the simulated game answered are printed beside
// them (one per two seconds for both pages, which share one fetch per poll period; sped up, the
// backend's share of an answer is not, so more polls share each fetch).
//
// usage (under X; xvfb-run gives one):
//   QM_DRIVE_APP=<build>/tests/real_app/quillmere_test_drive QM_DRIVE_PEERS=<build>/tests/peers/peers \
//     xvfb-run -a -s "-screen 0 1920x1080x24" node bench/overlay/hud.mjs [cpu seconds] [memory minutes] [speed-up]
import { execFileSync, spawn } from "node:child_process";
import { setTimeout as sleep } from "node:timers/promises";
import {
  DEMO_ACCOUNT,
  load,
  openDemo,
  processName,
  programPid,
  pssKib,
  ticksOf,
  tree,
  TICKS,
  waitUntil,
} from "../real/harness.mjs";

const cpuSeconds = Number(process.argv[2] ?? 60);
const memoryMinutes = Number(process.argv[3] ?? 10);
const speedUp = Number(process.argv[4] ?? 1);

let standIn;
const demo = await openDemo({ account: DEMO_ACCOUNT, env: { LANG: "C.UTF-8" } });
try {
  const { app, peers } = demo;
  await waitUntil(async () => (await peers.ctl("status")).subscriptions.length > 0, {
    what: "the event socket",
  });
  await peers.ctl("goto 192");
  await peers.ctl("live-clock 1");
  // The program moves the main window to the live view by itself when the game starts.
  await app.waitFor("return location.hash === '#/partidas-vivo';", {
    what: "the main window on the live view",
  });
  const pid = programPid(demo);

  // The game comes to the front and takes the focus.
  standIn = spawn(
    "xmessage",
    ["-geometry", "1920x1080+0+0", "-title", "game stand-in", "in game"],
    { stdio: "ignore" },
  );
  const window = await waitUntil(
    () => {
      try {
        return execFileSync("xdotool", ["search", "--name", "^game stand-in$"])
          .toString()
          .trim()
          .split("\n")[0];
      } catch {
        return null;
      }
    },
    { what: "the game stand-in" },
  );
  execFileSync("xdotool", ["windowfocus", "--sync", window]);

  // Each process's share too, so the cost can be laid at the right door: the program, the
  // network process, the main window's web process (started with the program) and the
  // overlay's (started when the HUD first opens).
  const beforeOverlay = new Set(tree(pid));
  const label = (p) =>
    p === pid
      ? "program"
      : `${processName(p)}${beforeOverlay.has(p) ? "" : " (started with the overlay)"} ${p}`;
  const cpuShare = async (title) => {
    const pids = tree(pid);
    const each0 = new Map(pids.map((p) => [p, ticksOf([p])]));
    const started = Date.now();
    await sleep(cpuSeconds * 1000);
    const seconds = (Date.now() - started) / 1000;
    const share = (ticks) => (ticks / TICKS / seconds) * 100;
    const after = tree(pid);
    const parts = after.map(
      (p) => `${label(p)} ${share(ticksOf([p]) - (each0.get(p) ?? 0)).toFixed(2)} %`,
    );
    console.log(`${title}: ${parts.join(", ")}`);
    return share(after.reduce((sum, p) => sum + ticksOf([p]) - (each0.get(p) ?? 0), 0));
  };
  await sleep(5_000); // settling, before anything is measured
  const without = await cpuShare("behind the game without the overlay");
  console.log(
    `the main window shows ${await app.eval("return location.hash + ' ' + (document.querySelector('[data-view]')?.getAttribute('data-view') ?? '');")}`,
  );

  execFileSync("xdotool", ["key", "ctrl+space"]);
  await app.waitFor(
    "return document.querySelectorAll('[data-testid=player-card]').length === 10;",
    {
      window: "overlay",
      what: "the HUD with ten cards",
    },
  );
  execFileSync("xdotool", ["windowfocus", "--sync", window]);
  await sleep(10_000); // settling after the window opened
  const withHud = await cpuShare("with the HUD shown");
  console.log(
    `process tree (${tree(pid).length} processes), ${cpuSeconds} s each: ${without.toFixed(2)} % of one core behind the game without the overlay, ` +
      `${withHud.toFixed(2)} % with the HUD shown (goal < 1 %)`,
  );

  const livePolls = async (from) =>
    (await peers.ctl(`log ${from}`)).requests.filter((request) =>
      request.path.includes("/liveclientdata/allgamedata"),
    ).length;
  const log0 = (await peers.ctl("log")).next;
  if (speedUp > 1) {
    await peers.ctl(`live-clock ${speedUp}`);
    for (const window of ["main", "overlay"]) {
      await app.eval(
        `const original = window.setInterval.bind(window);
         window.setInterval = (callback, ms, ...rest) => original(callback, ms >= 1000 ? ms / ${speedUp} : ms, ...rest);
         return true;`,
        { window },
      );
    }
  }
  const pss0 = pssKib(tree(pid));
  const memoryStart = Date.now();
  const samples = [];
  let firstSample = null;
  while (Date.now() - memoryStart < memoryMinutes * 60_000) {
    await sleep(60_000);
    samples.push(pssKib(tree(pid)));
    if (samples.length === 1) firstSample = { pss: samples[0], at: Date.now() };
  }
  const pss1 = pssKib(tree(pid));
  const polls = await livePolls(log0);
  const memoryEnd = Date.now();
  // Each page polls every two seconds at the speed-up's pace; the backend answers the two pages
  // of one period from one fetch, so the simulated game's requests count fetches, not polls.
  const hoursOfPollsBetween = (from, to) => ((to - from) * speedUp) / 3_600_000;
  const hoursOfPolls = hoursOfPollsBetween(memoryStart, memoryEnd);
  console.log(
    `PSS of the tree: ${(pss0 / 1024).toFixed(1)} MiB at start, ${(pss1 / 1024).toFixed(1)} MiB after ${memoryMinutes} min ` +
      `with ${polls} live-data fetches for two pages (${hoursOfPolls.toFixed(2)} hours of polls at speed-up ${speedUp}): ` +
      `${((pss1 - pss0) / 1024 / hoursOfPolls).toFixed(1)} MiB per hour of polls (goal < 10 MiB per hour); ` +
      `per minute: ${samples.map((s) => (s / 1024).toFixed(1)).join(", ")}`,
  );
  // The first minute holds the pages' settling at the faster pace (compiled code, caches filled
  // once); the growth after it is what an hour more of polls adds.
  if (firstSample && memoryEnd > firstSample.at) {
    const hoursAfter = hoursOfPollsBetween(firstSample.at, memoryEnd);
    console.log(
      `after the first minute: ${((pss1 - firstSample.pss) / 1024 / hoursAfter).toFixed(1)} MiB per hour of polls ` +
        `(${((pss1 - firstSample.pss) / 1024).toFixed(1)} MiB over ${hoursAfter.toFixed(2)} hours of polls)`,
    );
  }
  console.log(`load average: ${load()}`);
} finally {
  standIn?.kill();
  await demo.stop();
}
