import { QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell } from "../../e2e/fake-shell.mjs";
import { createQueryClient } from "../core/queryClient";
import i18n from "../i18n";
import { appStore } from "../stores/appStore";
import midFight from "../../fixtures/peers/live/in-game-mid-fight.json";
import { OverlayRoot } from "./OverlayRoot";

// The HUD stands in for any part of it that fails on some answer: here, one at second 999.
vi.mock("./OverlayHud", () => ({
  leaveEditMode: () => Promise.resolve(),
  OverlayHud: ({ data }: { data: { game_time: number } }) => {
    if (data.game_time === 999) throw new TypeError("cannot draw this answer");
    return <p data-testid="hud">{data.game_time}</p>;
  },
}));

const at = (gameTime: number) => ({ value: { ...midFight.value, game_time: gameTime } });

const shell = installFakeShell(window);
const reported = (event: ErrorEvent) => event.preventDefault();
let errors: ReturnType<typeof vi.spyOn>;
beforeEach(async () => {
  await i18n.changeLanguage("en");
  appStore.setState({ ...appStore.getInitialState(), selectedRegion: "la1" }, true);
  errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
  window.addEventListener("error", reported);
});
afterEach(() => {
  window.removeEventListener("error", reported);
  errors.mockRestore();
  shell.reset();
});

const renderOverlay = () =>
  render(
    <QueryClientProvider client={createQueryClient()}>
      <OverlayRoot />
    </QueryClientProvider>,
  );

describe("OverlayRoot when the HUD fails to draw", () => {
  it("shows a small error state with its marker, and the HUD again at the next sound answer", async () => {
    shell.script("get_in_game_data", at(999));
    const { container } = renderOverlay();
    const alert = await screen.findByRole("alert");
    expect(alert.getAttribute("data-view")).toBe("overlay");
    expect(alert.getAttribute("data-state")).toBe("error");
    expect(alert.textContent).toContain("This view could not be shown");
    expect(errors.mock.calls.flat().join(" ")).toContain("The overlay view failed to draw");

    shell.script("get_in_game_data", at(1230));
    await waitFor(() => expect(screen.getByTestId("hud").textContent).toBe("1230"));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(container.querySelector("[data-view=overlay]")).not.toBeNull();
  });
});
