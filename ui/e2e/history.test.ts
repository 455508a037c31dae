import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import {
  shotPath,
  uiRecord,
  useHarness,
  vantrel,
  withAccount,
  STATE_DEADLINE_MS,
  routeHash,
} from "./harness";

const { session, expectNoPolicyViolations } = useHarness();

// Deadlines scale with the machine's load: flows wait for states, never for fixed times.
const WAIT = { timeout: STATE_DEADLINE_MS };

const CHAMPIONS = [
  "Ahri",
  "LeeSin",
  "Garen",
  "Jinx",
  "Lulu",
  "Zed",
  "Vi",
  "Darius",
  "Caitlyn",
  "Thresh",
];
const POSITIONS = ["MIDDLE", "JUNGLE", "TOP", "BOTTOM", "UTILITY"];

function participant(i: number, local: boolean, fields: Record<string, unknown> = {}) {
  return {
    puuid: local ? vantrel.puuid : `p-${i}`,
    is_local: local,
    summoner_name: local ? "Vantrel" : `Player ${i}`,
    champion_name: CHAMPIONS[i % 10],
    individual_position: POSITIONS[i % 5],
    kills: 3,
    deaths: 2,
    assists: 5,
    items: [1055, 3006, 0, 3031, 0, 0, 3340],
    spells: ["SummonerFlash", "SummonerDot"],
    runes: ["perk-images/Styles/Domination/Electrocute/Electrocute.png"],
    performance_rank: "A",
    score: 6.4,
    ...fields,
  };
}

function match(
  n: number,
  fields: Record<string, unknown> = {},
  local: Record<string, unknown> = {},
) {
  return {
    id: `LA1_${1000 + n}`,
    win: n % 3 !== 2,
    timestamp: Date.now() - (n + 1) * 3_600_000,
    duration: 1500 + n * 17,
    champion_name: "Ahri",
    kills: 5,
    deaths: 3,
    assists: 9,
    cs: 190,
    gold: 12_345,
    total_damage_dealt_to_champions: 23_456,
    vision_score: 21,
    score: 7.2,
    performance_rank: "S-",
    role: "MIDDLE",
    items: [1055, 3006, 0, 3031, 3089, 0, 3340],
    spells: ["SummonerFlash", "SummonerDot"],
    runes: [
      "perk-images/Styles/Domination/Electrocute/Electrocute.png",
      "perk-images/Styles/7200_Domination.png",
    ],
    participants: {
      allies: [participant(0, true, local), ...[1, 2, 3, 4].map((i) => participant(i, false))],
      enemies: [5, 6, 7, 8, 9].map((i) =>
        participant(i, false, { performance_rank: i === 7 ? "N/A" : "B" }),
      ),
    },
    team_objectives: {
      allies: { tower: 7, dragon: 3, baron: 1, inhibitor: 1, rift_herald: 1, horde: 3 },
      enemies: { tower: 2, dragon: 1, baron: 0, inhibitor: 0, rift_herald: 0, horde: 3 },
    },
    ...fields,
  };
}

const leagues = [
  {
    queue_type: "RANKED_SOLO_5x5",
    tier: "GOLD",
    rank: "II",
    league_points: 45,
    wins: 149,
    losses: 164,
    win_rate: 47.6,
  },
];

function historyOf(matches: unknown[], extra: Record<string, unknown> = {}) {
  return (args: Record<string, unknown>) => {
    const start = Number(args.start);
    return {
      value: {
        solo_matches: matches.slice(start, start + Number(args.count)),
        total_solo_games: matches.length,
        ranked_leagues: leagues,
        rank_history: { current_tier: "GOLD", current_rank: "II", current_lp: 45 },
        ...extra,
      },
    };
  };
}

const rows = (page: Page) => page.locator('[data-slot="history-row"]');

