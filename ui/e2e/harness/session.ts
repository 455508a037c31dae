// A browser session on the built pages with a fake shell behind the bridge and the outside
// services answered from fixtures. Later view flows start here:
//
//   const session = await openSession(harness, { storage: withAccount() });
//   session.shell.script("get_dashboard", { value: dashboard });
//   const main = await session.open("#/analytics");
//   session.shell.emit("lcu:gameflow-phase", "ChampSelect");
//   expect(session.shell.calls("get_champ_select")).toHaveLength(1);
//   await session.close();            // fails the flow on any policy violation
import { mkdirSync } from "node:fs";
import { dirname } from "node:path";
import type { Browser, BrowserContext, ConsoleMessage, Page, Route } from "playwright-core";
import { installFakeShell, type FakeReply } from "../fake-shell.mjs";
import { serveOutside, SERVICE_HOSTS } from "../../fixtures/static-data/index.mjs";
import { settled, STATE_DEADLINE_MS } from "./deadline";

export interface Harness {
  browser: Browser;
  origin: string;
  policy: string;
}

export type ReplyRule =
  FakeReply | FakeReply[] | ((args: Record<string, unknown>) => FakeReply | Promise<FakeReply>);

export interface SessionCall {
  kind: string;
  name: string;
  args: Record<string, unknown>;
  page: "main" | "overlay" | "other";
}

const HIDE_BACKGROUND = '[data-testid="page-background"] { display: none !important; }';

export interface SessionOptions {
  /** Local-storage items written before the first page loads (objects are stored as JSON). */
  storage?: Record<string, unknown>;
  /** Replies of commands and shell operations by name. */
  script?: Record<string, ReplyRule>;
  /** The browser's preferred language (the translation library's second source). */
  locale?: string;
  /** "offline": every outside service is unreachable. */
  outside?: "fixtures" | "offline";
  viewport?: { width: number; height: number };
}

export interface ShellControl {
  script(name: string, rule: ReplyRule): void;
  calls(name?: string): SessionCall[];
  waitForCall(name: string, count?: number, timeoutMs?: number): Promise<SessionCall>;
  /** Emits a backend event to every open page that listens to it, as the backend does. */
  emit(event: string, payload?: unknown): Promise<number>;
}

export interface Session {
  context: BrowserContext;
  shell: ShellControl;
  /** Opens the main page at a hash route ("#/historial") or another document ("overlay.html"). */
  open(target?: string): Promise<Page>;
  outsideRequests: string[];
  consoleMessages: { page: string; type: string; text: string }[];
  /** The text of every toast any page has shown, in order, including those already gone. */
  toasts: string[];
  /** Waits until a toast holding `text` has been shown (a toast lasts seconds; on a loaded
   * machine it may be gone before a wait on the page's nodes begins). */
  waitForToast(text: string, timeoutMs?: number): Promise<void>;
  policyViolations(): string[];
  screenshot(page: Page, path: string): Promise<void>;
  close(): Promise<void>;
}

function matches(rule: FakeReply, args: Record<string, unknown>) {
  return (
    !rule.match ||
    Object.entries(rule.match).every(
      ([key, value]) => JSON.stringify(args[key]) === JSON.stringify(value),
    )
  );
}

function pageKind(page: Page | undefined): SessionCall["page"] {
  const path = page ? new URL(page.url()).pathname : "";
  if (path.endsWith("overlay.html")) return "overlay";
  return path === "/" || path.endsWith("index.html") ? "main" : "other";
}

