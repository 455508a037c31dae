import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import "../../i18n";
import type { InGameEvent, InGamePlayer } from "../../core/records/live";
import { EventsFeed } from "./EventsFeed";

const kill = (id: number, time: number, killer: string): InGameEvent => ({
  event_id: id,
  event_name: "ChampionKill",
  event_time: time,
  killer_name: killer,
  victim_name: "Bo",
  assisters: [],
  dragon_type: null,
  stolen: false,
  killer_champion: null,
  victim_champion: null,
  assister_champions: [],
});

const player = (summoner_name: string, champion_name: string): InGamePlayer =>
  ({ summoner_name, champion_name }) as InGamePlayer;

const avatars = () => screen.getAllByTestId("feed-avatar").map((avatar) => avatar.getAttribute("title"));
const times = () => screen.getAllByTestId("feed-time").map((time) => time.textContent);

// Rows already shown are kept from one answer to the next; what changes must still reach them.
describe("EventsFeed across answers", () => {
  const first = kill(1, 100, "Cy");
  const players = [player("Cy", "Ahri"), player("Bo", "Garen")];

  it.each([
    {
      change: "a newer event arrives above the kept row",
      next: { events: [first, kill(2, 110, "Bo")], players },
      avatars: ["Garen", "Garen", "Ahri", "Garen"],
      times: ["01:50", "01:40"],
    },
    {
      change: "a name resolves to another champion in a new players' list",
      next: { events: [first], players: [player("Cy", "Zed"), player("Bo", "Garen")] },
      avatars: ["Zed", "Garen"],
      times: ["01:40"],
    },
    {
      change: "the same event comes back with another time",
      next: { events: [{ ...first, event_time: 104 }], players },
      avatars: ["Ahri", "Garen"],
      times: ["01:44"],
    },
  ])("$change", ({ next, avatars: expectedAvatars, times: expectedTimes }) => {
    const { rerender } = render(<EventsFeed events={[first]} gameTime={120} players={players} />);
    expect(avatars()).toEqual(["Ahri", "Garen"]);
    rerender(<EventsFeed events={next.events} gameTime={122} players={next.players} />);
    expect(avatars()).toEqual(expectedAvatars);
    expect(times()).toEqual(expectedTimes);
  });
});
