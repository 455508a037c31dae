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

const WAIT = { timeout: STATE_DEADLINE_MS };
const CHAMPIONS = [
  "Ahri",
  "Akali",
  "Annie",
  "Ashe",
  "Alistar",
  "Aatrox",
  "Bel'Veth",
  "Blitzcrank",
  "Dr. Mundo",
  "Zed",
];

const puuidOf = (id: number) => (id === 1 ? vantrel.puuid : `p-${id}`);

function player(id: number) {
  return {
    puuid: puuidOf(id),
    is_local: id === 1,
    summoner_name: id === 1 ? "Vantrel" : `Player ${id}`,
    champion_name: CHAMPIONS[id - 1],
    individual_position: "MIDDLE",
    kills: 4 + (id % 3),
    deaths: 3,
    assists: 6,
    items: [1055, 1001, 0, 0, 0, 0, 3340],
    performance_rank: "A",
    score: 6,
    gold_earned: 11_000 + id * 300,
    total_damage_dealt_to_champions: 18_000 + id * 1000,
    physical_damage_dealt_to_champions: 9000,
    magic_damage_dealt_to_champions: 7000,
    true_damage_dealt_to_champions: 1000,
    vision_score: 10 + id * 3,
    total_heal: 2000 + id * 100,
    total_damage_shielded_on_teammates: id * 50,
    total_damage_taken: 20_000,
    damage_self_mitigated: 9000,
    total_time_cc_dealt: 30 + id,
    damage_dealt_to_buildings: 2000,
    damage_dealt_to_objectives: 5000,
  };
}

const match = {
  id: "LA1_2000",
  win: true,
  timestamp: Date.now() - 7_200_000,
  duration: 1800,
  champion_name: "Ahri",
  kills: 5,
  deaths: 3,
  assists: 6,
  cs: 200,
  gold: 12_000,
  total_damage_dealt_to_champions: 19_000,
  vision_score: 13,
  score: 7,
  performance_rank: "S",
  items: [1055, 1001, 0, 0, 0, 0, 3340],
  participants: { allies: [1, 2, 3, 4, 5].map(player), enemies: [6, 7, 8, 9, 10].map(player) },
};

