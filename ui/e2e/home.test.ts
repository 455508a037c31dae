import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import type { FakeReply } from "./fake-shell.mjs";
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
  type Account,
  STATE_DEADLINE_MS,
  routeHash,
} from "./harness";
import { dashboard, rankedSummary, smurf, solo } from "./seasonScripts";

const { session, expectNoPolicyViolations } = useHarness();
const WAIT = { timeout: STATE_DEADLINE_MS };

const storage = (account: Account, language = "es") => ({
  ...withAccount(account),
  ...uiRecord({ language }),
});
const home = async (page: Page, state: string) =>
  page.locator(`[data-view="home"][data-state="${state}"]`).waitFor(WAIT);

describe("home view", () => {
  it("shows the smurf's rank, promotion outlook, top champions and recent games", async () => {
    const s = await session({
      storage: storage(smurf),
      script: {
        get_dashboard: { value: dashboard({ games: 12, tops: 12 }) },
        get_champion_builds: { value: [] },
      },
    });
    const page = await s.open(routeHash("home"));
    await home(page, "ready");
    expect(s.shell.calls("get_dashboard")[0].args).toMatchObject({
      puuid: smurf.puuid,
      region: "la1",
      matchCount: -1,
      year: null,
      split: null,
    });
    await expect.poll(() => page.getByTestId("solo-rank").textContent(), WAIT).toContain("DIAMOND");
    // Twelve top champions: three cards and seven tiles.
    await expect.poll(() => page.getByTestId("champion-card").count(), WAIT).toBe(3);
    expect(await page.getByTestId("champion-tile").count()).toBe(7);
    // The names come with the static champion document, which may land after the cards.
    await expect
      .poll(() => page.getByTestId("champion-name").first().textContent(), WAIT)
      .toBe("Aatrox");
    expect(await page.getByTestId("recent-game").count()).toBe(12);
    expect(await page.getByTestId("empty-slot").count()).toBeGreaterThan(0);
    await page
      .getByTestId("promotion-gauge")
      .and(page.locator('[data-phase="filling"]'))
      .waitFor(WAIT);
    const gauge = await page.getByTestId("promotion-gauge").getAttribute("aria-label");
    expect(gauge).toMatch(/^Probabilidad de ascenso \d+ por ciento$/);
    expect(
      await page.locator('[data-indicator="combat"] [data-testid="indicator-value"]').textContent(),
    ).toBe("S");
    const text = await page.locator('[data-view="home"]').innerText();
    expect(text).not.toMatch(/NaN|undefined|commandCenter\./);
    await s.screenshot(page, shotPath("home-smurf"));

    // The combat card opens the breakdown; its button goes back.
    await page.locator('[data-indicator="combat"]').click();
    await page.getByTestId("combat-rating").waitFor(WAIT);
    expect(await page.getByTestId("combat-grade").textContent()).toBe("S");
    await s.screenshot(page, shotPath("combat-rating"));
    await page.getByText("Volver al análisis").click();
    await page.getByTestId("combat-rating").waitFor({ state: "detached", ...WAIT });

    // The scoring help from the recent games, closed by its own button.
    await page.getByRole("button", { name: "Cómo se calcula la puntuación" }).click();
    await page.getByTestId("scoring-help").waitFor(WAIT);
    expect(await page.locator("[data-role]").count()).toBe(5);
    await s.screenshot(page, shotPath("scoring-help"));
    await page.getByRole("button", { name: "Entendido" }).click();
    await page.getByTestId("scoring-help").waitFor({ state: "detached", ...WAIT });

    // A top champion opens its detail.
    await page.getByTestId("champion-card").first().click();
    await page.getByTestId("champion-detail").waitFor(WAIT);
    expect(await page.getByTestId("detail-name").textContent()).toBe("Aatrox");
    await page.getByTestId("abilities").waitFor(WAIT);
    await s.screenshot(page, shotPath("champion-detail-from-home"));
    expectNoPolicyViolations(s);
  });

  it.each([
    ["an account without a solo-queue entry", [], "Sin rango", "0 LP"],
    ["an UNRANKED entry", [solo("UNRANKED", "IV", 40)], "Sin rango", "40.0% WR"],
  ])("hero for %s", async (_name, leagues, rank, figure) => {
    const s = await session({
      storage: storage(smurf),
      script: { get_dashboard: { value: dashboard({ leagues, tops: 3 }) } },
    });
    const page = await s.open(routeHash("home"));
    await home(page, "ready");
    await expect.poll(() => page.getByTestId("solo-rank").textContent(), WAIT).toContain(rank);
    expect(await page.getByTestId("summoner-hero").innerText()).toContain(figure);
    expect(await page.getByText("Otros destacados").count()).toBe(0);
  });

  it("a new account with no games shows the empty blocks and a neutral outlook", async () => {
    const empty = {
      ranked_leagues: [],
      ranked_summary: rankedSummary(0, { overall_win_rate: 0, combat_rating: 0 }),
      top_champions: [],
      recent_games: [],
    };
    const s = await session({
      storage: storage(smurf),
      script: { get_dashboard: { value: empty } },
    });
    const page = await s.open(routeHash("home"));
    await home(page, "ready");
    await page.getByTestId("recent-empty").waitFor(WAIT);
    await page
      .getByTestId("promotion-gauge")
      .and(page.locator('[data-phase="filling"]'))
      .waitFor(WAIT);
    expect(await page.getByTestId("gauge-number").textContent()).toBe("50%");
    expect(await page.getByTestId("champion-card").count()).toBe(0);
    await s.screenshot(page, shotPath("home-new-account"));
  });

  it("a failed dashboard says so with a retry, never as an unranked player without games", async () => {
    const s = await session({
      storage: storage(smurf),
      script: { get_dashboard: { error: "analytics backend unreachable" } },
    });
    const page = await s.open(routeHash("home"));
    await home(page, "loading");
    await home(page, "failed");
    await page
      .getByTestId("season-load-failed")
      .getByText("No se pudieron cargar los datos de la temporada.")
      .waitFor(WAIT);
    expect(await page.getByTestId("solo-rank").count()).toBe(0);
    expect(await page.getByTestId("ranked-games").count()).toBe(0);
    expect(await page.locator("[data-indicator]").count()).toBe(0);
    expect(await page.locator('[data-view="home"]').innerText()).not.toMatch(
      /sin rango|0 partidas/i,
    );
    await s.screenshot(page, shotPath("home-failed"));

    s.shell.script("get_dashboard", { value: dashboard({ games: 3, tops: 2 }) });
    await page.getByRole("button", { name: "Reintentar" }).click();
    await home(page, "ready");
    await expect.poll(() => page.getByTestId("solo-rank").textContent(), WAIT).toContain("DIAMOND");
    expect(await page.getByTestId("season-load-failed").count()).toBe(0);
    expectNoPolicyViolations(s);
  });

  it("while the dashboard loads, recent games show placeholders, never the empty line", async () => {
    const s = await session({ storage: storage(smurf), script: { get_dashboard: { hold: true } } });
    const page = await s.open(routeHash("home"));
    await home(page, "loading");
    await page.getByTestId("recent-loading").waitFor(WAIT);
    expect(await page.getByTestId("recent-empty").count()).toBe(0);
    expect(await page.getByTestId("summoner-name").getAttribute("title")).toBe("Zoë Ångström#EUW");
  });

  it("in English, and asks again when the season changes", async () => {
    const s = await session({
      storage: storage(smurf, "en"),
      script: { get_dashboard: { value: dashboard({ tops: 2, games: 3 }) } },
    });
    const page = await s.open(routeHash("home"));
    await home(page, "ready");
    await page.getByText("Top Champions").waitFor(WAIT);
    await page
      .getByText("Recent history")
      .or(page.getByText("Recent History"))
      .first()
      .waitFor(WAIT);
    await s.screenshot(page, shotPath("home-english"));
    await page.getByRole("combobox", { name: "Split" }).click();
    await page.getByRole("option", { name: "Split 1" }).click();
    const call = await s.shell.waitForCall("get_dashboard", 2);
    expect(call.args).toMatchObject({ split: 1, matchCount: -1 });
    await expect
      .poll(() => page.getByTestId("season-chip").textContent(), WAIT)
      .toContain("Split 1");
  });
});

