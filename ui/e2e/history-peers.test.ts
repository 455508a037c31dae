// The history, the match detail and the timeline on the simulated peers' generated answers.
// Accounts and matches are chosen by what the files hold, and expectations are read from them,
// so the flows follow the simulators as they grow more varied.
import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import {
  appRecord,
  peerAccount,
  peerAccounts,
  peerFile,
  peersMeta,
  peersScript,
  shotPath,
  uiRecord,
  useHarness,
  withAccount,
  type PeerAccount,
  STATE_DEADLINE_MS,
  routeHash,
} from "./harness";

const { session, expectNoPolicyViolations } = useHarness();
const WAIT = { timeout: STATE_DEADLINE_MS };

interface Pages {
  [start: string]: { solo_matches?: Record<string, unknown>[]; total_solo_games?: number };
}

const seasonOf = (account: PeerAccount) => {
  const pages = peerFile<Pages>(`${account.slug}/history.json`) ?? {};
  return Object.keys(pages)
    .map(Number)
    .sort((a, b) => a - b)
    .flatMap((start) => pages[String(start)].solo_matches ?? []);
};

function findMatch(test: (match: Record<string, unknown>) => boolean) {
  for (const account of peerAccounts) {
    const index = seasonOf(account).findIndex(test);
    if (index >= 0) return { account, index, match: seasonOf(account)[index] };
  }
  throw new Error("no generated match of that kind: regenerate the peer fixtures");
}

const localPosition = (match: Record<string, unknown>) => {
  const allies =
    (match.participants as { allies?: { is_local?: boolean; individual_position?: string }[] })
      ?.allies ?? [];
  return allies.find((p) => p.is_local)?.individual_position;
};

const rows = (page: Page) => page.locator('[data-slot="history-row"]');
const account0 = peerAccounts.find((a) => a.slug === "vantrel-lan")!;

async function openSeason(account: PeerAccount, extra: Record<string, unknown> = {}) {
  const s = await session({
    storage: { ...withAccount(peerAccount(account.slug), account.region), ...extra },
    script: peersScript(account.slug),
  });
  const page = await s.open(routeHash("history"));
  await page.locator('[data-view="history"][data-state="ready"]').waitFor(WAIT);
  return { s, page };
}

// Loads pages until the row at `index` is there.
async function showRow(page: Page, index: number) {
  while ((await rows(page).count()) <= index) {
    const before = await rows(page).count();
    await page.getByRole("button", { name: "Cargar más partidas" }).click(WAIT);
    await expect.poll(() => rows(page).count(), WAIT).toBeGreaterThan(before);
  }
  return rows(page).nth(index);
}

