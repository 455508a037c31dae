// Shared by the benchmarks in the program's own engine: the program's test build against the
// simulators (through the real-program checks' driver), the engine's floor beside it (a bare
// web view, `bench_clock_floor --main`) in the same X server, and the process trees' CPU ticks
// and PSS read from /proc. Figures are taken of both trees over the same seconds, so a busy
// machine weighs on the subject and its floor alike; each is printed with its floor, the
// difference and the ratio.
//
// The X server is twice as wide as one window (`run.sh` starts it): the program's window at the
// left, the floor's at the right, neither covering the other.
import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { readdirSync, readFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { DEMO_ACCOUNT, openDemo, waitUntil } from "../../ui/e2e/real-app/drive.mjs";

export { DEMO_ACCOUNT, openDemo, waitUntil };

const root = resolve(import.meta.dirname, "../..");
export const floorBinary = () =>
  process.env.QM_BENCH_FLOOR ?? join(root, "build/bench/overlay/bench_clock_floor");

export const TICKS = Number(execFileSync("getconf", ["CLK_TCK"]).toString());

/** The pid and every process it started, at any depth. */
export function tree(pid) {
  const all = [pid];
  let tasks = [];
  try {
    tasks = readdirSync(`/proc/${pid}/task`);
  } catch {
    return all;
  }
  for (const task of tasks) {
    let children = "";
    try {
      children = readFileSync(`/proc/${pid}/task/${task}/children`, "utf8");
    } catch {
      continue;
    }
    for (const child of children.trim().split(/\s+/).filter(Boolean))
      all.push(...tree(Number(child)));
  }
  return all;
}

/** User and system ticks of the processes, summed. */
export const ticksOf = (pids) =>
  pids.reduce((sum, pid) => {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      return sum + Number(fields[11]) + Number(fields[12]);
    } catch {
      return sum;
    }
  }, 0);

/** PSS of the processes, summed, in KiB. */
export const pssKib = (pids) =>
  pids.reduce((sum, pid) => {
    try {
      const match = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").match(/^Pss:\s+(\d+)/m);
      return sum + Number(match?.[1] ?? 0);
    } catch {
      return sum;
    }
  }, 0);

export const processName = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return "gone";
  }
};

/** The program of a driven demo. */
export const programPid = (demo) => demo.app.pid;

/** CPU shares of several process trees (by root pid) over the same `seconds`, in % of a core. */
export async function cpuShares(roots, seconds) {
  const before = Object.fromEntries(
    Object.entries(roots).map(([name, pid]) => [
      name,
      new Map(tree(pid).map((p) => [p, ticksOf([p])])),
    ]),
  );
  const started = performance.now();
  await sleep(seconds * 1000);
  const elapsed = (performance.now() - started) / 1000;
  const shares = {};
  for (const [name, pid] of Object.entries(roots)) {
    const used = tree(pid).reduce((sum, p) => sum + ticksOf([p]) - (before[name].get(p) ?? 0), 0);
    shares[name] = (used / TICKS / elapsed) * 100;
  }
  return shares;
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

export const load = () =>
  loadavg()
    .map((l) => l.toFixed(1))
    .join(" ");

function xdotool(...args) {
  return execFileSync("xdotool", args).toString().trim();
}

/** The first visible window of the process, once it is mapped. */
export function windowOf(pid, what) {
  return waitUntil(
    () => {
      try {
        return xdotool("search", "--onlyvisible", "--pid", String(pid)).split("\n")[0] || null;
      } catch {
        return null;
      }
    },
    { what: `the window of ${what}` },
  );
}

export const moveWindow = (window, x, y) =>
  xdotool("windowmove", "--sync", window, String(x), String(y));
export const focusWindow = (window) => xdotool("windowfocus", "--sync", window);
// The pointer rests where no window of the program is, so no hover state is drawn.
export const parkPointer = () => xdotool("mousemove", "3000", "1070");

/** The bare web view, started with its mark watched: `firstScriptMs` is from the spawn to the
 *  page's first script. */
export async function startFloor({ x = 1920 } = {}) {
  const spawned = performance.now();
  const child = spawn(floorBinary(), ["--main"], { stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  let firstScriptMs = null;
  child.stderr.setEncoding("utf8");
  child.stderr.on("data", (text) => {
    stderr += text;
    if (firstScriptMs === null && stderr.includes("[floor] first script"))
      firstScriptMs = performance.now() - spawned;
  });
  await waitUntil(
    () => {
      if (child.exitCode !== null)
        throw new Error(`the floor exited with ${child.exitCode}: ${stderr}`);
      return firstScriptMs !== null;
    },
    { what: "the floor's first script" },
  );
  const window = await windowOf(child.pid, "the floor");
  if (x !== null) moveWindow(window, x, 0);
  return {
    pid: child.pid,
    window,
    firstScriptMs,
    async stop() {
      if (child.exitCode !== null) return;
      const exited = once(child, "exit");
      child.kill("SIGTERM");
      await exited;
    },
  };
}

/** The opening every benchmark here shares: the floor started and moved aside first (a window
 *  that covers the program's, even for a moment, takes its page off the screen), then the demo
 *  signed in as the demo account, its client's event socket subscribed, its window at the left.
 *  `stop` ends both; a failed opening ends what it had started. */
export async function openBench() {
  const floor = await startFloor();
  let demo = null;
  try {
    demo = await openDemo({ account: DEMO_ACCOUNT, env: { LANG: "C.UTF-8" } });
    const { peers } = demo;
    await waitUntil(async () => (await peers.ctl("status")).subscriptions.length > 0, {
      what: "the event socket",
    });
    const pid = programPid(demo);
    const window = await windowOf(pid, "the program");
    moveWindow(window, 0, 0);
    const opened = demo;
    return {
      app: opened.app,
      peers,
      pid,
      window,
      floor,
      async stop() {
        await floor.stop();
        await opened.stop();
      },
    };
  } catch (error) {
    await floor.stop();
    await demo?.stop();
    throw error;
  }
}

const fmt = (value) => value.toFixed(2);

/** One figure beside its floor: the medians of the runs and the median of the run-by-run
 *  differences. */
export function report(what, runs) {
  const subject = median(runs.map((r) => r.subject));
  const floor = median(runs.map((r) => r.floor));
  const difference = median(runs.map((r) => r.subject - r.floor));
  const line =
    `${what}: ${fmt(subject)} % of a core, floor ${fmt(floor)} %, ` +
    `${difference >= 0 ? "+" : ""}${fmt(difference)} points (${floor > 0 ? (subject / floor).toFixed(1) : "∞"}×); ` +
    `runs ${runs.map((r) => `${fmt(r.subject)}/${fmt(r.floor)}`).join(" ")}; load ${load()}`;
  console.log(line);
  return { what, subject, floor, difference };
}