interface PeerDashboard {
  ranked_summary?: { total_ranked_games?: number } | null;
  ranked_leagues?: { queue_type?: string; tier?: string; rank?: string }[];
  top_champions?: unknown[];
  recent_games?: unknown[];
}

const generated = (profile: string) => {
  const account = peerAccounts.find((entry) => entry.profile === profile);
  if (!account) throw new Error(`no generated account with the profile "${profile}"`);
  return account;
};

describe("home view with the simulated peers", () => {
  it.each([
    ["smurf", "es"],
    ["struggling", "en"],
    ["five-games", "es"],
    ["flex-only", "es"],
    ["no-games", "en"],
  ])("%s (%s)", async (profile, language) => {
    const account = generated(profile);
    const answer = peerFile<PeerDashboard>(`${account.slug}/dashboard.json`)!;
    const s = await session({
      storage: {
        ...withAccount(peerAccount(account.slug), account.region),
        ...uiRecord({ language }),
      },
      script: peersScript(account.slug),
    });
    const page = await s.open(routeHash("home"));
    await home(page, "ready");
    const solo = (answer.ranked_leagues ?? []).find((league) =>
      league.queue_type?.includes("RANKED_SOLO"),
    );
    const unranked = language === "es" ? "Sin rango" : "Unranked";
    const rank = !solo || solo.tier?.toUpperCase() === "UNRANKED" ? unranked : solo.tier!;
    await expect.poll(() => page.getByTestId("solo-rank").textContent(), WAIT).toContain(rank);
    const tops = (answer.top_champions ?? []).length;
    await expect
      .poll(() => page.getByTestId("champion-card").count(), WAIT)
      .toBe(Math.min(3, tops));
    expect(await page.getByTestId("champion-tile").count()).toBe(
      Math.min(7, Math.max(0, tops - 3)),
    );
    const games = (answer.recent_games ?? []).length;
    if (games === 0) await page.getByTestId("recent-empty").waitFor(WAIT);
    else expect(await page.getByTestId("recent-game").count()).toBe(games);
    if (answer.ranked_summary) {
      await page.locator('[data-testid="promotion-gauge"][data-phase="filling"]').waitFor(WAIT);
      // No games: the outlook stays at 50 whatever the other figures.
      if (answer.ranked_summary.total_ranked_games === 0)
        expect(await page.getByTestId("gauge-number").textContent()).toBe("50%");
    }
    const text = await page.locator('[data-view="home"]').innerText();
    expect(text).not.toMatch(/NaN|undefined|Infinity|commandCenter\.|champions\./);
    await s.screenshot(page, shotPath(`home-peers-${profile}`));
    expectNoPolicyViolations(s);
  });

  it("switches to the previous split", async () => {
    const account = generated("smurf");
    const previous = peersMeta.previous_split;
    const s = await session({
      storage: withAccount(peerAccount(account.slug), account.region),
      script: peersScript(account.slug),
    });
    const page = await s.open(routeHash("home"));
    await home(page, "ready");
    if (previous.year !== new Date(peersMeta.now_ms).getFullYear()) {
      await page.getByRole("combobox", { name: "Año" }).click();
      await page.getByRole("option", { name: String(previous.year) }).click();
    }
    await page.getByRole("combobox", { name: "Split" }).click();
    await page.getByRole("option", { name: `Split ${previous.split}`, exact: true }).click();
    await expect
      .poll(
        () => s.shell.calls("get_dashboard").some((call) => call.args.split === previous.split),
        WAIT,
      )
      .toBe(true);
    const answer = peerFile<PeerDashboard>(`${account.slug}/dashboard-prev.json`)!;
    const expected = (answer.recent_games ?? []).length;
    await home(page, "ready");
    await expect.poll(() => page.getByTestId("recent-game").count(), WAIT).toBe(expected);
    await expect
      .poll(() => page.getByTestId("season-chip").textContent(), WAIT)
      .toContain(`Split ${previous.split}`);
  });
});