describe("history view", () => {
  it("pages a 23-match season to its end, ten at a time", async () => {
    const season = Array.from({ length: 23 }, (_, n) => match(n));
    const s = await session({ storage: withAccount(), script: { get_history: historyOf(season) } });
    const page = await s.open(routeHash("history"));
    await page.locator('[data-view="history"][data-state="ready"]').waitFor(WAIT);
    await expect.poll(() => rows(page).count(), WAIT).toBe(10);

    const more = page.getByRole("button", { name: "Cargar más partidas" });
    await more.click();
    await expect.poll(() => rows(page).count(), WAIT).toBe(20);
    await more.click();
    await expect.poll(() => rows(page).count(), WAIT).toBe(23);
    await expect.poll(() => more.count(), WAIT).toBe(0);

    const calls = s.shell.calls("get_history").map((call) => call.args);
    expect(calls.map((args) => args.start)).toEqual([0, 10, 20]);
    expect(calls[0]).toMatchObject({
      region: "la1",
      puuid: vantrel.puuid,
      count: 10,
      year: null,
      split: null,
    });
    // The league's own record: 149 W / 164 L is 47.6 %, whatever the season's match count.
    await expect
      .poll(() => page.locator('[data-slot="win-rate"]').textContent(), WAIT)
      .toBe("47.6%");
    await s.screenshot(page, shotPath("history-23-matches"));
    expectNoPolicyViolations(s);
  });

  it("shows an empty season with its header and no list", async () => {
    const s = await session({ storage: withAccount(), script: { get_history: historyOf([]) } });
    const page = await s.open(routeHash("history"));
    await page.locator('[data-view="history"][data-state="ready"]').waitFor(WAIT);
    await page.getByText("Partidas SoloQ").waitFor(WAIT);
    expect(await page.getByText("Sin datos").count()).toBeGreaterThan(0);
    expect(await rows(page).count()).toBe(0);
    expect(await page.locator('[data-slot="streak"]').count()).toBe(0);
    expect(await page.getByRole("button", { name: "Cargar más partidas" }).count()).toBe(0);
    await s.screenshot(page, shotPath("history-empty"));
    expectNoPolicyViolations(s);
  });

  it("marks a remake grey, drops an Invalid position's role icon and shows N/A as a grey 0", async () => {
    const season = [
      match(
        0,
        { win: false, duration: 280, performance_rank: "N/A", score: 0 },
        { individual_position: "Invalid" },
      ),
      match(1, { win: true, duration: 280 }),
      match(2, { win: false, duration: 1900 }),
    ];
    const s = await session({ storage: withAccount(), script: { get_history: historyOf(season) } });
    const page = await s.open(routeHash("history"));
    await expect.poll(() => rows(page).count(), WAIT).toBe(3);
    expect(
      await rows(page).evaluateAll((list) => list.map((row) => row.getAttribute("data-outcome"))),
    ).toEqual(["remake", "win", "loss"]);
    const remake = rows(page).nth(0);
    expect(await remake.getByText("Remake").count()).toBe(1);
    expect(await remake.locator('[data-slot="role-icon"]').count()).toBe(0);
    expect(await rows(page).nth(1).locator('[data-slot="role-icon"]').count()).toBe(1);
    expect(await remake.locator('[data-slot="row-rank"]').textContent()).toMatch(/^0/);
    await s.screenshot(page, shotPath("history-remake"));
    expectNoPolicyViolations(s);
  });

  it("replaces the list with the error texts when a page fails", async () => {
    const s = await session({
      storage: withAccount(),
      script: { get_history: { error: "backend down" } },
    });
    const page = await s.open(routeHash("history"));
    await page
      .locator('[data-view="history"][data-state="error"]')
      .waitFor({ timeout: STATE_DEADLINE_MS });
    await page.getByText("Error al cargar el historial").waitFor(WAIT);
    expectNoPolicyViolations(s);
  });

  it("keeps the loaded list and adds an error line when a further page fails", async () => {
    const season = Array.from({ length: 15 }, (_, n) => match(n));
    const firstPage = historyOf(season);
    const s = await session({
      storage: withAccount(),
      script: {
        get_history: (args) => (args.start === 0 ? firstPage(args) : { error: "backend down" }),
      },
    });
    const page = await s.open(routeHash("history"));
    await expect.poll(() => rows(page).count(), WAIT).toBe(10);
    await page.getByRole("button", { name: "Cargar más partidas" }).click();
    await page.locator('[data-slot="load-more-error"]').waitFor({ timeout: STATE_DEADLINE_MS });
    expect(await page.locator('[data-view="history"]').getAttribute("data-state")).toBe("ready");
    expect(await rows(page).count()).toBe(10);
    expect(await page.locator('[data-slot="load-more-retry"]').count()).toBe(1);
    expectNoPolicyViolations(s);
  });

  it("reads in English, and opens the detail and the timeline from a row", async () => {
    const season = Array.from({ length: 3 }, (_, n) => match(n));
    const s = await session({
      storage: { ...withAccount(), ...uiRecord({ language: "en" }) },
      script: { get_history: historyOf(season), get_match_timeline: { hold: true } },
    });
    const page = await s.open(routeHash("history"));
    await page.getByText("Match History").waitFor(WAIT);
    await rows(page).first().click();
    const detail = page.locator('[data-view="match-detail"][data-state="ready"]');
    await detail.waitFor(WAIT);
    expect(await detail.locator('[data-slot="back"]').count()).toBe(0);
    await detail.locator('[data-slot="participant-row"]').nth(9).waitFor(WAIT);
    await s.screenshot(page, shotPath("match-detail-en"));
    await detail.locator('[data-slot="view-details"]').click();
    const timeline = page.locator('[data-view="match-timeline"]');
    await timeline.waitFor(WAIT);
    await s.shell.waitForCall("get_match_timeline", 1, 30_000);
    expect(s.shell.calls("get_match_timeline")[0].args).toEqual({
      region: "la1",
      matchId: "LA1_1000",
    });
    // Back to the detail: the stack holds two views now.
    await timeline.locator('[data-slot="back"]').click();
    await detail.waitFor(WAIT);
    expectNoPolicyViolations(s);
  });
});
