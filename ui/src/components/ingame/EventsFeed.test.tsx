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

const avatars = () =>
  screen.getAllByTestId("feed-avatar").map((avatar) => avatar.getAttribute("title"));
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

describe("rows of one player's feat", () => {
  const players = [player("Cy#LAN", "Ahri")];
  const feat = (
    event_name: string,
    killer_name: string | null,
    killer_champion: string | null = null,
  ): InGameEvent => ({
    ...kill(9, 100, ""),
    event_name,
    killer_name,
    victim_name: null,
    killer_champion,
  });
  it.each([
    ["a multikill, through the name resolver", feat("Multikill", "Cy"), "Ahri"],
    ["an ace, with the champion the answer names", feat("Ace", "someone", "Lux"), "Lux"],
    ["a name no player carries", feat("Ace", "Zz"), "Zz"],
  ])("%s names the champion", (_, event, champion) => {
    render(<EventsFeed events={[event]} gameTime={120} players={players} />);
    expect(screen.getByTestId("feed-champion").textContent).toBe(champion);
  });
  it("an ace names the champion of the kill that completed it", () => {
    render(
      <EventsFeed
        events={[kill(8, 99, "Cy#LAN"), feat("Ace", null)]}
        gameTime={120}
        players={players}
      />,
    );
    expect(screen.getAllByTestId("feed-champion").map((e) => e.textContent)).toEqual(["Ahri"]);
  });
  it("shows the bare icon when nobody is named", () => {
    render(<EventsFeed events={[feat("Ace", null)]} gameTime={120} players={players} />);
    expect(screen.queryByTestId("feed-champion")).toBeNull();
    expect(screen.getByTestId("event-icon")).toBeTruthy();
  });
});