// A deterministic half-hour game: a frame a minute, kills every 40 s, purchases that fold,
// wards named by creator only, dragons, towers and the end.
function timeline() {
  const frames = [];
  for (let minute = 0; minute <= 30; minute++) {
    frames.push({
      timestamp: minute * 60_000,
      participant_frames: Array.from({ length: 10 }, (_, i) => ({
        participant_id: i + 1,
        level: Math.min(18, 1 + Math.floor(minute / 2)),
        total_gold: 500 + minute * (350 + i * 10),
        xp: minute * (400 + i * 5),
        minions_killed: minute * 6,
        jungle_minions_killed: i === 1 ? minute * 4 : 0,
        position: { x: 1000 + i * 1000, y: 1000 + i * 1000 },
        total_damage_to_champions: minute * 600,
        total_damage_taken: minute * 700,
        total_damage_done: minute * 2000,
        time_enemy_spent_controlled: minute * 1000,
      })),
    });
  }
  const events: Record<string, unknown>[] = [];
  for (let id = 1; id <= 10; id++) {
    events.push({
      event_type: "ITEM_PURCHASED",
      timestamp: 14_000 + id * 100,
      participant_id: id,
      item_id: 1055,
    });
    events.push({
      event_type: "ITEM_PURCHASED",
      timestamp: 20_000 + id * 100,
      participant_id: id,
      item_id: 2003,
    });
    events.push({
      event_type: "ITEM_PURCHASED",
      timestamp: 22_000 + id * 100,
      participant_id: id,
      item_id: 3340,
    });
    events.push({
      event_type: "ITEM_PURCHASED",
      timestamp: 480_000 + id * 100,
      participant_id: id,
      item_id: 1001,
    });
    events.push({
      event_type: "ITEM_PURCHASED",
      timestamp: 481_000 + id * 100,
      participant_id: id,
      item_id: 2055,
    });
    events.push({
      event_type: "ITEM_SOLD",
      timestamp: 1_200_000 + id * 100,
      participant_id: id,
      item_id: 1055,
    });
  }
  for (let t = 90_000, n = 0; t < 1_790_000; t += 40_000, n++) {
    const killer = (n % 10) + 1;
    const victim = killer <= 5 ? 6 + (n % 5) : 1 + (n % 5);
    const ally = killer <= 5 ? (killer % 5) + 1 : ((killer - 5) % 5) + 6;
    events.push({
      event_type: "CHAMPION_KILL",
      timestamp: t,
      killer_id: killer,
      victim_id: victim,
      assists: [ally],
      gold_reward: 300,
      position: { x: 7000, y: 7000 },
    });
    events.push({
      event_type: "WARD_PLACED",
      timestamp: t + 5000,
      creator_id: victim,
      ward_type: "YELLOW_TRINKET",
    });
  }
  events.push({
    event_type: "ELITE_MONSTER_KILL",
    timestamp: 400_000,
    killer_id: 2,
    monster_type: "DRAGON",
    monster_sub_type: "FIRE_DRAGON",
    team_id: 100,
  });
  events.push({
    event_type: "ELITE_MONSTER_KILL",
    timestamp: 1_300_000,
    killer_id: 7,
    monster_type: "BARON_NASHOR",
    team_id: 200,
  });
  events.push({
    event_type: "BUILDING_KILL",
    timestamp: 700_000,
    killer_id: 0,
    team_id: 200,
    building_type: "TOWER_BUILDING",
    tower_type: "OUTER_TURRET",
    lane_type: "BOT_LANE",
  });
  events.push({
    event_type: "BUILDING_KILL",
    timestamp: 1_500_000,
    killer_id: 3,
    team_id: 200,
    building_type: "INHIBITOR_BUILDING",
    lane_type: "MID_LANE",
  });
  events.push({ event_type: "GAME_END", timestamp: 1_800_000 });
  events.sort((a, b) => Number(a.timestamp) - Number(b.timestamp));
  return {
    participants: Array.from({ length: 10 }, (_, i) => ({
      participant_id: i + 1,
      puuid: puuidOf(i + 1),
    })),
    frames,
    events,
  };
}

const history = {
  value: { solo_matches: [match], total_solo_games: 1, ranked_leagues: [], rank_history: null },
};

async function openTimeline(page: Page) {
  await page.locator('[data-slot="history-row"]').first().click(WAIT);
  await page.locator('[data-view="match-detail"] [data-slot="view-details"]').click(WAIT);
  const view = page.locator('[data-view="match-timeline"]');
  await view.waitFor(WAIT);
  return view;
}

const laneRows = (page: Page) => page.locator('[data-slot="lane-player"]');

