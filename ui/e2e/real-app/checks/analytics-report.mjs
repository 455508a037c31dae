// The analytics view and the joke report's printout in the real program: the demo account's
// season drawn by the analytics route, then the report's export printed by the program's own
// print handling to a PDF (test builds write it without a dialog), whose text holds the account's
// name and its league verdict.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, statSync } from "node:fs";
import { join } from "node:path";
import { DEMO_ACCOUNT, openDemo, waitUntil } from "../drive.mjs";

let demo;
let pdf;

before(async () => {
  const dir = process.env.TMPDIR ?? "/tmp";
  pdf = join(dir, `qm-report-${process.pid}.pdf`);
  demo = await openDemo({ account: DEMO_ACCOUNT, env: { QM_PRINT_TO_FILE: pdf, LANG: "C.UTF-8" } });
});
after(async () => {
  await demo?.stop();
});

const squeeze = (text) => text.replace(/\s+/g, " ").trim();

test("the analytics view draws the demo account's season", async () => {
  const { app } = demo;
  await app.eval("location.hash = '#/analytics'; return true;");
  await app.waitFor(
    "return document.querySelector('[data-view=analytics][data-state=ready]') !== null;",
    {
      what: "the analytics answer drawn",
    },
  );
  for (const section of [
    "evolution",
    "calendar",
    "specialization",
    "hourly",
    "radar",
    "tactical",
    "mastery",
    "matchups",
  ]) {
    assert.ok(await app.exists(`[data-section=${section}]`), `section ${section}`);
  }
  await app.waitFor(
    "return document.querySelectorAll('[data-chart] svg.recharts-surface').length >= 3;",
    {
      what: "the charts drawn",
    },
  );
  const games = Number(
    await app.eval(
      "return document.querySelector('[data-games-analyzed]').getAttribute('data-games-analyzed');",
    ),
  );
  assert.ok(games > 0, "games analysed");
  const text = await app.eval("return document.querySelector('[data-view=analytics]').innerText;");
  assert.doesNotMatch(text, /NaN|undefined/);
  await app.screenshot("real-app-analytics");
});

test("the report's export prints to a PDF holding the name and the verdict", async () => {
  const { app } = demo;
  await app.click("[data-action=open-report]");
  await app.waitFor("return document.querySelector('[data-report=ready]') !== null;", {
    what: "the report",
  });
  const verdict = await app.eval(
    "return document.querySelector('[data-verdict=league]').textContent.replace(/^\"|\"$/g, '');",
  );
  await app.screenshot("real-app-report");
  await app.click("[data-action=export-report]");
  // The file grows while it is written; it is done once its size holds still and it ends a PDF.
  let lastSize = -1;
  await waitUntil(
    () => {
      if (!existsSync(pdf)) return false;
      const size = statSync(pdf).size;
      const settled = size > 0 && size === lastSize;
      lastSize = size;
      return (
        settled && execFileSync("tail", ["-c", "64", pdf]).toString("latin1").includes("%%EOF")
      );
    },
    { what: `the printout in ${pdf}` },
  );
  const printed = squeeze(execFileSync("pdftotext", ["-enc", "UTF-8", pdf, "-"]).toString("utf8"));
  assert.match(printed, /Vantrel/i);
  assert.ok(
    printed.includes(squeeze(verdict)),
    `the verdict "${verdict}" in: ${printed.slice(0, 400)}`,
  );
  // The report's own document, not the window's page, was printed.
  assert.doesNotMatch(printed, /Partida en vivo|Descargar Reporte/i);
  await app.waitFor("return document.querySelectorAll('iframe[data-print-frame]').length === 0;", {
    what: "the print frame removed",
  });
});
