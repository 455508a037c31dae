#!/usr/bin/env node
// The map replay in the program's own engine: the demo account's newest match opened in the
// timeline's analysis tab, every player selected, its longest focus (a team fight when there is
// one) played at 1x in the focused main window, beside the engine's floor in the same X server.
// Per run, over the same seconds of playing: how fast game time ran against the wall clock (the
// slider's value, read before and after), the process tree's CPU share beside the floor's, and
// then the frames the engine offered the page (animation frames counted in the page, after the
// CPU reading); then, paused, the tree's share beside the floor's. Asserts nothing.
//
// usage (under `run.sh`, which starts the wide X server and sets the binaries):
//   node bench/real/replay.mjs [runs] [settle seconds when paused]
// QM_BENCH_HIDE=<selector>: a diagnostic (`diagnostic.mjs`).
import { setTimeout as sleep } from "node:timers/promises";
import {
  cpuShares,
  focusWindow,
  load,
  median,
  openBench,
  parkPointer,
  report,
} from "./harness.mjs";
import { hideForDiagnostic, sharesEach, ticksEach } from "./diagnostic.mjs";

const runs = Number(process.argv[2] ?? 3);
const pausedSeconds = Number(process.argv[3] ?? 10);
const SETTLE_MS = 3_000;

const bench = await openBench();
try {
  const { app, pid, window, floor } = bench;
  await hideForDiagnostic(app);

  await app.eval("location.hash = '#/historial'; return true;");
  await app.waitFor(
    "return document.querySelector('[data-view=history][data-state=ready] [data-slot=history-row]') !== null;",
    {
      what: "the history",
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
      what: "the analysis tab",
    },
  );
  await app.clickText("Seleccionar Todo", { selector: "[data-slot=selector-bar] button" });
  await app.waitFor(
    "return document.querySelector('[data-slot=analysis-tab]').dataset.selected === '1,2,3,4,5,6,7,8,9,10';",
    {
      what: "every player selected",
    },
  );
  const kind = await app.waitFor(
    `return document.querySelector('[data-slot=fight-entry]') ? 'fight-entry' : document.querySelector('[data-slot=trade-entry]') ? 'trade-entry' : null;`,
    { what: "a fight or a trade listed" },
  );
  // The longest window of the first few entries: each run plays as much of it as it can.
  const entries = await app.eval(`return document.querySelectorAll('[data-slot=${kind}]').length;`);
  // Clicking the chosen fight again releases it: the last one clicked is left as it is.
  let best = { index: 0, length: 0 };
  const tried = Math.min(entries, 6);
  for (let index = 0; index < tried; index++) {
    await app.eval(
      `document.querySelectorAll('[data-slot=${kind}]')[${index}].click(); return true;`,
    );
    const length = await app.waitFor(
      `const s = document.querySelector('[data-slot=replay-slider]'); return s ? Number(s.max) - Number(s.min) : null;`,
      { what: "the replay window" },
    );
    if (length > best.length) best = { index, length };
  }
  if (best.index !== tried - 1)
    await app.eval(
      `document.querySelectorAll('[data-slot=${kind}]')[${best.index}].click(); return true;`,
    );
  await app.waitFor(
    `const s = document.querySelector('[data-slot=replay-slider]'); return s !== null && Number(s.max) - Number(s.min) === ${best.length};`,
    { what: "the longest window chosen" },
  );
  const playSeconds = Math.max(4, best.length / 1000 - 1.5);
  const FRAME_SECONDS = Math.min(4, playSeconds / 4);
  const cpuSeconds = playSeconds - FRAME_SECONDS - 0.5;
  focusWindow(window);
  parkPointer();
  await sleep(SETTLE_MS);
  console.log(
    `replay in the program's own engine: a ${kind === "fight-entry" ? "team fight" : "trade"} of ${(best.length / 1000).toFixed(1)} s ` +
      `at 1x, ${runs} runs of ${playSeconds.toFixed(1)} s playing: CPU over ${cpuSeconds.toFixed(1)} s beside the floor, ` +
      `then frames over ${FRAME_SECONDS.toFixed(1)} s, game time over both; load ${load()}`,
  );

  const slider = "Number(document.querySelector('[data-slot=replay-slider]').value)";
  const playing = [];
  const paced = [];
  for (let run = 0; run < runs; run++) {
    // From the start, at 1x: the reset button stops and rewinds.
    await app.click("[data-slot=replay-reset]");
    await app.waitFor(
      `const s = document.querySelector('[data-slot=replay-slider]'); return ${slider} === Number(s.min);`,
      { what: "the clock at the start" },
    );
    await app.click("[data-slot=replay-play]");
    const before = await app.eval(`return { clock: ${slider}, at: performance.now() };`);
    const each = ticksEach(pid);
    const shares = await cpuShares({ subject: pid, floor: floor.pid }, cpuSeconds);
    console.log(`  run ${run + 1}, by process: ${sharesEach(each, ticksEach(pid), cpuSeconds)}`);
    // The frames are counted after the CPU reading: an animation-frame callback each frame makes
    // the engine run a rendering update each frame, which would weigh on the CPU figure.
    await app.eval(
      `window.__benchFrames = 0; window.__benchCounting = true;
       const count = () => { if (!window.__benchCounting) return; window.__benchFrames += 1; requestAnimationFrame(count); };
       requestAnimationFrame(count); window.__benchFramesFrom = performance.now(); return true;`,
    );
    await sleep(FRAME_SECONDS * 1000);
    const after = await app.eval(
      `window.__benchCounting = false; return { clock: ${slider}, frames: window.__benchFrames, framesFrom: window.__benchFramesFrom,
         at: performance.now(), playing: document.querySelector('[data-slot=replay-play]').dataset.playing === 'true' };`,
    );
    paced.push({
      pace: (after.clock - before.clock) / (after.at - before.at),
      fps: (after.frames * 1000) / (after.at - after.framesFrom),
      ended: !after.playing,
    });
    playing.push(shares);
  }
  report("replay playing at 1x", playing);
  console.log(
    `  game time per wall-clock time: ${median(paced.map((p) => p.pace)).toFixed(3)} (runs ${paced.map((p) => p.pace.toFixed(3)).join(" ")}); ` +
      `frames a second: ${median(paced.map((p) => p.fps)).toFixed(1)} (runs ${paced.map((p) => p.fps.toFixed(1)).join(" ")})` +
      (paced.some((p) => p.ended)
        ? "; a run reached the window's end before its last reading"
        : ""),
  );

  // Paused half-way: nothing should be drawn.
  await app.click("[data-slot=replay-reset]");
  await app.click("[data-slot=replay-play]");
  await app.waitFor(
    `const s = document.querySelector('[data-slot=replay-slider]'); return ${slider} >= Number(s.min) + ${best.length / 2};`,
    {
      what: "the replay half-way",
    },
  );
  await app.click("[data-slot=replay-play]");
  await app.waitFor(
    "return document.querySelector('[data-slot=replay-play]').dataset.playing === undefined;",
    { what: "the replay paused" },
  );
  parkPointer();
  await sleep(SETTLE_MS);
  const paused = [];
  for (let run = 0; run < runs; run++)
    paused.push(await cpuShares({ subject: pid, floor: floor.pid }, pausedSeconds));
  report("replay paused", paused);
} finally {
  await bench.stop();
}