describe("match timeline", () => {
  it("opens on the summoner, lays out every player's events and jumps to a card", async () => {
    const s = await session({
      storage: withAccount(),
      script: { get_history: history, get_match_timeline: { value: timeline() } },
    });
    const page = await s.open(routeHash("history"));
    const view = await openTimeline(page);
    await view.and(page.locator('[data-state="ready"]')).waitFor(WAIT);
    expect(await view.locator('[role="tab"][aria-selected="true"]').getAttribute("data-slot")).toBe(
      "tab-analysis",
    );
    expect(
      await view.locator('[data-slot="player-toggle"][aria-pressed="true"]').getAttribute("title"),
    ).toBe("Vantrel");

    await view.locator('[data-slot="tab-events"]').click();
    await expect.poll(() => laneRows(page).count(), WAIT).toBe(1);
    // Item names arrive from the static data after the view opens; the folded start items follow.
    await view.getByText("3 SUMINISTROS").first().waitFor(WAIT);
    await view.getByRole("button", { name: "Seleccionar Todo", exact: true }).click();
    await expect.poll(() => laneRows(page).count(), WAIT).toBe(10);
    const cards = view.locator('[data-slot="event-card"]');
    expect(await cards.count()).toBeGreaterThan(100);
    // Every lane ends with the end card, in the late column.
    expect(await view.locator('[data-slot="event-card"][data-type="end"]').count()).toBe(10);
    await s.screenshot(page, shotPath("timeline-events-all"));

    await view.getByRole("button", { name: "Asesinatos", exact: true }).click();
    await expect
      .poll(
        () =>
          cards.evaluateAll((list) =>
            [...new Set(list.map((card) => card.getAttribute("data-type")))].sort(),
          ),
        WAIT,
      )
      .toEqual(["end", "kill"]);

    // A mark of the first lane's bar scrolls its card into view and rings it.
    await view.locator('[data-slot="progress-mark"]').nth(5).click();
    await expect.poll(() => view.locator("[data-ringed]").count(), WAIT).toBe(1);
    await expect.poll(() => view.locator("[data-ringed]").count(), WAIT).toBe(0);

    // The summary card of a lane's player, closed when the player is deselected.
    await laneRows(page).nth(1).click();
    const summary = view.locator('[data-slot="summary-card"]');
    await summary.waitFor(WAIT);
    expect(await summary.locator('[data-slot="summary-metric"]').count()).toBe(4);
    await s.screenshot(page, shotPath("timeline-summary-card"));
    await view.locator('[data-slot="player-toggle"]').nth(1).click();
    await expect.poll(() => summary.count(), WAIT).toBe(0);
    expectNoPolicyViolations(s);
  });

  it("draws the charts for all players and switches the breakdown", async () => {
    const s = await session({
      storage: withAccount(),
      script: { get_history: history, get_match_timeline: { value: timeline() } },
    });
    const page = await s.open(routeHash("history"));
    const view = await openTimeline(page);
    await view.and(page.locator('[data-state="ready"]')).waitFor(WAIT);
    await view.locator('[data-slot="tab-charts"]').click();
    const gold = view.locator('[data-slot="gold-chart"]');
    await expect.poll(() => gold.locator(".recharts-line").count(), WAIT).toBe(10);
    // The lower panels are drawn as they come near: scroll the tab to its end until they are.
    const tab = view.locator('[data-slot="charts-tab"]');
    await expect
      .poll(async () => {
        await tab.evaluate((element) => element.scrollTo(0, element.scrollHeight));
        return view.locator('[data-slot="death-tile"]').count();
      }, WAIT)
      .toBe(10);
    await view.locator('[data-slot="vision-leader"]').first().waitFor(WAIT);
    await tab.evaluate((element) => element.scrollTo(0, 0));
    const breakdown = view.locator('[data-slot="breakdown-panel"]');
    expect(await breakdown.getAttribute("data-breakdown")).toBe("damage_split");
    await breakdown.getByRole("button", { name: "Tanqueo" }).click();
    await expect.poll(() => breakdown.getAttribute("data-breakdown"), WAIT).toBe("mitigation");
    await view.getByText("Tanqueo y Mitigación").waitFor(WAIT);
    // The new view fades in once the old one has left: never both charts at once.
    await expect.poll(() => breakdown.locator(".recharts-bar-rectangle").count(), WAIT).toBe(20);
    expect(await breakdown.locator(".recharts-surface").count()).toBe(1);
    expect(await page.locator("body").textContent()).not.toMatch(/NaN|Infinity/);
    await s.screenshot(page, shotPath("timeline-charts"));
    expectNoPolicyViolations(s);
  });

  it("says in one line that the timeline failed, in English too, and keeps the events tab's frame", async () => {
    const s = await session({
      storage: { ...withAccount(), ...uiRecord({ language: "en" }) },
      script: { get_history: history, get_match_timeline: { error: "timeline unavailable" } },
    });
    const page = await s.open(routeHash("history"));
    const view = await openTimeline(page);
    await view.locator('[data-slot="timeline-error"]').waitFor({ timeout: STATE_DEADLINE_MS });
    expect(await view.locator('[data-slot="timeline-error"]').textContent()).toBe(
      "The timeline of this match could not be loaded.",
    );
    await view.locator('[data-slot="tab-events"]').click();
    await view.getByText("No events").first().waitFor(WAIT);
    expect(await view.locator('[data-slot="event-card"]').count()).toBe(0);
    // Charts and analysis show nothing without a timeline.
    await view.locator('[data-slot="tab-charts"]').click();
    expect(await view.locator('[data-slot="charts-tab"]').count()).toBe(0);
    await s.screenshot(page, shotPath("timeline-failed-en"));
    expectNoPolicyViolations(s);
  });
});
