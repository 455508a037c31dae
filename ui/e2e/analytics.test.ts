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
import { computeTacticalInsights } from "../src/views/analytics/tactical";

const { session, expectNoPolicyViolations } = useHarness();

const keyEcho = (key: string) => key;

async function openAnalytics(account: AnalyticsAccount, language: "es" | "en" = "es") {
  const s = await session({
    storage: { ...withAccount(account.account as Account), ...uiRecord({ language }) },
    script: account.script,
    viewport: { width: 1440, height: 900 },
  });
  const page = await s.open(routeHash("analytics"));
  await page
    .locator('[data-view="analytics"][data-state="ready"]')
    .waitFor({ timeout: STATE_DEADLINE_MS });
  return { s, page };
}

const texts = (page: Page, selector: string) => page.locator(selector).allTextContents();

describe("analytics view", () => {
  it.each(analyticsAccounts.map((account) => [account.slug, account] as const))(
    "%s: header, charts and every section from one answer",
    async (slug, account) => {
      const { s, page } = await openAnalytics(account);
      const call = s.shell.calls("get_analytics")[0];
      expect(call.args).toMatchObject({
        region: "la1",
        puuid: account.account.puuid,
        matchCount: -1,
      });

      const summary = account.answer.ranked_summary;
      await expect
        .poll(() => page.locator('[data-figure="efficiency"]').textContent())
        .toBe(summary.combat_rating.toFixed(2));
      expect(await page.locator('[data-figure="winRate"]').textContent()).toBe(
        `${summary.overall_win_rate.toFixed(1)}%`,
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
        await page.locator(`[data-section="${section}"]`).waitFor();
      }
      for (const chart of ["evolution", "radar", "hourly"]) {
        await page
          .locator(`[data-chart="${chart}"] svg.recharts-surface`)
          .first()
          .waitFor({ timeout: STATE_DEADLINE_MS });
      }
      // Every axis label, the first and the last included, lies whole inside its chart.
      for (const chart of ["evolution", "hourly", "radar"]) {
        const cut = await page.locator(`[data-chart="${chart}"]`).evaluate((node) => {
          const frame = node.getBoundingClientRect();
          return [
            ...node.querySelectorAll(
              ".recharts-cartesian-axis-tick text, .recharts-polar-angle-axis-tick text",
            ),
          ]
            .map((tick) => ({ text: tick.textContent, box: tick.getBoundingClientRect() }))
            .filter(({ box }) => box.left < frame.left - 0.5 || box.right > frame.right + 0.5)
            .map(({ text }) => text);
        });
        expect(cut, chart).toEqual([]);
      }
      // Tactical cards are the rules' own answer for this account, in rule order.
      const expected = computeTacticalInsights(
        account.answer.recent_games,
        summary,
        account.answer.role_stats,
        account.answer.raw_matchups,
        keyEcho,
      ).map((insight) => insight.id);
      await expect
        .poll(() =>
          page
            .locator("[data-insight]")
            .evaluateAll((nodes) => nodes.map((node) => node.getAttribute("data-insight"))),
        )
        .toEqual(expected);
      expect(await page.locator("[data-mastery-card]").count()).toBe(
        Math.min(6, account.answer.top_champions.length),
      );
      const body = await page.locator('[data-view="analytics"]').innerText();
      expect(body).not.toMatch(/NaN|undefined|analytics\.|memes\./);
      // Counts of one take the singular ("1 Partida"), never "1 Partidas".
      expect(body).not.toMatch(/(^|[^\d.])1 partidas/i);
      await s.screenshot(page, shotPath(`analytics-${slug}`));
      expectNoPolicyViolations(s);
    },
  );

  it("match granularity shows the range selector and day markers", async () => {
    const { s, page } = await openAnalytics(analyticsAccount("vision-support"));
    await page.locator('[data-granularity="match"]').click();
    await page.locator('[data-chart="evolution"] .recharts-brush').waitFor();
    expect(
      await page.locator('[data-chart="evolution"] .recharts-reference-line').count(),
    ).toBeGreaterThan(0);
    // The day labels never print over each other.
    const boxes = await page
      .locator(
        '[data-chart="evolution"] .recharts-reference-line-line ~ text, [data-chart="evolution"] text.recharts-label',
      )
      .evaluateAll((nodes) =>
        nodes
          .map((node) => node.getBoundingClientRect())
          .map(({ left, right }) => ({ left, right })),
      );
    expect(boxes.length).toBeGreaterThan(0);
    const sorted = [...boxes].sort((a, b) => a.left - b.left);
    for (let index = 1; index < sorted.length; index += 1)
      expect(sorted[index].left).toBeGreaterThanOrEqual(sorted[index - 1].right);
    await s.screenshot(page, shotPath("analytics-match-granularity"));
    expectNoPolicyViolations(s);
  });

  it("mastery modal: matchup table sorts, filters by role and closes on Escape", async () => {
    const account = analyticsAccount("vision-support");
    const { s, page } = await openAnalytics(account);
    await page.locator("[data-mastery-card]").first().click();
    const table = page.locator("[data-matchup-table]");
    await table.waitFor();
    const games = () =>
      texts(page, '[data-matchup-row] [data-cell="games"]').then((list) => list.map(Number));
    const initial = await games();
    expect(initial.length).toBeGreaterThan(1);
    expect(initial).toEqual([...initial].sort((a, b) => b - a));
    await page.locator('[data-sort="games"]').click();
    expect(await games()).toEqual([...initial].sort((a, b) => a - b));
    await page.locator('[data-sort="winRate"]').click();
    const rates = (await texts(page, '[data-matchup-row] [data-cell="winRate"]')).map((text) =>
      parseFloat(text),
    );
    expect(rates).toEqual([...rates].sort((a, b) => b - a));
    const roleButtons = await page
      .locator("[data-table-role]")
      .evaluateAll((nodes) => nodes.map((node) => node.getAttribute("data-table-role")));
    expect(roleButtons[0]).toBe("ALL");
    await page.locator(`[data-table-role="${roleButtons[1]}"]`).click();
    expect(await page.locator("[data-matchup-row]").count()).toBeGreaterThan(0);
    await s.screenshot(page, shotPath("analytics-mastery-modal"));
    await page.keyboard.press("Escape");
    await page.locator("[data-view-modal]").waitFor({ state: "detached" });
    await page.locator('[data-view="analytics"]').waitFor();
    expectNoPolicyViolations(s);
  });

  it("matchup analysis: search keeps matching names and the role modal lists every matchup", async () => {
    const { s, page } = await openAnalytics(analyticsAccount("vision-support"));
    const section = page.locator('[data-section="matchups"]');
    const firstName = await section
      .locator("[data-matchup-card]")
      .first()
      .getAttribute("data-matchup-card");
    await section.locator('input[type="search"]').fill(firstName!.slice(0, 3).toUpperCase());
    await expect
      .poll(() =>
        section
          .locator("[data-matchup-card]")
          .evaluateAll((nodes) => nodes.map((node) => node.getAttribute("data-matchup-card"))),
      )
      .toSatisfy(
        (names: string[]) =>
          names.length > 0 &&
          names.every((name) => name.toLowerCase().includes(firstName!.slice(0, 3).toLowerCase())),
      );
    await section.locator('input[type="search"]').fill("zzzz");
    await section.getByText("No se encontraron matchups").waitFor();
    await section.locator('input[type="search"]').fill("");
    await section.locator("[data-matchup-role] button").first().click();
    const modal = page.locator('[data-view-modal="matchups"]');
    await modal.waitFor();
    expect(await modal.locator("[data-matchup-card]").count()).toBeGreaterThan(0);
    await modal.locator('[data-modal-sort="winRate"]').click();
    await s.screenshot(page, shotPath("analytics-matchup-modal"));
    await modal.locator('button[aria-label="Cerrar"]').click();
    await modal.waitFor({ state: "detached" });
    expectNoPolicyViolations(s);
  });

  it("a language switch re-renders the insights in the new language", async () => {
    const { s, page } = await openAnalytics(analyticsAccount("vision-support"));
    await page.getByText("Sugerencias Tácticas").waitFor();
    const before = await texts(page, "[data-insight]");
    expect(before.length).toBeGreaterThan(0);
    // Settings open over the mounted view, which stays mounted behind the dialog.
    await page.getByRole("button", { name: "Configuración" }).first().click();
    await page.locator('[data-view="settings"]').waitFor();
    await page.getByRole("button", { name: "Inglés" }).click();
    await page.keyboard.press("Escape");
    await page.getByText("Tactical Suggestions", { exact: false }).first().waitFor();
    const after = await texts(page, "[data-insight]");
    expect(after).toHaveLength(before.length);
    expect(after).not.toEqual(before);
    expectNoPolicyViolations(s);
  });

  it("a failed answer says so with a retry instead of zeros; the retry shows the season", async () => {
    const account = analyticsAccount("vision-support");
    const s = await session(failingAnalytics(account));
    const page = await s.open(routeHash("analytics"));
    await page
      .locator('[data-view="analytics"][data-state="failed"]')
      .waitFor({ timeout: STATE_DEADLINE_MS });
    await page
      .getByTestId("season-load-failed")
      .getByText("No se pudieron cargar los datos de la temporada.")
      .waitFor();
    for (const absent of [
      '[data-figure="efficiency"]',
      '[data-figure="winRate"]',
      "[data-games-analyzed]",
      "[data-section]",
    ]) {
      expect(await page.locator(absent).count()).toBe(0);
    }
    await s.screenshot(page, shotPath("analytics-failed"));

    s.shell.script("get_analytics", account.script.get_analytics);
    await page.getByRole("button", { name: "Reintentar" }).click();
    await page
      .locator('[data-view="analytics"][data-state="ready"]')
      .waitFor({ timeout: STATE_DEADLINE_MS });
    expect(await page.locator('[data-figure="winRate"]').textContent()).toBe(
      `${account.answer.ranked_summary.overall_win_rate.toFixed(1)}%`,
    );
    expect(await page.getByTestId("season-load-failed").count()).toBe(0);
    expectNoPolicyViolations(s);
  });
});
