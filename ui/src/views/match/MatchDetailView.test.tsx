import { afterEach, beforeAll, describe, expect, it } from "vitest";
import i18next from "i18next";
import { cleanup, render } from "@testing-library/react";
import "../../i18n";
import { uiStore } from "../../stores/uiStore";
import MatchDetailView from "./MatchDetailView";

const player = (fields: Record<string, unknown>) => ({
  puuid: "p",
  champion_name: "Ahri",
  summoner_name: "Someone",
  kills: 1,
  ...fields,
});
const match = {
  id: "LA1_1",
  win: false,
  duration: 0,
  timestamp: "yesterday",
  cs: 40,
  participants: {
    allies: [
      player({ is_local: true, individual_position: "Invalid", deaths: 6 }),
      player({ puuid: "p", individual_position: "TOP" }),
    ],
    enemies: "not a list",
  },
  items: [0, -1, 1055],
};

beforeAll(async () => {
  await i18next.changeLanguage("es");
});

afterEach(() => {
  cleanup();
  uiStore.getState().closeAllModals();
});

describe("match detail view", () => {
  it("renders its empty root while no match is selected", () => {
    uiStore.setState({ navigationStack: [{ name: "matchDetail", match: null }] });
    const { container } = render(<MatchDetailView />);
    expect(container.querySelector('[data-view="match-detail"]')?.getAttribute("data-state")).toBe(
      "empty",
    );
    expect(container.textContent).toBe("");
  });

  it("shows a malformed match without breaking: dash for farm, fallback time, no Invalid role icon", () => {
    uiStore.getState().openDialog({ name: "matchDetail", match: match });
    const { container } = render(<MatchDetailView />);
    const text = container.textContent ?? "";
    expect(text).toContain("(—)");
    expect(text).toContain("Recientemente");
    expect(text).toContain("Suicida");
    expect(text).not.toMatch(/NaN|Infinity/);
    expect(container.querySelectorAll('[data-slot="participant-row"]')).toHaveLength(2);
    expect(container.querySelectorAll('[data-slot="role-icon"]')).toHaveLength(1);
    expect(container.querySelectorAll('[data-slot="objective-strip"]')).toHaveLength(0);
    // Opened from a page: a stack of one offers no back button.
    expect(container.querySelector('[data-slot="back"]')).toBeNull();
  });

  it("offers back when opened from another dialog view", () => {
    uiStore.getState().openDialog({ name: "scoringHelp" });
    uiStore.getState().openDialog({ name: "matchDetail", match: match });
    const { container } = render(<MatchDetailView />);
    expect(container.querySelector('[data-slot="back"]')).not.toBeNull();
  });
});