describe("history on the simulated peers", () => {
  it("pages an account's season to its end", async () => {
    const account =
      peerAccounts.find((a) => a.games === 23) ??
      peerAccounts.find((a) => a.games > 10 && a.games % 10 !== 0);
    expect(account, "an account whose season ends on a part page").toBeDefined();
    const { s, page } = await openSeason(account!);
    await showRow(page, account!.games - 1);
    await expect
      .poll(() => page.getByRole("button", { name: "Cargar más partidas" }).count(), WAIT)
      .toBe(0);
    expect(await rows(page).count()).toBe(account!.games);
    const starts = s.shell.calls("get_history").map((call) => call.args.start);
    expect(starts).toEqual(
      Array.from({ length: Math.ceil(account!.games / 10) }, (_, i) => i * 10),
    );
    // Every row has its own key even when a match id repeats.
    const ids = await rows(page).evaluateAll((list) =>
      list.map((row) => row.getAttribute("data-match")),
    );
    expect(ids).toEqual(seasonOf(account!).map((m) => m.id));
    const winRate = await page.locator('[data-slot="win-rate"]').textContent();
    expect(Number.parseFloat(winRate ?? "")).toBeLessThanOrEqual(100);
    await s.screenshot(page, shotPath("history-peers-paged"));
    expectNoPolicyViolations(s);
  });

  it.each([
    ["a split in which the account played nothing", "split"],
    ["an account without a single game", "account"],
  ] as const)("shows %s", async (_name, kind) => {
    const account =
      kind === "account"
        ? peerAccounts.find((a) => a.games === 0)
        : peerAccounts.find((a) => a.games > 0);
    expect(account).toBeDefined();
    const { year, split } = peersMeta.no_games_split;
    const season = kind === "split" ? { selectedYear: year, selectedSplit: split } : {};
    const { s, page } = await openSeason(
      account!,
      appRecord({
        summonerData: peerAccount(account!.slug),
        selectedRegion: account!.region,
        recentAccounts: [],
        ...season,
      }),
    );
    await page.getByText("Partidas SoloQ").waitFor(WAIT);
    expect(await rows(page).count()).toBe(0);
    expect(await page.getByRole("button", { name: "Cargar más partidas" }).count()).toBe(0);
    const first = s.shell.calls("get_history")[0].args;
    expect(first).toMatchObject(
      kind === "split" ? { year, split, start: 0 } : { year: null, split: null, start: 0 },
    );
    // The header shows only with the account's rank history, and then without a streak.
    const lastPage = peerFile<Pages>(
      `${account!.slug}/history${kind === "split" ? "-none" : ""}.json`,
    )?.["0"] as Record<string, unknown>;
    expect(await page.locator('[data-slot="history-header"]').count()).toBe(
      lastPage?.rank_history ? 1 : 0,
    );
    expect(await page.locator('[data-slot="streak"]').count()).toBe(0);
    // The empty list says so.
    await page.locator('[data-slot="history-empty"]').waitFor(WAIT);
    await s.screenshot(page, shotPath(`history-peers-empty-${kind}`));
    expectNoPolicyViolations(s);
  });

  it("marks a remake and leaves out an Invalid position's role icon", async () => {
    const remake = findMatch((m) => m.win === false && Number(m.duration) <= 300);
    const invalid = findMatch((m) => localPosition(m) === "Invalid");
    for (const [found, check] of [
      [
        remake,
        async (row: ReturnType<typeof rows>) =>
          expect(await row.getAttribute("data-outcome")).toBe("remake"),
      ],
      [
        invalid,
        async (row: ReturnType<typeof rows>) =>
          expect(await row.locator('[data-slot="role-icon"]').count()).toBe(0),
      ],
    ] as const) {
      const { s, page } = await openSeason(found.account);
      const row = await showRow(page, found.index);
      expect(await row.getAttribute("data-match")).toBe(found.match.id);
      await check(row);
      await row.scrollIntoViewIfNeeded();
      await s.screenshot(
        page,
        shotPath(found === remake ? "history-peers-remake" : "history-peers-invalid-position"),
      );
      expectNoPolicyViolations(s);
    }
  });

  it.each([
    ["es", "Seleccionar Todo"],
    ["en", "Select All"],
  ])(
    "opens the detail and the timeline of a generated match from its row (%s)",
    async (language, selectAll) => {
      const found = findMatch((m) => peerAccounts.some((a) => a.timelines.includes(String(m.id))));
      const { s, page } = await openSeason(found.account, uiRecord({ language }));
      const row = await showRow(page, found.index);
      await row.click();
      const detail = page.locator('[data-view="match-detail"][data-state="ready"]');
      await detail.waitFor(WAIT);
      await s.screenshot(page, shotPath(`match-detail-peers-${language}`));
      await detail.locator('[data-slot="view-details"]').click();
      const view = page.locator('[data-view="match-timeline"][data-state="ready"]');
      await view.waitFor(WAIT);
      expect(s.shell.calls("get_match_timeline")[0].args).toEqual({
        region: found.account.region,
        matchId: found.match.id,
      });
      await view.locator('[data-slot="tab-events"]').click();
      await view.getByRole("button", { name: selectAll, exact: true }).click();
      await expect.poll(() => view.locator('[data-slot="lane-player"]').count(), WAIT).toBe(10);
      await expect
        .poll(() => view.locator('[data-slot="event-card"][data-type="end"]').count(), WAIT)
        .toBe(10);
      await expect
        .poll(() => view.locator('[data-slot="event-card"][data-type="item"]').count(), WAIT)
        .toBeGreaterThan(0);
      expect(await view.innerText()).not.toMatch(/NaN|Infinity|undefined/);
      // Objectives, structures and badges by name, never by the backend's codes.
      for (const [filter, type] of [
        [language === "es" ? "Estructuras" : "Buildings", "building"],
        [language === "es" ? "Objetivos" : "Objectives", "objective"],
      ]) {
        await view.getByRole("button", { name: filter, exact: true }).click();
        await expect
          .poll(
            () => view.locator(`[data-slot="event-card"][data-type="${type}"][data-seen]`).count(),
            WAIT,
          )
          .toBeGreaterThan(0);
        expect(await view.innerText()).not.toMatch(
          /[A-Z]{3,}_[A-Z]|HORDE|RIFTHERALD|Torre Central Central/,
        );
      }
      await view
        .getByRole("button", { name: language === "es" ? "Todos" : "All", exact: true })
        .click();
      await s.screenshot(page, shotPath(`timeline-peers-events-${language}`));
      await view.locator('[data-slot="tab-charts"]').click();
      await expect
        .poll(() => view.locator('[data-slot="gold-chart"] .recharts-line').count(), WAIT)
        .toBe(10);
      await s.screenshot(page, shotPath(`timeline-peers-charts-${language}`));
      expectNoPolicyViolations(s);
    },
  );

  it("keeps the rows when a further page fails, says so and loads it on retry", async () => {
    const account = peerAccounts.find((a) => a.games > 10)!;
    const script = peersScript(account.slug);
    const answer = script.get_history as (call: Record<string, unknown>) => unknown;
    let failing = true;
    const s = await session({
      storage: withAccount(peerAccount(account.slug), account.region),
      script: {
        ...script,
        get_history: (call) =>
          failing && Number(call.start) > 0
            ? { error: "Backend error: 503 Service Unavailable" }
            : (answer(call) as never),
      },
    });
    const page = await s.open(routeHash("history"));
    await page.locator('[data-view="history"][data-state="ready"]').waitFor(WAIT);
    await expect.poll(() => rows(page).count(), WAIT).toBe(10);
    await page.getByRole("button", { name: "Cargar más partidas" }).click(WAIT);
    const failure = page.locator('[data-slot="load-more-error"]');
    await failure.waitFor(WAIT);
    expect(await rows(page).count()).toBe(10);
    expect(await page.locator('[data-view="history"]').getAttribute("data-state")).toBe("ready");
    await s.screenshot(page, shotPath("history-peers-next-page-failed"));
    failing = false;
    await failure.locator('[data-slot="load-more-retry"]').click();
    await expect.poll(() => rows(page).count(), WAIT).toBe(Math.min(20, account.games));
    expect(await failure.count()).toBe(0);
    expectNoPolicyViolations(s);
  });

  it("shows a flex-only account's solo card without a record, not 0W / 0L in red", async () => {
    const account = peerAccounts.find((a) => a.profile === "flex-only")!;
    const { s, page } = await openSeason(account);
    const card = page.locator('[data-slot="solo-card"]');
    await card.locator('[data-slot="no-solo-league"]').waitFor(WAIT);
    expect(await card.locator('[data-slot="win-rate"]').innerText()).toBe("—");
    expect(await card.locator('[data-slot="win-rate"]').getAttribute("class")).not.toMatch(/red/);
    expect(await card.innerText()).not.toMatch(/0W \/ 0L/);
    await s.screenshot(page, shotPath("history-peers-flex-only"));
    expectNoPolicyViolations(s);
  });

  it("says when a timeline is loading and when it has no frames", async () => {
    const frameless = account0.timelines.find(
      (id) =>
        (peerFile<{ frames?: unknown[] }>(`matches/${id}/timeline.json`)?.frames ?? []).length ===
        0,
    );
    expect(frameless, "a generated timeline without frames").toBeDefined();
    const index = seasonOf(account0).findIndex((m) => m.id === frameless);
    for (const hold of [true, false]) {
      const s = await session({
        storage: withAccount(peerAccount(account0.slug), account0.region),
        script: peersScript(account0.slug, hold ? { get_match_timeline: { hold: true } } : {}),
      });
      const page = await s.open(routeHash("history"));
      await page.locator('[data-view="history"][data-state="ready"]').waitFor(WAIT);
      const row = await showRow(page, index);
      await row.click();
      await page.locator('[data-view="match-detail"] [data-slot="view-details"]').click(WAIT);
      const view = page.locator('[data-view="match-timeline"]');
      if (hold) {
        await view.locator('[data-slot="timeline-loading"]').waitFor(WAIT);
        expect(await view.getAttribute("data-state")).toBe("loading");
        await s.screenshot(page, shotPath("timeline-peers-loading"));
      } else {
        await view.locator('[data-slot="timeline-no-frames"]').waitFor(WAIT);
        expect(await view.getAttribute("data-state")).toBe("ready");
        expect(await view.locator('[data-slot="timeline-loading"]').count()).toBe(0);
        await s.screenshot(page, shotPath("timeline-peers-no-frames"));
        // The events still list, without the notice.
        await view.locator('[data-slot="tab-events"]').click();
        await expect
          .poll(() => view.locator('[data-slot="timeline-no-frames"]').count(), WAIT)
          .toBe(0);
      }
      expectNoPolicyViolations(s);
    }
  });
});
