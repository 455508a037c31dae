import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import {
  shotPath,
  uiRecord,
  useHarness,
  withAccount,
  type Account,
  STATE_DEADLINE_MS,
  routeHash,
} from "./harness";
import {
  analyticsAccount,
  analyticsAccounts,
  failingAnalytics,
  type AnalyticsAccount,
} from "./analytics-accounts";
import { computeBehaviorBadges } from "../src/views/analytics/report/memes";
import { SOLO_QUEUE } from "../src/views/analytics/report/reportModel";

const { session, expectNoPolicyViolations } = useHarness();

// Printing is the web view's; here each hidden frame's print records what it would print.
const RECORD_PRINTS = `
  (() => {
    const own = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, "contentWindow");
    window.__prints = [];
    Object.defineProperty(HTMLIFrameElement.prototype, "contentWindow", {
      configurable: true,
      get() {
        const view = own.get.call(this);
        if (view && this.hasAttribute("data-print-frame") && !view.__recorded) {
          view.__recorded = true;
          view.print = () => {
            const doc = view.document;
            window.__prints.push({
              title: doc.title,
              lang: doc.documentElement.lang,
              text: doc.body.textContent,
              elements: [...doc.body.querySelectorAll("*")].map((node) => node.tagName.toLowerCase()),
            });
          };
        }
        return view;
      },
    });
  })();
`;

async function openReport(account: AnalyticsAccount, language: "es" | "en" = "es") {
  const s = await session({
    storage: { ...withAccount(account.account as Account), ...uiRecord({ language }) },
    script: account.script,
    viewport: { width: 1440, height: 900 },
  });
  await s.context.addInitScript(RECORD_PRINTS);
  const page = await s.open(routeHash("analytics"));
  await page
    .locator('[data-view="analytics"][data-state="ready"]')
    .waitFor({ timeout: STATE_DEADLINE_MS });
  await page.locator('[data-action="open-report"]').click();
  await page.locator('[data-report="ready"]').waitFor({ timeout: STATE_DEADLINE_MS });
  return { s, page };
}

const badgeIds = (page: Page) =>
  page
    .locator("[data-badge]")
    .evaluateAll((nodes) => nodes.map((node) => node.getAttribute("data-badge")));

