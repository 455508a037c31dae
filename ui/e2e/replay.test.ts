// The analysis tab of the timeline on the simulated peers' newest match: the fights listed as
// the analysis finds them in the generated timeline, one of them replayed on the map with the
// generated movement, and the replay's controls.
import { describe, expect, it } from "vitest";
import type { Locator } from "playwright-core";
import { analyzeTimeline, filterAnalysis } from "../src/views/timeline/fights/analysis";
import type { MatchTimeline } from "../src/core/records/matches";
import { peerAccount, peerAccounts, peerFile, peersScript, shotPath, useHarness, withAccount, STATE_DEADLINE_MS, scaled } from "./harness";

const { session, expectNoPolicyViolations } = useHarness();
const WAIT = { timeout: STATE_DEADLINE_MS };
const LONG = { timeout: scaled(90_000) };

const account = peerAccounts.find((entry) => entry.slug === "vantrel-lan")!;
const matchId = account.timelines[0];
const timeline = peerFile<MatchTimeline>(`matches/${matchId}/timeline.json`)!;
// With all ten selected, moments nobody took part in (a tower falling to minions) are filtered out.
const analysis = filterAnalysis(analyzeTimeline(timeline), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);

async function openAnalysis() {
  const s = await session({ storage: withAccount(peerAccount(account.slug), account.region), script: peersScript(account.slug), viewport: { width: 1600, height: 1000 } });
  const page = await s.open("#/historial");
  await page.locator(`[data-slot="history-row"][data-match="${matchId}"]`).click(WAIT);
  await page.locator('[data-view="match-detail"] [data-slot="view-details"]').click(WAIT);
  const view = page.locator('[data-view="match-timeline"][data-state="ready"]');
  await view.locator('[data-slot="analysis-tab"]').waitFor(WAIT);
  // Every player, so the lists are the whole analysis.
  await view.getByRole("button", { name: "Seleccionar Todo", exact: true }).first().click();
  await expect.poll(() => view.locator('[data-slot="analysis-tab"]').getAttribute("data-selected"), WAIT).toBe("1,2,3,4,5,6,7,8,9,10");
  return { s, page, view };
}

const elapsed = (view: Locator) => view.locator('[data-slot="elapsed"]').innerText();
const playing = (view: Locator) => view.locator('[data-slot="replay-play"]').getAttribute("data-playing");

describe("match replay", () => {
  it("lists the generated match's fights and plays the chosen one on the map", async () => {
    expect(analysis.teamFights.length).toBeGreaterThan(0);
    const { s, page, view } = await openAnalysis();
    await s.shell.waitForCall("get_timeline_animation", 1);
    expect(s.shell.calls("get_timeline_animation")[0].args).toEqual({ region: account.region, matchId });
    await expect.poll(() => view.locator('[data-slot="fight-entry"]').count(), WAIT).toBe(analysis.teamFights.length);
    expect(await view.locator('[data-slot="trade-entry"]').count()).toBe(analysis.trades.length);
    expect(await view.locator('[data-slot="moment-entry"]').count()).toBe(analysis.keyMoments.length);
    // The map shows only its image until something is chosen.
    expect(await view.locator('[data-slot="map-marker"]').count()).toBe(0);

    const fight = analysis.teamFights[0];
    await view.locator('[data-slot="fight-entry"]').first().click();
    await view.locator('[data-slot="fight-detail"]').waitFor(WAIT);
    await expect.poll(() => view.locator('[data-slot="map-marker"][data-type="participant"]').count(), WAIT).toBe(10);
    expect(await elapsed(view)).toBe("00:00");
    expect(await view.locator('[data-slot="scrubber-dot"]').count()).toBeGreaterThanOrEqual(fight.kills.length);
    // The fight's participants are drawn highlighted, the others faded.
    expect(await view.locator('[data-slot="map-marker"][data-highlighted]').count()).toBe(fight.participants.length);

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
      .evaluateAll((els) => els.flatMap((el) => [Number((el as HTMLElement).dataset.left), Number((el as HTMLElement).dataset.top)]));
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
    const [min, max] = await slider.evaluate((el) => [Number((el as HTMLInputElement).min), Number((el as HTMLInputElement).max)]);

    await view.locator('[data-slot="replay-play"]').click();
    await expect.poll(() => elapsed(view), LONG).not.toBe("00:00");
    await view.locator('[data-slot="replay-play"]').click();
    await expect.poll(() => playing(view), WAIT).toBeNull();
    const paused = await slider.inputValue();
    await view.locator('[data-slot="replay-speed"][data-speed="0.5"]').click();
    await expect.poll(() => view.locator('[data-slot="replay-speed"][data-speed="0.5"]').getAttribute("aria-pressed"), WAIT).toBe("true");
    expect(await slider.inputValue()).toBe(paused);

    // The slider, moved while playing, pauses at the chosen time.
    await view.locator('[data-slot="replay-fast"]').click();
    await expect.poll(() => view.locator('[data-slot="replay-speed"][data-speed="4"]').getAttribute("aria-pressed"), WAIT).toBe("true");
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
});
