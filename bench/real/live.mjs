#!/usr/bin/env node
// The live screen in the program's own engine: the scripted game held at 21 minutes with its
// live clock running (every 2-s answer differs, the header's clock ticks every second), the main
// window on the live view the program moves it to when the game starts, focused, beside the
// engine's floor in the same X server. Prints the process tree's CPU share beside the floor's
// over the same seconds, and how many live-data fetches the simulated game answered per two
// seconds meanwhile. Asserts nothing.
//
// usage (under `run.sh`, which starts the wide X server and sets the binaries):
//   node bench/real/live.mjs [seconds per run] [runs]
// QM_BENCH_HIDE=<selector>: a diagnostic (`diagnostic.mjs`).
import { setTimeout as sleep } from "node:timers/promises";
import { cpuShares, focusWindow, load, openBench, parkPointer, report } from "./harness.mjs";
import { hideForDiagnostic, sharesEach, ticksEach } from "./diagnostic.mjs";

const seconds = Number(process.argv[2] ?? 20);
const runs = Number(process.argv[3] ?? 3);
const SETTLE_MS = 5_000;

const bench = await openBench();
try {
  const { app, peers, pid, window, floor } = bench;
  await peers.ctl("goto 192");
  await peers.ctl("live-clock 1");
  await app.waitFor("return location.hash === '#/partidas-vivo';", {
    what: "the main window on the live view",
  });
  await app.waitFor(
    "return document.querySelectorAll('[data-screen=live-game] [data-testid=player-card]').length === 10;",
    {
      what: "the running game's ten cards",
    },
  );
  await hideForDiagnostic(app);
  focusWindow(window);
  parkPointer();
  await sleep(SETTLE_MS);
  console.log(
    `live screen in the program's own engine, ${runs} runs of ${seconds} s beside the floor; load ${load()}`,
  );
  const fetches = async (from) =>
    (await peers.ctl(`log ${from}`)).requests.filter((request) =>
      request.path.includes("/liveclientdata/allgamedata"),
    ).length;
  const samples = [];
  const rates = [];
  for (let run = 0; run < runs; run++) {
    const from = (await peers.ctl("log")).next;
    const started = performance.now();
    const each = ticksEach(pid);
    samples.push(await cpuShares({ subject: pid, floor: floor.pid }, seconds));
    console.log(`  run ${run + 1}, by process: ${sharesEach(each, ticksEach(pid), seconds)}`);
    rates.push((await fetches(from)) / ((performance.now() - started) / 2000));
  }
  report("live screen, running game, focused", samples);
  console.log(`  live-data fetches per two seconds: ${rates.map((r) => r.toFixed(2)).join(" ")}`);
} finally {
  await bench.stop();
}
