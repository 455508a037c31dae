// The analysis tab of the timeline on the simulated peers' newest match: the fights listed as
// the analysis finds them in the generated timeline, one of them replayed on the map with the
// generated movement, and the replay's controls.
import { describe, expect, it } from "vitest";
import type { Locator } from "playwright-core";
import { analyzeTimeline, filterAnalysis } from "../src/views/timeline/fights/analysis";
import type { MatchTimeline } from "../src/core/records/matches";
import {
  peerAccount,
  peerAccounts,
  peerFile,
  peersScript,
  shotPath,
  useHarness,
  withAccount,
  STATE_DEADLINE_MS,
  scaled,
  routeHash,
} from "./harness";

const { session, expectNoPolicyViolations } = useHarness();
const WAIT = { timeout: STATE_DEADLINE_MS };
const LONG = { timeout: scaled(90_000) };

const account = peerAccounts.find((entry) => entry.slug === "vantrel-lan")!;
const matchId = account.timelines[0];
const timeline = peerFile<MatchTimeline>(`matches/${matchId}/timeline.json`)!;
const analysis = filterAnalysis(analyzeTimeline(timeline), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);

async function openAnalysis(overrides: Parameters<typeof peersScript>[1] = {}) {
  const s = await session({
    storage: withAccount(peerAccount(account.slug), account.region),
    script: peersScript(account.slug, overrides),
    viewport: { width: 1600, height: 1000 },
  });
  const page = await s.open(routeHash("history"));
  await page.locator(`[data-slot="history-row"][data-match="${matchId}"]`).click(WAIT);
  await page.locator('[data-view="match-detail"] [data-slot="view-details"]').click(WAIT);
  const view = page.locator('[data-view="match-timeline"][data-state="ready"]');
  await view.locator('[data-slot="analysis-tab"]').waitFor(WAIT);
  // Every player, so the lists are the whole analysis.
  await view.getByRole("button", { name: "Seleccionar Todo", exact: true }).first().click();
  await expect
    .poll(() => view.locator('[data-slot="analysis-tab"]').getAttribute("data-selected"), WAIT)
    .toBe("1,2,3,4,5,6,7,8,9,10");
  return { s, page, view };
}

const elapsed = (view: Locator) => view.locator('[data-slot="elapsed"]').innerText();
const playing = (view: Locator) =>
  view.locator('[data-slot="replay-play"]').getAttribute("data-playing");