export async function openSession(
  harness: Harness,
  options: SessionOptions = {},
): Promise<Session> {
  const context = await harness.browser.newContext({
    locale: options.locale ?? "es-MX",
    viewport: options.viewport ?? { width: 1280, height: 800 },
    serviceWorkers: "block",
  });
  // Waits for elements, navigations and page functions end at a state or at this deadline.
  context.setDefaultTimeout(STATE_DEADLINE_MS);
  const rules = new Map(Object.entries(options.script ?? {}));
  const calls: SessionCall[] = [];
  const waiters = new Set<() => void>();
  const consoleMessages: Session["consoleMessages"] = [];
  const outsideRequests: string[] = [];
  const violations: string[] = [];
  const toasts: string[] = [];

  await context.exposeBinding("__harnessReply", (source, call: Omit<SessionCall, "page">) => {
    calls.push({ ...call, page: pageKind(source.page) });
    for (const wake of waiters) wake();
    const rule = rules.get(call.name);
    if (rule === undefined) return undefined;
    if (typeof rule === "function") return rule(call.args);
    const list = Array.isArray(rule) ? rule : [rule];
    return list.find((candidate) => matches(candidate, call.args));
  });
  await context.exposeBinding("__harnessPolicyViolation", (source, text: string) => {
    violations.push(`${pageKind(source.page)}: ${text}`);
  });
  await context.exposeBinding("__harnessToast", (_source, text: string) => {
    toasts.push(text);
    for (const wake of waiters) wake();
  });
  // Each toast is reported once, with the text it holds when it is first seen.
  await context.addInitScript({
    content: `document.addEventListener("DOMContentLoaded", () => {
  const seen = new WeakSet();
  new MutationObserver(() => {
    for (const toast of document.querySelectorAll("[data-sonner-toast]")) {
      if (seen.has(toast) || !toast.textContent) continue;
      seen.add(toast);
      window.__harnessToast(toast.textContent);
    }
  }).observe(document.documentElement, { childList: true, subtree: true, characterData: true });
});`,
  });
  // The drifting, blurred page background costs a browser without a GPU most of its frames and
  // slows every action down; flows check behaviour, so it stays hidden except in screenshots.
  await context.addInitScript({
    content: `document.addEventListener("DOMContentLoaded", () => {
  const style = document.createElement("style");
  style.dataset.harness = "hide-background";
  style.textContent = ${JSON.stringify(HIDE_BACKGROUND)};
  document.head.appendChild(style);
});`,
  });
  await context.addInitScript({
    content: `(${installFakeShell.toString()})(window, null, (call) => window.__harnessReply(call));
document.addEventListener("securitypolicyviolation", (e) =>
  window.__harnessPolicyViolation(e.violatedDirective + " blocked " + e.blockedURI));`,
  });

  const hosts = Object.values(SERVICE_HOSTS);
  for (const host of hosts) {
    await context.route(`${host}/**`, async (route: Route) => {
      outsideRequests.push(route.request().url());
      if (options.outside === "offline") return route.abort("internetdisconnected");
      const answer = serveOutside(route.request().url());
      return route.fulfill({
        status: answer.status,
        contentType: answer.type,
        body: typeof answer.body === "string" ? answer.body : Buffer.from(answer.body),
        headers: { "Access-Control-Allow-Origin": "*" },
      });
    });
  }
  // Nothing else outside the page origin is reachable.
  await context.route(
    (url) =>
      url.origin !== harness.origin &&
      !hosts.includes(url.origin) &&
      url.protocol.startsWith("http"),
    (route) => route.abort("addressunreachable"),
  );

  const pages: Page[] = [];
  const watch = (page: Page) => {
    pages.push(page);
    page.on("console", (message: ConsoleMessage) => {
      consoleMessages.push({ page: pageKind(page), type: message.type(), text: message.text() });
    });
    page.on("pageerror", (error) => {
      consoleMessages.push({ page: pageKind(page), type: "pageerror", text: String(error) });
    });
  };

  if (options.storage) {
    const seed = await context.newPage();
    await seed.goto(`${harness.origin}/__harness/blank`);
    await seed.evaluate((items) => {
      for (const [key, value] of Object.entries(items)) {
        localStorage.setItem(key, typeof value === "string" ? value : JSON.stringify(value));
      }
    }, options.storage);
    await seed.close();
  }

  const waitFor = (what: string, done: () => boolean, timeoutMs: number) =>
    new Promise<void>((resolve, reject) => {
      const check = () => {
        if (!done()) return;
        waiters.delete(check);
        clearTimeout(timer);
        resolve();
      };
      const timer = setTimeout(() => {
        waiters.delete(check);
        reject(new Error(`no ${what} within ${timeoutMs} ms`));
      }, timeoutMs);
      waiters.add(check);
      check();
    });

  const shell: ShellControl = {
    script: (name, rule) => void rules.set(name, rule),
    calls: (name) => (name ? calls.filter((call) => call.name === name) : [...calls]),
    waitForCall: async (name, count = 1, timeoutMs = STATE_DEADLINE_MS) => {
      const found = () => calls.filter((call) => call.name === name);
      await waitFor(`call ${count} of ${name}`, () => found().length >= count, timeoutMs);
      return found()[count - 1];
    },
    emit: async (event, payload = null) => {
      let delivered = 0;
      for (const page of pages.filter((p) => !p.isClosed())) {
        const sent = await page.evaluate(
          ({ event, payload }) =>
            (
              window as unknown as { __fakeShell: { emit: (e: string, p: unknown) => boolean } }
            ).__fakeShell.emit(event, payload),
          { event, payload },
        );
        if (sent) delivered++;
      }
      return delivered;
    },
  };

  return {
    context,
    shell,
    outsideRequests,
    consoleMessages,
    toasts,
    waitForToast: (text, timeoutMs = STATE_DEADLINE_MS) =>
      waitFor(`toast "${text}"`, () => toasts.some((shown) => shown.includes(text)), timeoutMs),
    policyViolations: () => [
      ...violations,
      ...consoleMessages
        .filter((m) => /Content Security Policy/i.test(m.text))
        .map((m) => `${m.page}: ${m.text}`),
    ],
    async open(target = "#/") {
      const page = await context.newPage();
      watch(page);
      const path = target.startsWith("#")
        ? `/index.html${target}`
        : `/${target.replace(/^\//, "")}`;
      await page.goto(`${harness.origin}${path}`);
      return page;
    },
    async screenshot(page, path) {
      mkdirSync(dirname(path), { recursive: true });
      const showBackground = (shown: boolean) =>
        page.evaluate((on) => {
          for (const style of document.querySelectorAll<HTMLStyleElement>(
            'style[data-harness="hide-background"]',
          )) {
            style.disabled = on;
          }
        }, shown);
      await showBackground(true);
      await settled(page);
      await page.screenshot({ path, animations: "disabled" });
      await showBackground(false);
    },
    async close() {
      await context.close();
    },
  };
}
