import { afterEach, describe, expect, it, vi } from "vitest";
import { render } from "@testing-library/react";
import "../../i18n";
import { allPlayers } from "../../core/records/matchRecord";
import { EventsTab } from "./EventsTab";
import { championMap } from "./players";
import { puuidOf, testMatch, testTimeline } from "./testTimeline";

afterEach(() => vi.restoreAllMocks());

describe("events tab", () => {
  it("draws repeated timestamps, repeated players and a game of no length without key clashes or NaN", () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const match = testMatch({ duration: 0 }, [{ puuid: puuidOf(1) }, { puuid: puuidOf(1) }]);
    const kill = { event_type: "CHAMPION_KILL", timestamp: 60_000, killer_id: 1, victim_id: 6 };
    const timeline = testTimeline([kill, kill, { ...kill, killer_id: 6, victim_id: 1 }, { event_type: "ITEM_PURCHASED", timestamp: 1, participant_id: 1, item_id: 1055 }]);
    const players = allPlayers(match);
    const { container } = render(
      <EventsTab
        match={match}
        players={players}
        timeline={timeline}
        selection={[puuidOf(1), puuidOf(6)]}
        participantIdToChampion={championMap(timeline, players)}
        version="15.24.1"
        itemNames={new Map([[1055, "Hoja de Doran"]])}
        filter="all"
        onFilter={() => undefined}
        openCards={[puuidOf(1)]}
        onToggleCard={() => undefined}
      />,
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
});
