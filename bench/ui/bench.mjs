#!/usr/bin/env node
// Page benchmark: the built bundle's size per page (JavaScript and CSS, raw, gzip and Brotli),
// the lazily loaded chunks, and the time from navigation to the first rendered view in
// Debian's Chromium (median of several cold loads), for the onboarding screen and for the
// home view of a stored account.
//
// usage: node bench/ui/bench.mjs [runs]        (or: cd ui && npm run bench)
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { loadavg } from "node:os";
import {
  buildPages,
  servePages,
  launchChromium,
  installFakeShell,
  serveOutside,
  SERVICE_HOSTS,
  median,
} from "./common.mjs";

const runs = Number(process.argv[2] ?? 7);
const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(8);

const root = await buildPages();
const server = await servePages(root);
const files = server.files;

function referenced(documentPath) {
  const html = files.get(documentPath).toString("utf8");
  const local = [...html.matchAll(/(?:src|href)="(\/assets\/[^"]+)"/g)].map((m) => m[1]);
  return {
    js: local.filter((p) => p.endsWith(".js")),
    css: local.filter((p) => p.endsWith(".css")),
  };
}

function sizes(paths) {
  let raw = 0,
    gzip = 0,
    brotli = 0;
  for (const path of paths) {
    const content = files.get(path);
    raw += content.length;
    gzip += gzipSync(content, { level: 9 }).length;
    brotli += brotliCompressSync(content, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11 },
    }).length;
  }
  return { raw, gzip, brotli };
}

const row = (name, s) => console.log(`${name.padEnd(34)}${kb(s.raw)}${kb(s.gzip)}${kb(s.brotli)}`);
console.log(`\nBundle (KiB)                         raw    gzip  brotli`);
const firstLoad = new Set();
for (const page of ["/index.html", "/overlay.html"]) {
  const { js, css } = referenced(page);
  js.forEach((p) => firstLoad.add(p));
  css.forEach((p) => firstLoad.add(p));
  row(`${page} first-load JS (${js.length} files)`, sizes(js));
  row(`${page} CSS`, sizes(css));
}
const lazy = [...files.keys()].filter((p) => p.endsWith(".js") && !firstLoad.has(p)).sort();
for (const path of lazy) row(`  lazy ${path.replace("/assets/", "")}`, sizes([path]));
const mainJs = sizes(referenced("/index.html").js);
console.log(
  `main page first-load JS, gzip: ${(mainJs.gzip / 1024).toFixed(1)} KiB (goal: under 300 KB)`,
);

// --- First rendered view.
const browser = await launchChromium();
const shellScript = `(${installFakeShell.toString()})(window, {});`;
const marker = (selector) => `
  window.__firstView = undefined;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      if (entry.name === "first-contentful-paint") window.__firstPaint = entry.startTime;
  }).observe({ type: "paint", buffered: true });
  new MutationObserver((_, observer) => {
    if (document.querySelector(${JSON.stringify(selector)})) {
      window.__firstView = performance.now();
      observer.disconnect();
    }
  }).observe(document, { childList: true, subtree: true });`;

async function measure(name, selector, storage) {
  const times = [];
  const paints = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext({
      viewport: { width: 1280, height: 800 },
      locale: "es-MX",
    });
    for (const host of Object.values(SERVICE_HOSTS)) {
      await context.route(`${host}/**`, (route) => {
        const answer = serveOutside(route.request().url());
        return route.fulfill({
          status: answer.status,
          contentType: answer.type,
          body: Buffer.from(answer.body),
        });
      });
    }
    await context.addInitScript({ content: shellScript + marker(selector) });
    const page = await context.newPage();
    if (storage) {
      await page.goto(`${server.origin}/__harness/blank`);
      await page.evaluate((items) => {
        for (const [key, value] of Object.entries(items))
          localStorage.setItem(key, JSON.stringify(value));
      }, storage);
    }
    await page.goto(`${server.origin}/index.html#/`, { waitUntil: "commit" });
    await page.waitForFunction(() => window.__firstView !== undefined, null, { timeout: 60_000 });
    times.push(await page.evaluate(() => window.__firstView));
    await page
      .waitForFunction(() => window.__firstPaint !== undefined, null, { timeout: 10_000 })
      .catch(() => undefined);
    paints.push(await page.evaluate(() => window.__firstPaint ?? Number.NaN));
    await context.close();
  }
  console.log(
    `${name.padEnd(34)}${median(times).toFixed(0).padStart(7)} ms  (first paint ${median(paints).toFixed(0)} ms; runs: ${times.map((t) => t.toFixed(0)).join(", ")})`,
  );
}

console.log(
  `\nNavigation to first rendered view (median of ${runs} cold loads, Chromium, 1280x800)`,
);
await measure("onboarding screen (no account)", "input[placeholder]", null);
const account = {
  puuid: "bench",
  game_name: "Vantrel",
  tag_line: "LAN",
  profile_icon_id: 4568,
  summoner_level: 1,
};
await measure("home view (stored account)", '[data-view="home"]', {
  "quillmere-storage": {
    state: { summonerData: account, selectedRegion: "la1", recentAccounts: [] },
    version: 0,
  },
});
console.log(
  `load average while measuring: ${loadavg()
    .map((l) => l.toFixed(1))
    .join(" ")}`,
);

await browser.close();
await server.close();
(await import("node:fs")).rmSync(root, { recursive: true, force: true });