describe("joke report", () => {
  it.each(analyticsAccounts.map((account) => [account.slug, account] as const))(
    "%s: every badge the account earns, the tally and the verdicts",
    async (slug, account) => {
      const { s, page } = await openReport(account);
      const expected = computeBehaviorBadges(
        account.answer.recent_games,
        account.answer.ranked_summary,
        (key) => key,
      ).map((badge) => badge.id);
      await expect.poll(() => badgeIds(page)).toEqual(expected);
      const lastTwenty = account.answer.recent_games.slice(0, 20);
      const wins = lastTwenty.filter((game) => game.win).length;
      expect(await page.locator("[data-tally]").textContent()).toBe(
        `${wins}V / ${lastTwenty.length - wins}D`,
      );
      expect(await page.locator("[data-bar]").count()).toBe(lastTwenty.length);
      const solo = account.answer.ranked_leagues.find((league) => league.queue_type === SOLO_QUEUE);
      expect(await page.locator("[data-rank-text]").textContent()).toBe(
        solo ? `${solo.tier} ${solo.rank}` : "Sin rango",
      );
      expect(await page.locator("[data-report-player]").textContent()).toBe(
        `${account.account.game_name}#${account.account.tag_line}`,
      );
      if (expected.length === 0) await page.getByText("No se han detectado rasgos").waitFor();
      const body = await page.locator('[data-report="ready"]').innerText();
      expect(body).not.toMatch(/NaN|undefined|memes\.|analytics\./);
      // Markup in the name stays text.
      expect(await page.locator('[data-report="ready"] b').count()).toBe(0);
      await s.screenshot(page, shotPath(`report-${slug}`));
      expectNoPolicyViolations(s);
    },
  );

  it("exports once per press through a frame that runs no script and is removed", async () => {
    const account = analyticsAccount("markup-name");
    const { s, page } = await openReport(account);
    await page.locator('[data-action="export-report"]').click();
    await page.locator('[data-action="export-report"]').click();
    await expect
      .poll(
        () => page.evaluate(() => (window as unknown as { __prints: unknown[] }).__prints.length),
        { timeout: STATE_DEADLINE_MS },
      )
      .toBe(2);
    const [print] = await page.evaluate(
      () =>
        (
          window as unknown as {
            __prints: { title: string; lang: string; text: string; elements: string[] }[];
          }
        ).__prints,
    );
    expect(print.title).toBe(`MemeReport_${account.account.game_name}`);
    expect(print.lang).toBe("es");
    expect(print.text).toContain(account.account.game_name);
    expect(print.elements).not.toContain("script");
    expect(print.elements).not.toContain("b");
    await expect
      .poll(() => page.locator("iframe[data-print-frame]").count(), { timeout: STATE_DEADLINE_MS })
      .toBe(0);
    expectNoPolicyViolations(s);
  });

  it("English: the texts of the report are English", async () => {
    const account = analyticsAccount("feeding-jungler");
    const { s, page } = await openReport(account, "en");
    await page.getByText("Psychiatric", { exact: false }).first().waitFor();
    expect(await page.locator("[data-rank-text]").textContent()).toBe("Unranked");
    await s.screenshot(page, shotPath("report-en"));
    expectNoPolicyViolations(s);
  });

  it("a language switch with the report open turns its texts to the new language", async () => {
    const account = analyticsAccount("vision-support");
    const { s, page } = await openReport(account);
    const spanish = await page.locator('[data-verdict="league"]').textContent();
    // Settings on top of the report, English, then back to the report.
    await page.evaluate(() => {
      const button = [
        ...document.querySelectorAll<HTMLButtonElement>("aside button, nav button"),
      ].find((node) => /Configuración/.test(node.textContent ?? node.title ?? ""));
      button?.click();
    });
    await page.locator('[data-view="settings"]').waitFor();
    await page.getByRole("button", { name: "Inglés" }).click();
    await page.keyboard.press("Escape");
    await page.locator('[data-report="ready"]').waitFor();
    await expect
      .poll(() => page.locator('[data-verdict="league"]').textContent())
      .not.toBe(spanish);
    await page.getByText("Psychiatric", { exact: false }).first().waitFor();
    await s.screenshot(page, shotPath("report-language-switch"));
    expectNoPolicyViolations(s);
  });

  it("a failed answer shows an error, a retry loads with a spinner, and the report always closes", async () => {
    const s = await session(failingAnalytics(analyticsAccount("vision-support")));
    const page = await s.open(routeHash("analytics"));
    await page
      .locator('[data-view="analytics"][data-state="failed"]')
      .waitFor({ timeout: STATE_DEADLINE_MS });
    await page.locator('[data-action="open-report"]').click();
    const failed = page.locator('[data-report="failed"]');
    await failed
      .getByText("No se pudieron cargar los datos de la temporada.")
      .waitFor({ timeout: STATE_DEADLINE_MS });
    await s.screenshot(page, shotPath("report-failed"));

    s.shell.script("get_analytics", { hold: true });
    const calls = s.shell.calls("get_analytics").length;
    await failed.getByRole("button", { name: "Reintentar" }).click();
    await s.shell.waitForCall("get_analytics", calls + 1);
    await page
      .locator('[data-report="loading"] [role="status"]')
      .waitFor({ timeout: STATE_DEADLINE_MS });
    await page.locator('[data-action="close-report"]').click();
    await page
      .locator('[data-view="memeReport"]')
      .waitFor({ state: "detached", timeout: STATE_DEADLINE_MS });
    expectNoPolicyViolations(s);
  });
});
