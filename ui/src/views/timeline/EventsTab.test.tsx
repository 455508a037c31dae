import { afterEach, describe, expect, it, vi } from "vitest";
import { render } from "@testing-library/react";
import "../../i18n";
import { allPlayers, type Match } from "../../core/records/matchRecord";
import { EventsTab } from "./EventsTab";
import { championMap } from "./players";
import { puuidOf, testMatch, testTimeline } from "./testTimeline";
import type { Timeline } from "./timelineData";

afterEach(() => vi.restoreAllMocks());

function renderTab(
  match: Match,
  timeline: Timeline,
  selection: string[],
  itemNames = new Map<number, string>(),
  openCards: string[] = [],
) {
  const players = allPlayers(match);
  return render(
    <EventsTab
      match={match}
      players={players}
      timeline={timeline}
      selection={selection}
      participantIdToChampion={championMap(timeline, players)}
      version="15.24.1"
      itemNames={itemNames}
      filter="all"
      onFilter={() => undefined}
      openCards={openCards}
      onToggleCard={() => undefined}
    />,
  );
}

describe("events tab", () => {
  it("draws repeated timestamps, repeated players and a game of no length without key clashes or NaN", () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const match = testMatch({ duration: 0 }, [{ puuid: puuidOf(1) }, { puuid: puuidOf(1) }]);
    const kill = { event_type: "CHAMPION_KILL", timestamp: 60_000, killer_id: 1, victim_id: 6 };
    const timeline = testTimeline([
      kill,
      kill,
      { ...kill, killer_id: 6, victim_id: 1 },
      { event_type: "ITEM_PURCHASED", timestamp: 1, participant_id: 1, item_id: 1055 },
    ]);
    const { container } = renderTab(
      match,
      timeline,
      [puuidOf(1), puuidOf(6)],
      new Map([[1055, "Hoja de Doran"]]),
      [puuidOf(1)],
    );
    expect(container.querySelectorAll('[data-slot="lane-player"]')).toHaveLength(2);
    expect(container.querySelectorAll('[data-slot="event-card"]').length).toBe(3 + 1 + 2 + 3);
    // A game of no length puts no marks on the bar and grades nothing per minute.
    expect(container.querySelectorAll('[data-slot="progress-mark"]')).toHaveLength(0);
    const summary = container.querySelector('[data-slot="summary-card"]');
    expect(summary?.querySelector('[data-metric="goldPerMin"]')?.textContent).toContain("—");
    expect(container.textContent).not.toMatch(/NaN|Infinity/);
    expect(errors.mock.calls.filter((call) => String(call[0]).includes("key"))).toEqual([]);
  });

  it("shows an execution with a neutral mark, the player's own death without gold, and structures and badges by name", () => {
    const match = testMatch();
    const timeline = testTimeline([
      {
        event_type: "CHAMPION_KILL",
        timestamp: 60_000,
        killer_id: 0,
        victim_id: 1,
        gold_reward: 300,
      },
      {
        event_type: "BUILDING_KILL",
        timestamp: 70_000,
        killer_id: 2,
        team_id: 200,
        building_type: "TOWER_BUILDING",
        tower_type: "INNER_TURRET",
        lane_type: "MID_LANE",
      },
      {
        event_type: "ELITE_MONSTER_KILL",
        timestamp: 80_000,
        killer_id: 0,
        team_id: 100,
        monster_type: "HORDE",
      },
    ]);
    const { container } = renderTab(match, timeline, [puuidOf(1)]);
    const [death, tower, grubs] = container.querySelectorAll('[data-slot="event-card"]');
    expect(death.querySelector('[data-slot="no-champion"]')).not.toBeNull();
    expect([...death.querySelectorAll("img")].map((img) => img.getAttribute("src"))).not.toContain(
      expect.stringMatching(/None/),
    );
    expect(death.textContent).not.toMatch(/\+300G/);
    expect(tower.textContent).toContain("Inner Tower · mid lane");
    expect(tower.getAttribute("title")).toBe("Inner Tower · mid lane");
    expect(grubs.textContent).toContain("Void Grubs");
    expect(container.textContent).not.toMatch(/TOWER_BUILDING|HORDE|venta|building/);
  });
});