describe("match replay", () => {
  it("lists the generated match's fights and plays the chosen one on the map", async () => {
    expect(analysis.teamFights.length).toBeGreaterThan(0);
    const { s, page, view } = await openAnalysis();
    await s.shell.waitForCall("get_timeline_animation", 1);
    expect(s.shell.calls("get_timeline_animation")[0].args).toEqual({
      region: account.region,
      matchId,
    });
    await expect
      .poll(() => view.locator('[data-slot="fight-entry"]').count(), WAIT)
      .toBe(analysis.teamFights.length);
    expect(await view.locator('[data-slot="trade-entry"]').count()).toBe(analysis.trades.length);
    expect(await view.locator('[data-slot="moment-entry"]').count()).toBe(
      analysis.keyMoments.length,
    );
    // The map shows only its image until something is chosen.
    expect(await view.locator('[data-slot="map-marker"]').count()).toBe(0);

    const fight = analysis.teamFights[0];
    await view.locator('[data-slot="fight-entry"]').first().click();
    await view.locator('[data-slot="fight-detail"]').waitFor(WAIT);
    await expect
      .poll(() => view.locator('[data-slot="map-marker"][data-type="participant"]').count(), WAIT)
      .toBe(10);
    expect(await elapsed(view)).toBe("00:00");
    expect(await view.locator('[data-slot="scrubber-dot"]').count()).toBeGreaterThanOrEqual(
      fight.kills.length,
    );
    // The fight's participants are drawn highlighted, the others faded.
    expect(await view.locator('[data-slot="map-marker"][data-highlighted]').count()).toBe(
      fight.participants.length,
    );

    await view.locator('[data-slot="replay-speed"][data-speed="2"]').click();
    await view.locator('[data-slot="replay-play"]').click();
    await expect.poll(() => playing(view), WAIT).not.toBeNull();
    // In progress: the first victims lie dead where they fell.
    await view.locator('[data-slot="map-marker"][data-type="death-spot"]').first().waitFor(LONG);
    await view.locator('[data-slot="map-marker"][data-type="kill"]').first().waitFor(LONG);
    await s.screenshot(page, shotPath("replay-fight-in-progress"));
    expect(await view.innerText()).not.toMatch(/NaN|Infinity|undefined/);
    // Every marker sits on the map, at a finite place.
    const places = await view
      .locator('[data-slot="map-marker"]')
      .evaluateAll((els) =>
        els.flatMap((el) => [
          Number((el as HTMLElement).dataset.left),
          Number((el as HTMLElement).dataset.top),
        ]),
      );
    expect(places.every((p) => Number.isFinite(p) && p >= -5 && p <= 105)).toBe(true);

    // To the end: the clock stops on the window's length.
    const length = await view.locator('[data-slot="window-length"]').innerText();
    await expect.poll(() => playing(view), LONG).toBeNull();
    expect(await elapsed(view)).toBe(length);
    await s.screenshot(page, shotPath("replay-fight-end"));

    // The focus fight clicked again is released: no clock, no scrubber, the markers leave.
    await view.locator('[data-slot="fight-entry"]').first().click();
    await view.locator('[data-slot="focus-panel"][data-focus-kind="none"]').waitFor(WAIT);
    expect(await view.locator('[data-slot="scrubber"]').count()).toBe(0);
    await expect.poll(() => view.locator('[data-slot="map-marker"]').count(), WAIT).toBe(0);
    expectNoPolicyViolations(s);
  });

  it("pauses, follows the slider, changes speed and restarts from the start", async () => {
    const { s, page, view } = await openAnalysis();
    await view.locator('[data-slot="fight-entry"]').first().click();
    const slider = view.locator('[data-slot="replay-slider"]');
    await slider.waitFor(WAIT);
    const [min, max] = await slider.evaluate((el) => [
      Number((el as HTMLInputElement).min),
      Number((el as HTMLInputElement).max),
    ]);

    await view.locator('[data-slot="replay-play"]').click();
    await expect.poll(() => elapsed(view), LONG).not.toBe("00:00");
    await view.locator('[data-slot="replay-play"]').click();
    await expect.poll(() => playing(view), WAIT).toBeNull();
    const paused = await slider.inputValue();
    await view.locator('[data-slot="replay-speed"][data-speed="0.5"]').click();
    await expect
      .poll(
        () =>
          view.locator('[data-slot="replay-speed"][data-speed="0.5"]').getAttribute("aria-pressed"),
        WAIT,
      )
      .toBe("true");
    expect(await slider.inputValue()).toBe(paused);

    // The slider, moved while playing, pauses at the chosen time.
    await view.locator('[data-slot="replay-fast"]').click();
    await expect
      .poll(
        () =>
          view.locator('[data-slot="replay-speed"][data-speed="4"]').getAttribute("aria-pressed"),
        WAIT,
      )
      .toBe("true");
    await view.locator('[data-slot="replay-play"]').click();
    await expect.poll(() => playing(view), WAIT).not.toBeNull();
    const middle = min + Math.round((max - min) / 200) * 100;
    await slider.fill(String(middle));
    await expect.poll(() => playing(view), WAIT).toBeNull();
    expect(Number(await slider.inputValue())).toBe(middle);
    await s.screenshot(page, shotPath("replay-slider-paused"));

    // Played to the end at 4x, play starts over.
    await view.locator('[data-slot="replay-play"]').click();
    await expect.poll(() => playing(view), LONG).toBeNull();
    expect(await elapsed(view)).toBe(await view.locator('[data-slot="window-length"]').innerText());
    await view.locator('[data-slot="replay-play"]').click();
    await expect.poll(async () => Number(await slider.inputValue()) < middle, WAIT).toBe(true);
    await view.locator('[data-slot="replay-reset"]').click();
    await expect.poll(() => slider.inputValue(), WAIT).toBe(String(min));
    expect(await playing(view)).toBeNull();
    expectNoPolicyViolations(s);
  });

  // What the viewed player is: the account's own participant in the generated match.
  const viewedId = (timeline.participants ?? []).findIndex((p) => p?.puuid === account.puuid) + 1;
  const viewedTeam = viewedId >= 1 && viewedId <= 5 ? "blue" : "red";
  const codes = /[A-Z]{3,}_[A-Z]|HORDE|RIFTHERALD|BARON_NASHOR/;

  it("lists moments nobody took part in under any selection, by readable names, and reads trades from the player's side", async () => {
    const unclaimed = analysis.keyMoments.filter(
      (m) => ![m.participantId, m.killerId, m.victimId, ...m.assists].some((id) => (id ?? 0) > 0),
    );
    expect(
      unclaimed.length,
      "the generated match has a tower taken without a killer",
    ).toBeGreaterThan(0);
    const { s, page, view } = await openAnalysis();
    await expect
      .poll(() => view.locator('[data-slot="moment-entry"]').count(), WAIT)
      .toBe(analysis.keyMoments.length);
    const titles = await view.locator('[data-slot="moment-entry"]').allInnerTexts();
    expect(titles.join("\n")).not.toMatch(codes);
    expect(titles.join("\n")).not.toMatch(/Torre Central Central/);

    // Deselected, the view falls back to one player: that player's moments and every unclaimed one.
    await view.getByRole("button", { name: "Deseleccionar Todo", exact: true }).first().click();
    await expect
      .poll(
        async () =>
          (await view.locator('[data-slot="analysis-tab"]').getAttribute("data-selected"))?.split(
            ",",
          ).length,
        WAIT,
      )
      .toBe(1);
    const only = Number(
      await view.locator('[data-slot="analysis-tab"]').getAttribute("data-selected"),
    );
    const one = filterAnalysis(analyzeTimeline(timeline), [only]);
    expect(one.keyMoments).toEqual(expect.arrayContaining(unclaimed));
    await expect
      .poll(() => view.locator('[data-slot="moment-entry"]').count(), WAIT)
      .toBe(one.keyMoments.length);

    // The moment's panel names it, and its impact rows carry bars no wider than the whole.
    await view.getByRole("button", { name: "Seleccionar Todo", exact: true }).first().click();
    const tower = analysis.keyMoments.indexOf(unclaimed[0]);
    await view.locator('[data-slot="moment-entry"]').nth(tower).click();
    await view.locator('[data-slot="moment-detail"]').waitFor(WAIT);
    expect(await view.locator('[data-slot="moment-detail"]').innerText()).not.toMatch(codes);

    // A trade with statistics: "Aliado" lists the viewed player's team, whichever colour.
    const tradeIndex = analysis.trades.findIndex((trade) => trade.stats.participants.length > 0);
    expect(tradeIndex).toBeGreaterThanOrEqual(0);
    await view.locator('[data-slot="trade-entry"]').nth(tradeIndex).click();
    const ally = view.locator(
      '[data-slot="trade-side"][data-side="ally"] [data-slot="participant-row"]',
    );
    await ally.first().waitFor(WAIT);
    const ids = (await ally.evaluateAll((rows) =>
      rows.map((row) => Number(row.getAttribute("data-participant"))),
    )) as number[];
    expect(ids.every((id) => (viewedTeam === "blue" ? id <= 5 : id > 5))).toBe(true);
    await s.screenshot(page, shotPath("replay-trade-viewed-side"));
    expectNoPolicyViolations(s);
  });

  it("draws only participants 1 to 10 from an answer naming 10,000 ids, spread apart and marked by team, and shows an execution without a broken image", async () => {
    const animation = peerFile<{ participant_movement: Record<string, unknown> }>(
      `matches/${matchId}/animation.json`,
    )!;
    for (let id = 11; id <= 10_010; id++)
      animation.participant_movement[String(id)] = [
        { timestamp: 0, position: { x: id % 15_000, y: 7000 } },
      ];
    // The first trade's kill becomes an execution: no killer.
    const firstTrade = analysis.trades[0];
    const events = (timeline.events ?? []).map((event) =>
      event?.event_type === "CHAMPION_KILL" &&
      event.timestamp === firstTrade.timestamp &&
      event.victim_id === firstTrade.victimId
        ? { ...event, killer_id: 0 }
        : event,
    );
    const { s, page, view } = await openAnalysis({
      get_timeline_animation: { value: animation },
      get_match_timeline: { value: { ...timeline, events } },
    });
    const entry = view.locator('[data-slot="trade-entry"]').first();
    await entry.locator('[data-slot="no-champion"]').waitFor(WAIT);
    expect(await entry.locator("img").count()).toBe(1);

    await view.locator('[data-slot="fight-entry"]').first().click();
    const champions = view.locator('[data-slot="map-marker"][data-participant]');
    await expect.poll(() => champions.count(), WAIT).toBe(10);
    const all = await view.locator('[data-slot="map-marker"]').count();
    expect(all).toBeLessThanOrEqual(
      10 + analysis.teamFights[0].kills.length + analysis.keyMoments.length,
    );
    const teams = await champions.evaluateAll((els) =>
      els.map((el) => el.getAttribute("data-team")),
    );
    expect(teams.filter((t) => t === "blue")).toHaveLength(5);
    expect(teams.filter((t) => t === "red")).toHaveLength(5);
    expect(
      await view
        .locator('[data-slot="map-marker"][data-participant] [data-slot="marker-team"]')
        .count(),
    ).toBe(10);
    // Settled, no two champions overlap: their centres lie a marker's size apart.
    const nearest = () =>
      champions.evaluateAll((els) => {
        const centres = els.map((el) => {
          const box = el.getBoundingClientRect();
          return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
        });
        let least = Infinity;
        for (let i = 0; i < centres.length; i++)
          for (let j = i + 1; j < centres.length; j++)
            least = Math.min(
              least,
              Math.hypot(centres[i].x - centres[j].x, centres[i].y - centres[j].y),
            );
        return least;
      });
    await expect.poll(nearest, WAIT).toBeGreaterThanOrEqual(30);
    await s.screenshot(page, shotPath("replay-fight-spread"));
    expectNoPolicyViolations(s);
  });
});
