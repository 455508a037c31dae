import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import {
  appRecord,
  STATE_DEADLINE_MS,
  useHarness,
  vantrel,
  withAccount,
  type Account,
  routeHash,
} from "./harness";
import { analyticsAccounts } from "./analytics-accounts";
import { dashboard } from "./seasonScripts";

// Answers and saved records of the wrong shape: the window never goes blank, and an account
// that cannot be drawn is never kept.
const { session, expectNoPolicyViolations } = useHarness();
const WAIT = { timeout: STATE_DEADLINE_MS };

const riotIdField = (page: Page) => page.getByPlaceholder(/Ejemplo: |Example: /);
const savedAccount = (page: Page) =>
  page.evaluate(
    () =>
      JSON.parse(localStorage.getItem("quillmere-storage") ?? "null")?.state?.summonerData ?? null,
  );

// The record with its first text member replaced by an object that only pretends to be one.
function withFakeText<T extends object>(record: T): T {
  const copy: Record<string, unknown> = { ...record };
  const key = Object.keys(copy).find((name) => typeof copy[name] === "string");
  if (key === undefined) throw new Error("no text member to replace");
  copy[key] = { toString: 1 };
  return copy as T;
}

// A view shows with its marker and the frame around it stays.
async function expectShown(page: Page, view: string) {
  await page.locator(`[data-view="${view}"]`).waitFor(WAIT);
  await page.getByTestId("profile").waitFor(WAIT);
  expect((await page.locator("body").innerText()).trim()).not.toBe("");
}

describe("answers of the wrong shape", () => {
  it.each([
    ["a name that is an object", { ...vantrel, game_name: { first: "Vantrel" } }],
    ["a tag that is an object", { ...vantrel, tag_line: { toString: 1 } }],
  ])("a searched account with %s is not kept and the onboarding stays", async (_, answer) => {
    const s = await session({ script: { get_summoner: { value: answer } } });
    const page = await s.open(routeHash("home"));
    await riotIdField(page).fill("Vantrel#LAN");
    await riotIdField(page).press("Enter");
    await expect.poll(() => s.shell.calls("get_summoner").length, WAIT).toBe(1);
    await riotIdField(page).waitFor(WAIT);
    expect(await page.getByTestId("onboarding").isVisible()).toBe(true);
    expect(await savedAccount(page)).toBeNull();
    expectNoPolicyViolations(s);
  });

  it("a saved account that cannot be drawn is dropped with a log line", async () => {
    const broken = { ...vantrel, game_name: { first: "Vantrel" } } as unknown as Account;
    const s = await session({
      storage: appRecord({ summonerData: broken, selectedRegion: "la1" }),
    });
    const page = await s.open(routeHash("home"));
    await riotIdField(page).waitFor(WAIT);
    await expect
      .poll(() => s.consoleMessages.some((m) => m.text.includes("Dropped the saved account")), WAIT)
      .toBe(true);
    expectNoPolicyViolations(s);
  });

  const analytics = analyticsAccounts[0];
  const analyticsCases: [string, unknown][] = [
    ["ranked_leagues as an object", { ...analytics.answer, ranked_leagues: { solo: 1 } }],
    [
      "a fake text in raw_matchups",
      { ...analytics.answer, raw_matchups: analytics.answer.raw_matchups.map(withFakeText) },
    ],
    [
      "a fake text in recent_games",
      { ...analytics.answer, recent_games: analytics.answer.recent_games.map(withFakeText) },
    ],
    [
      "a fake text in role_stats",
      { ...analytics.answer, role_stats: analytics.answer.role_stats.map(withFakeText) },
    ],
  ];
  it.each(analyticsCases)(
    "the analytics view with %s still shows, and so does the frame",
    async (_, answer) => {
      const s = await session({
        storage: withAccount(analytics.account as Account),
        script: { ...analytics.script, get_analytics: { value: answer } },
      });
      const page = await s.open(routeHash("analytics"));
      await expectShown(page, "analytics");
      // The way back works.
      await page.goto(page.url().replace(/#.*$/, routeHash("home")));
      await expectShown(page, "home");
      expectNoPolicyViolations(s);
    },
  );

  it.each([
    [
      "ranked_leagues as an object",
      { ...dashboard({ games: 3, tops: 3 }), ranked_leagues: { solo: 1 } },
    ],
    [
      "a fake text in recent_games",
      (() => {
        const answer = dashboard({ games: 3, tops: 3 });
        return { ...answer, recent_games: answer.recent_games.map(withFakeText) };
      })(),
    ],
  ])("the home view with %s still shows", async (_, answer) => {
    const s = await session({
      storage: withAccount(),
      script: { get_dashboard: { value: answer }, get_champion_builds: { value: [] } },
    });
    const page = await s.open(routeHash("home"));
    await expectShown(page, "home");
    expectNoPolicyViolations(s);
  });
});
