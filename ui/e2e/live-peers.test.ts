// The live view over what the program answered at points of the simulated match: the screens
// follow the answers' structure (players, bans, cards, feed, tips) wherever the match stands.
import { describe, expect, it } from "vitest";
import {
  leaveSample,
  liveScript,
  livePoints,
  peerFile,
  shotPath,
  useHarness,
  withAccount,
  STATE_DEADLINE_MS,
  routeHash,
} from "./harness";
import { feedEvents, findLocalSide } from "../src/components/ingame/rules";
import { readChampSelectState, readInGameData } from "../src/core/records/live";
import { banSlots, liveTips, localPlayerOf } from "../src/views/live/liveRules";

const { session, expectNoPolicyViolations } = useHarness();
const DEADLINE = STATE_DEADLINE_MS;

interface Reply {
  value?: unknown;
  error?: string;
}

const answers = (point: string) => ({
  champSelect: readChampSelectState(
    peerFile<Reply>(`live/champ-select-${point}.json`)?.value ?? null,
  ),
  inGame: readInGameData(peerFile<Reply>(`live/in-game-${point}.json`)?.value ?? null),
});

async function openPoint(point: string) {
  const s = await session({
    storage: withAccount(),
    script: liveScript(point, { get_champion_runes: { value: [] } }),
  });
  const page = await s.open(routeHash("live"));
  await page.locator('[data-view="live"]').waitFor();
  await leaveSample(page);
  return { s, page };
}

describe("the simulated match", () => {
  it("has its live points", () => {
    expect(livePoints).toEqual(
      expect.arrayContaining([
        "bans",
        "picks",
        "hidden-enemies",
        "early",
        "mid-fight",
        "late",
        "post-game",
      ]),
    );
  });

  it.each(["planning", "bans", "hover", "picks", "hidden-enemies", "finalization"])(
    "champion select at %s shows its players and bans",
    async (point) => {
      const { champSelect } = answers(point);
      expect(champSelect?.is_active).toBe(true);
      const { s, page } = await openPoint(point);
      await page.locator('[data-screen="champ-select"]').waitFor({ timeout: DEADLINE });
      const { local, allies } = localPlayerOf(champSelect!.my_team);
      if (local) {
        expect(await page.getByTestId("local-riot-id").innerText()).toBe(
          `${local.game_name}#${local.tag_line}`,
        );
      }
      const enemyRows = page.getByTestId("enemy-list").getByTestId("champion-row");
      expect(await enemyRows.count()).toBe(5);
      expect(await page.getByTestId("enemy-list").locator("[data-empty]").count()).toBe(
        Math.max(0, 5 - champSelect!.their_team.length),
      );
      expect(await page.getByTestId("ally-list").locator("[data-empty]").count()).toBe(
        Math.max(0, 4 - allies.length),
      );
      const anyBans = champSelect!.my_bans.length > 0 || champSelect!.their_bans.length > 0;
      expect(await page.getByTestId("bans-row").count()).toBe(anyBans ? 1 : 0);
      if (anyBans) {
        const ids = await page
          .getByTestId("own-bans")
          .getByTestId("ban-slot")
          .evaluateAll((e) => e.map((s) => Number(s.getAttribute("data-id"))));
        expect(ids).toEqual(banSlots(champSelect!.my_bans));
      }
      const suggestions = champSelect!.their_team.some((enemy) => enemy.top_champions.length > 0);
      await expect
        .poll(() => page.getByTestId("ban-suggestions").count(), { timeout: DEADLINE })
        .toBe(suggestions ? 1 : 0);
      const duplicateKeys = s.consoleMessages.filter((m) => /same key|unique "key"/i.test(m.text));
      expect(duplicateKeys).toEqual([]);
      await s.screenshot(page, shotPath(`live-peers-${point}`));
      expect(await page.locator("body").innerText()).not.toMatch(/NaN|liveGame\./);
      expectNoPolicyViolations(s);
    },
  );

  it.each(["early", "mid-fight", "late", "ended"])(
    "the game at %s shows its clock, cards, feed and tips",
    async (point) => {
      const { inGame } = answers(point);
      expect(inGame).not.toBeNull();
      const { s, page } = await openPoint(point);
      await page.locator('[data-screen="live-game"]').waitFor({ timeout: DEADLINE });
      const [minutes, seconds] = (await page.getByTestId("game-clock").innerText())
        .split(":")
        .map(Number);
      const clock = minutes * 60 + seconds;
      expect(clock).toBeGreaterThanOrEqual(Math.floor(inGame!.game_time));
      expect(clock).toBeLessThan(inGame!.game_time + 60);

      const side = findLocalSide(inGame!.players, inGame!.active_player_name, {
        game_name: "Vantrel",
        tag_line: "LAN",
      });
      const mine = inGame!.players.filter((p) => p.team === side.myTeam).slice(0, 5);
      const theirs = inGame!.players.filter((p) => p.team === side.enemyTeam).slice(0, 5);
      expect(await page.getByTestId("my-team").getByTestId("player-name").allInnerTexts()).toEqual(
        mine.map((p) => p.summoner_name),
      );
      expect(
        await page.getByTestId("enemy-team").getByTestId("player-name").allInnerTexts(),
      ).toEqual(theirs.map((p) => p.summoner_name));
      expect(await page.getByTestId("my-team").locator("[data-active]").count()).toBe(1);
      expect(await page.locator("[data-dead]").count()).toBe(
        [...mine, ...theirs].filter((p) => p.is_dead).length,
      );

      const feed = feedEvents(inGame!.events, inGame!.game_time);
      expect(
        await page
          .getByTestId("feed-row")
          .evaluateAll((r) => r.map((e) => e.getAttribute("data-event"))),
      ).toEqual(feed.map((e) => e.event_name));
      expect(
        await page.getByTestId("tip").evaluateAll((t) => t.map((e) => e.getAttribute("data-tip"))),
      ).toEqual(liveTips(inGame!.events, inGame!.game_time).map((tip) => tip.id));
      // Multikills and aces name who did them.
      const feats = page.locator(
        '[data-testid="feed-row"][data-event="Multikill"], [data-testid="feed-row"][data-event="Ace"]',
      );
      expect(await feats.count()).toBe(
        feed.filter((e) => e.event_name === "Multikill" || e.event_name === "Ace").length,
      );
      expect(await feats.getByTestId("feed-champion").count()).toBe(await feats.count());
      await s.screenshot(page, shotPath(`live-peers-${point}`));
      expect(await page.locator("body").innerText()).not.toMatch(/NaN|liveGame\./);
      expectNoPolicyViolations(s);
    },
  );

  it.each(["lobby", "post-game"])("outside a match (%s) the view waits", async (point) => {
    const { page } = await openPoint(point);
    await page.locator('[data-screen="waiting"]').waitFor({ timeout: STATE_DEADLINE_MS });
  });
});
