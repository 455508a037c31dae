import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import "../../i18n";
import type { InGamePlayer } from "../../core/records/live";
import { PlayerCard } from "./PlayerCard";

const player = (): InGamePlayer => ({
  summoner_name: "Cy#LAN",
  champion_name: "Ahri",
  level: 12,
  team: "ORDER",
  is_dead: false,
  respawn_timer: 0,
  scores: { kills: 1, deaths: 1, assists: 1, creep_score: 60, ward_score: 19.5 },
  items: [{ item_id: 3078, display_name: "Trinity Force", slot: 0 }],
});

const card = () => screen.getByTestId("player-card");
const tags = () => screen.queryAllByTestId("live-tag").map((tag) => tag.textContent);

// Every poll brings new records and a new time; a card that skips a redraw must still show
// what changed.
describe("PlayerCard across answers", () => {
  it.each<{
    change: string;
    isOverlay: boolean;
    next: (p: InGamePlayer) => void;
    nextTime?: number;
    shows: () => unknown;
    expected: unknown;
  }>([
    {
      change: "a kill",
      isOverlay: true,
      next: (p) => (p.scores.kills = 2),
      shows: () => card().textContent,
      expected: expect.stringContaining("2 / 1 / 1"),
    },
    {
      change: "creep score",
      isOverlay: true,
      next: (p) => (p.scores.creep_score = 61),
      shows: () => card().textContent,
      expected: expect.stringContaining("61 CS"),
    },
    {
      change: "a death with its wait",
      isOverlay: true,
      next: (p) => Object.assign(p, { is_dead: true, respawn_timer: 20.2 }),
      shows: () => screen.getByTestId("respawn").textContent,
      expected: "21s",
    },
    {
      change: "an item bought",
      isOverlay: true,
      next: (p) => p.items.push({ item_id: 3031, display_name: "Infinity Edge", slot: 1 }),
      shows: () =>
        screen.getAllByTestId("item-slot").filter((slot) => slot.querySelector("img")).length,
      expected: 2,
    },
    // The ward score shows nowhere but in a full card's vision tag, from minute 8.
    {
      change: "a ward score that reaches a tag",
      isOverlay: false,
      next: (p) => (p.scores.ward_score = 20.1),
      shows: tags,
      expected: ["Good vision"],
    },
    {
      change: "the minute a tag starts",
      isOverlay: false,
      next: (p) => (p.scores.ward_score = 3),
      nextTime: 480,
      shows: tags,
      expected: ["Low vision"],
    },
  ])("$change", ({ isOverlay, next, nextTime, shows, expected }) => {
    const first = player();
    const props = { isActivePlayer: false, analysis: null, isOverlay };
    const { rerender } = render(
      <PlayerCard player={first} gameTime={nextTime ? 470 : 600} {...props} />,
    );
    const changed = structuredClone(first);
    next(changed);
    rerender(<PlayerCard player={changed} gameTime={nextTime ?? 602} {...props} />);
    expect(shows()).toEqual(expected);
  });
});
