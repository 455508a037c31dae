import { QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeShell } from "../../e2e/fake-shell.mjs";
import { createQueryClient } from "../core/queryClient";
import { useInGameData } from "./useInGameData";
import { resetVisibility, setVisibility } from "../components/motion/pageVisibility.testing";

const shell = installFakeShell(window);
afterEach(() => {
  resetVisibility();
  shell.reset();
});

function Clock() {
  const { data } = useInGameData("la1");
  return <p data-testid="time">{data ? data.game_time : "none"}</p>;
}

describe("useInGameData while the page is hidden", () => {
  it("goes on polling, and draws the newest answer as soon as the page shows again", async () => {
    const client = createQueryClient();
    shell.script("get_in_game_data", { value: { game_time: 100 } });
    render(
      <QueryClientProvider client={client}>
        <Clock />
      </QueryClientProvider>,
    );
    await screen.findByText("100");
    setVisibility("hidden");
    shell.script("get_in_game_data", { value: { game_time: 102 } });
    await waitFor(() =>
      expect(client.getQueryData<{ game_time: number }>(["in-game", "la1"])?.game_time).toBe(102),
    );
    setVisibility("visible");
    expect(screen.getByTestId("time").textContent).toBe("102");
    shell.script("get_in_game_data", { value: { game_time: 104 } });
    await screen.findByText("104");
  });
});