describe("switching accounts", () => {
  // The tier lives in the interface store, apart from any answer: the chip, the overview's
  // emblem and the analytics border must not keep the previous account's while the next one's
  // answers are on their way, nor after they arrive without a solo-queue league.
  it.each([["flex-only"], ["no-games"], ["five-games"]])(
    "from a ranked account to a %s one leaves no tier behind",
    async (profile) => {
      const ranked = generated("smurf");
      const rankedTier = peerFile<PeerDashboard>(
        `${ranked.slug}/dashboard.json`,
      )!.ranked_leagues!.find((league) => league.queue_type?.includes("RANKED_SOLO"))!.tier!;
      const next = generated(profile);
      const nextAccount = peerAccount(next.slug);
      let release = () => {};
      const released = new Promise<void>((resolve) => (release = resolve));
      const script = peersScript(ranked.slug);
      const analytics = script.get_analytics as (call: Record<string, unknown>) => FakeReply;
      const s = await session({
        storage: appRecord({
          summonerData: peerAccount(ranked.slug),
          selectedRegion: ranked.region,
          recentAccounts: [
            { data: peerAccount(ranked.slug), region: ranked.region },
            { data: nextAccount, region: next.region },
          ],
        }),
        // The next account's analytics wait until the flow has looked at the window without them.
        script: {
          ...script,
          get_analytics: (call) =>
            call.puuid === nextAccount.puuid
              ? released.then(() => analytics(call))
              : analytics(call),
        },
      });
      const page = await s.open(routeHash("home"));
      const chip = page.getByTestId("profile");
      const emblem = page.getByTestId("analytics-overview").locator("header img");
      const bordered = page.locator('[data-view="analytics"] [class*="tier-border-"]');

      await home(page, "ready");
      await expect.poll(() => chip.innerText(), WAIT).toContain(rankedTier);
      await expect.poll(() => emblem.getAttribute("alt"), WAIT).toBe(`Emblema ${rankedTier}`);
      await page.getByTestId("sidebar").getByRole("link", { name: "Análisis" }).click();
      await page.locator('[data-view="analytics"][data-state="ready"]').waitFor(WAIT);
      await expect.poll(() => bordered.count(), WAIT).toBeGreaterThan(0);
      expect(await bordered.first().getAttribute("class")).toContain(
        `tier-border-${rankedTier.toLowerCase()}`,
      );

      await page.getByTestId("sidebar").getByRole("button", { name: "Salir" }).click();
      await page
        .getByTestId("recent-accounts")
        .getByRole("button", { name: `${nextAccount.game_name}#${nextAccount.tag_line}` })
        .click();
      await page.getByTestId("onboarding").waitFor({ state: "detached", ...WAIT });
      await chip.getByText(nextAccount.game_name).waitFor(WAIT);
      // Before the next account's analytics answer: nothing of the previous tier.
      await s.shell.waitForCall("get_analytics", 2);
      expect(await chip.innerText()).toContain("Sin rango");
      expect(await chip.innerText()).not.toContain(rankedTier);
      expect(await bordered.count()).toBe(0);

      release();
      await page.locator('[data-view="analytics"][data-state="ready"]').waitFor(WAIT);
      expect(await bordered.count()).toBe(0);
      expect(await chip.innerText()).toContain("Sin rango");
      await s.screenshot(page, shotPath(`tier-switch-analytics-${profile}`));

      await page.getByTestId("sidebar").getByRole("link", { name: "Inicio" }).click();
      await home(page, "ready");
      // The emblem is this account's own: whatever its solo entry says, not the previous tier's.
      expect(await emblem.getAttribute("alt")).not.toContain(rankedTier);
      expect((await emblem.getAttribute("src"))?.toLowerCase()).not.toContain(
        rankedTier.toLowerCase(),
      );
      expect(await page.getByTestId("solo-rank").textContent()).toContain("Sin rango");
      expect(await chip.innerText()).toContain("Sin rango");
      expect(await page.locator("body").innerText()).not.toContain(rankedTier);
      await s.screenshot(page, shotPath(`tier-switch-home-${profile}`));
      expectNoPolicyViolations(s);
    },
  );
});
