// Drives the real program (its test build) against the simulated peers: starts the simulators
// with a control channel, starts the program with an automation channel, and reads and drives
// its pages by evaluating scripts in them. Run under an X server (the checks run in xvfb-run).
// See README.md beside this file.
import { spawn } from "node:child_process";
import { once } from "node:events";
import {
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  symlinkSync,
  writeFileSync,
  existsSync,
} from "node:fs";
import { createConnection } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { setTimeout as delay } from "node:timers/promises";

// Waits are for states, with deadlines generous enough for a machine loaded to several times its
// cores (a sign-in took over 90 s at a load of 60 on 8 cores); QM_DRIVE_DEADLINE_SCALE (or the whole suite's QM_TEST_TIME_SCALE) stretches every
// deadline further.
const scaleOf = (text) => (Number(text) > 0 ? Number(text) : undefined);
const SCALE =
  scaleOf(process.env.QM_DRIVE_DEADLINE_SCALE) ?? scaleOf(process.env.QM_TEST_TIME_SCALE) ?? 1;
export const deadline = (ms) => ms * SCALE;
const DEFAULT_WAIT_MS = 240_000;
const POLL_MS = 100;

function need(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (CTest sets it; see ui/e2e/real-app/README.md)`);
  return value;
}

// Waits until `probe()` answers something truthy and returns it; `what` names the state in the
// error when the deadline passes.
export async function waitUntil(probe, { timeout = DEFAULT_WAIT_MS, what = "the state" } = {}) {
  const end = Date.now() + deadline(timeout);
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
      last = value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end) {
      throw new Error(
        `waited ${deadline(timeout)} ms for ${what}; last: ${last instanceof Error ? last.message : JSON.stringify(last)}`,
      );
    }
    await delay(POLL_MS);
  }
}

// One line-based JSON connection over a Unix socket: a request per line, the answer per line.
class LineClient {
  static async connect(path) {
    const socket = createConnection(path);
    await once(socket, "connect");
    return new LineClient(socket);
  }

  constructor(socket) {
    this.socket = socket;
    this.buffer = "";
    this.waiting = [];
    socket.setEncoding("utf8");
    socket.on("data", (chunk) => {
      this.buffer += chunk;
      let end;
      while ((end = this.buffer.indexOf("\n")) >= 0) {
        const line = this.buffer.slice(0, end);
        this.buffer = this.buffer.slice(end + 1);
        this.waiting.shift()?.resolve(line);
      }
    });
    const fail = (error) => {
      for (const w of this.waiting.splice(0)) w.reject(error ?? new Error("connection closed"));
    };
    socket.on("error", fail);
    socket.on("close", () => fail());
  }

  // Answers are in request order on both channels the helper speaks to.
  request(line) {
    return new Promise((resolve, reject) => {
      this.waiting.push({ resolve, reject });
      this.socket.write(line + "\n");
    });
  }

  close() {
    this.socket.end();
  }
}

async function connectWhenListening(path, child, what) {
  await waitUntil(
    () => {
      if (child.exitCode !== null) throw new Error(`${what} exited with ${child.exitCode}`);
      return existsSync(path);
    },
    { what: `${what} to listen on ${path}` },
  );
  return LineClient.connect(path);
}

function collect(child, into) {
  child.stdout?.setEncoding("utf8");
  child.stderr?.setEncoding("utf8");
  child.stdout?.on("data", (text) => (into.stdout += text));
  child.stderr?.on("data", (text) => (into.stderr += text));
}

async function stopChild(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  const exited = once(child, "exit");
  child.kill("SIGTERM");
  const quit = await Promise.race([
    exited.then(() => true),
    delay(deadline(15_000)).then(() => false),
  ]);
  if (!quit) {
    child.kill("SIGKILL");
    await exited;
  }
}

// The simulators, with their control channel. `args` are extra `peers` options, e.g.
// ["--hold-at", "0"] or ["--set", "user-side=chaos"].
export async function startPeers({ dir, args = [] } = {}) {
  const binary = need("QM_DRIVE_PEERS");
  const control = join(dir, "peers.sock");
  const out = { stdout: "", stderr: "" };
  const child = spawn(
    binary,
    ["--out", join(dir, "peers"), "--live-port", "0", "--control", control, ...args],
    {
      stdio: ["ignore", "pipe", "pipe"],
    },
  );
  collect(child, out);
  const first = await waitUntil(
    () => {
      if (child.exitCode !== null)
        throw new Error(`peers exited with ${child.exitCode}: ${out.stderr}`);
      const end = out.stdout.indexOf("\n");
      return end > 0 ? out.stdout.slice(0, end) : null;
    },
    { what: "the simulators' address line" },
  );
  const endpoints = JSON.parse(first);
  writeFileSync(join(dir, "endpoints.json"), first + "\n");
  const client = await connectWhenListening(control, child, "peers");

  return {
    endpoints,
    output: out,
    // One control verb, e.g. ctl("goto 10"), ctl("set live-mode spectator"); answers the parsed
    // reply and throws when the simulators refuse it.
    async ctl(line) {
      const reply = JSON.parse(await client.request(line));
      if (!reply.ok) throw new Error(`peers refused "${line}": ${reply.error}`);
      return reply;
    },
    async stop() {
      client.close();
      await stopChild(child);
    },
  };
}

// The program's test build against running simulators, in a fresh home (no saved account):
// the game client is found where a client installed under Wine leaves its lockfile.
export async function startApp({ dir, peers, env = {} } = {}) {
  const binary = need("QM_DRIVE_APP");
  const home = join(dir, "home");
  const installDir = join(home, ".wine/drive_c/Riot Games/League of Legends");
  mkdirSync(installDir, { recursive: true });
  symlinkSync(peers.endpoints.lockfile, join(installDir, "lockfile"));
  const socket = join(dir, "app.sock");
  const out = { stdout: "", stderr: "" };
  const child = spawn(binary, [], {
    stdio: ["ignore", "pipe", "pipe"],
    env: {
      ...process.env,
      HOME: home,
      QM_TEST_DEMO_DIR: dir,
      QM_AUTOMATION_SOCKET: socket,
      ...env,
    },
  });
  collect(child, out);
  const client = await connectWhenListening(socket, child, "the program");
  let nextId = 1;

  const call = async (request) => {
    const reply = JSON.parse(await client.request(JSON.stringify({ id: nextId++, ...request })));
    if (!reply.ok) throw new Error(reply.error);
    return reply.value;
  };

  const app = {
    output: out,
    pid: child.pid,
    // Runs `script` as the body of an async function in the window's page and answers its
    // result as JSON (undefined reads as null). `args` reach the script as `args`.
    eval(script, { window = "main", args = null } = {}) {
      const body = `const args = ${JSON.stringify(args)};\n${script}`;
      return call({ op: "eval", window, script: body });
    },
    // Waits until the script answers something truthy and returns that.
    waitFor(
      script,
      { window = "main", args = null, timeout = DEFAULT_WAIT_MS, what = script } = {},
    ) {
      return waitUntil(() => app.eval(script, { window, args }), { timeout, what });
    },
    // The text of the first element matching the selector, once there is one.
    text(selector, options = {}) {
      return app
        .waitFor(
          "const e = document.querySelector(args.selector); return e ? e.innerText || e.textContent || ' ' : null;",
          {
            ...options,
            args: { selector },
            what: `an element matching ${selector}`,
          },
        )
        .then((text) => text.trim());
    },
    exists(selector, { window = "main" } = {}) {
      return app.eval("return document.querySelector(args.selector) !== null;", {
        window,
        args: { selector },
      });
    },
    // Clicks the first element matching the selector once it exists and is enabled.
    click(selector, options = {}) {
      return app.waitFor(
        "const e = document.querySelector(args.selector); if (!e || e.disabled) return false; e.scrollIntoView({block: 'center'}); e.click(); return true;",
        {
          ...options,
          args: { selector },
          what: `an enabled element matching ${selector} to click`,
        },
      );
    },
    // Clicks the first element of a kind whose text contains `text`.
    clickText(text, { selector = "button, a, [role=button], [role=tab]", ...options } = {}) {
      return app.waitFor(
        "const e = [...document.querySelectorAll(args.selector)].find((n) => (n.innerText || n.textContent || '').includes(args.text)); if (!e || e.disabled) return false; e.click(); return true;",
        { ...options, args: { selector, text }, what: `"${text}" to click` },
      );
    },
    // Types into a field the way React sees a user's typing: the native value setter, then an
    // input event.
    type(selector, text, options = {}) {
      return app.waitFor(
        `const e = document.querySelector(args.selector);
         if (!e || e.disabled) return false;
         e.focus();
         const proto = e instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
         Object.getOwnPropertyDescriptor(proto, "value").set.call(e, args.text);
         e.dispatchEvent(new Event("input", { bubbles: true }));
         return true;`,
        { ...options, args: { selector, text }, what: `an enabled field matching ${selector}` },
      );
    },
    // A key press (keydown then keyup) on the first element matching the selector.
    press(selector, key, options = {}) {
      return app.waitFor(
        `const e = document.querySelector(args.selector);
         if (!e) return false;
         for (const type of ["keydown", "keyup"]) e.dispatchEvent(new KeyboardEvent(type, { key: args.key, bubbles: true, cancelable: true }));
         return true;`,
        { ...options, args: { selector, key }, what: `an element matching ${selector} for ${key}` },
      );
    },
    // The route of the main page ("/", "/partidas-vivo", ...).
    route({ window = "main" } = {}) {
      return app.eval("return location.hash.replace(/^#/, '') || '/';", { window });
    },
    // A PNG of the window's visible page, into QM_UI_SHOTS, else a folder under the system's
    // temporary folder: a check run by hand leaves nothing in the checkout.
    async screenshot(name, { window = "main" } = {}) {
      const folder = resolve(process.env.QM_UI_SHOTS ?? join(tmpdir(), "quillmere-ui-shots"));
      mkdirSync(folder, { recursive: true });
      const path = join(folder, `${name}.png`);
      await call({ op: "snapshot", window, path });
      return path;
    },
    async stop() {
      client.close();
      await stopChild(child);
    },
  };
  // The page is ready once React has drawn into its root.
  await app.waitFor(
    "return document.readyState === 'complete' && (document.getElementById('root')?.childElementCount ?? 0) > 0;",
    {
      what: "the main page to draw",
    },
  );
  return app;
}

// Simulators and program in a private temporary folder; stop() ends both and removes it.
// With `account`, the onboarding is done first: the account is searched and the home route
// reached, as a user would.
export async function openDemo({ peersArgs = ["--hold-at", "0"], account = null, env = {} } = {}) {
  const dir = mkdtempSync(join(tmpdir(), "qm-drive-"));
  // `app` is replaced when the program is started again (restartApp): stop ends the current one.
  const demo = { dir, peers: undefined, app: undefined, stop: undefined };
  demo.stop = async () => {
    await demo.app?.stop();
    await demo.peers?.stop();
    if (process.env.QM_DRIVE_KEEP) console.log(`kept ${dir}`);
    else rmSync(dir, { recursive: true, force: true });
  };
  try {
    demo.peers = await startPeers({ dir, args: peersArgs });
    demo.app = await startApp({ dir, peers: demo.peers, env });
    if (account) await signIn(demo.app, account);
    return demo;
  } catch (error) {
    const logs = [demo.peers?.output.stderr, demo.app?.output.stderr].filter(Boolean).join("\n");
    await demo.stop();
    if (logs) error.message += `\n--- output ---\n${logs.slice(-4000)}`;
    throw error;
  }
}

// The processes below `root` (its children, theirs, ...), each as {pid, name} with the
// kernel's short command name.
export function descendants(root) {
  const parents = new Map();
  const names = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue; // gone meanwhile
    }
    // "pid (comm) state ppid ...": the name may hold spaces and parentheses.
    const close = stat.lastIndexOf(")");
    names.set(Number(entry), stat.slice(stat.indexOf("(") + 1, close));
    parents.set(Number(entry), Number(stat.slice(close + 2).split(" ")[1]));
  }
  const below = (pid) => {
    for (let at = parents.get(pid); at !== undefined && at > 1; at = parents.get(at)) {
      if (at === root) return true;
    }
    return false;
  };
  return [...names].filter(([pid]) => below(pid)).map(([pid, name]) => ({ pid, name }));
}

// Resident memory of a process in bytes (0 once it is gone).
export function residentBytes(pid) {
  try {
    const found = /^VmRSS:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
    return found ? Number(found[1]) * 1024 : 0;
  } catch {
    return 0;
  }
}

export const DEMO_ACCOUNT = { gameName: "Vantrel", tagLine: "LAN" };

// The program's process, found by this run's automation socket in its environment.
function programAlive(socket) {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (
        readFileSync(`/proc/${entry}/environ`, "utf8")
          .split("\0")
          .includes(`QM_AUTOMATION_SOCKET=${socket}`)
      )
        return true;
    } catch {
      // Not ours, or gone.
    }
  }
  return false;
}

// Closes the program the way a user does (so the page storage reaches the disk) and starts it
// again against the same simulators; `demo.app` is the new program afterwards.
export async function restartApp(demo, { env = {} } = {}) {
  const { dir, peers } = demo;
  const socket = join(dir, "app.sock");
  // The click runs after the answer, since the program ends on it.
  await demo.app.eval(
    "setTimeout(() => document.querySelector('[aria-label=Cerrar]').click(), 200); return true;",
  );
  await waitUntil(() => !programAlive(socket), { what: "the program closed" });
  await demo.app.stop();
  // The new program links the client's lockfile and opens its socket afresh.
  rmSync(join(dir, "home/.wine/drive_c/Riot Games/League of Legends/lockfile"), { force: true });
  rmSync(socket, { force: true });
  demo.app = await startApp({ dir, peers, env });
  return demo.app;
}

// The onboarding: the Riot ID typed into its field, Enter, then the home route with the
// onboarding screen gone.
export async function signIn(app, { gameName, tagLine } = DEMO_ACCOUNT) {
  await app.type("#onboarding-riot-id", `${gameName}#${tagLine}`);
  await app.press("#onboarding-riot-id", "Enter");
  await app.waitFor(
    "return document.querySelector('[data-testid=onboarding]') === null && ['', '/'].includes(location.hash.replace(/^#/, ''));",
    {
      what: "the home route with the onboarding screen gone",
    },
  );
}
