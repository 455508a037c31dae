import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell } from "../../../../e2e/fake-shell.mjs";
import { serveOutside } from "../../../../fixtures/static-data/index.mjs";
import { createQueryClient } from "../../../core/queryClient";
import { es } from "../../../i18n/es";
import { appStore } from "../../../stores/appStore";
import { uiStore } from "../../../stores/uiStore";
import type { TopChampionStats } from "../../../core/records/season";
import ChampionDetailView from "./ChampionDetailView";

const shell = installFakeShell(window);
let holdChampionList: Promise<void> | null = null;
let detailBody: ((url: string) => unknown) | null = null;

beforeAll(async () => {
  await i18next
    .use(initReactI18next)
    .init({ lng: "es", fallbackLng: "es", resources: { es: { translation: es } } });
});
beforeEach(() => {
  shell.reset();
  holdChampionList = null;
  detailBody = null;
  appStore.setState(appStore.getInitialState(), true);
  uiStore.setState(uiStore.getInitialState(), true);
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string) => {
      if (holdChampionList && url.endsWith("/champion.json")) await holdChampionList;
      if (detailBody && url.includes("/champion/")) {
        return new Response(JSON.stringify(detailBody(url)), {
          status: 200,
          headers: { "Content-Type": "application/json" },
        });
      }
      const answer = serveOutside(url);
      return new Response(answer.body as BodyInit, {
        status: answer.status,
        headers: { "Content-Type": answer.type },
      });
    }),
  );
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

function newClient() {
  const client = createQueryClient();
  client.setDefaultOptions({ queries: { ...client.getDefaultOptions().queries, retry: false } });
  return client;
}
const show = (client: QueryClient) =>
  render(
    <QueryClientProvider client={client}>
      <ChampionDetailView onClose={() => undefined} />
    </QueryClientProvider>,
  );
const select = (championId: number) =>
  uiStore.getState().openDialog({
    name: "championDetail",
    champion: {
      champion_id: championId,
      games_played: 0,
      wins: 0,
      win_rate: 0,
      kills: 0,
      deaths: 0,
      assists: 0,
    } as TopChampionStats,
  });

describe("champion detail", () => {
  it("waits for the champion list before deciding the champion is unknown", async () => {
    let release = () => undefined as void;
    holdChampionList = new Promise<void>((resolve) => (release = resolve));
    shell.script("get_champion_builds", { value: [] });
    select(266);
    show(newClient());
    expect(screen.getByTestId("champion-detail-loading")).toBeTruthy();
    expect(screen.queryByTestId("champion-detail-error")).toBeNull();
    release();
    await screen.findByTestId("champion-detail");
    expect(screen.getByTestId("detail-name").textContent).toBe("Aatrox");
  });

  it("shows the identification error once the list has loaded without the champion", async () => {
    select(999_999);
    show(newClient());
    await screen.findByTestId("champion-detail-error");
    expect(screen.getByText("Error de Identificación")).toBeTruthy();
  });

  // The query tries a rejected call once more before giving up.
  it("a rejected builds call shows 'not available' and is asked again on the next opening", async () => {
    shell.script("get_champion_builds", { error: "backend down" });
    const consoleError = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const client = newClient();
    select(266);
    const first = show(client);
    await screen.findByTestId("builds-unavailable");
    first.unmount();
    shell.script("get_champion_builds", {
      value: [
        {
          title: "T",
          map: "SR",
          mode: "CLASSIC",
          blocks: [{ type: "Situational", items: [{ id: "3031", count: 2 }] }],
        },
      ],
    });
    show(client);
    await screen.findByTestId("build-block");
    expect(screen.getByText("Situacionales")).toBeTruthy();
    expect(screen.getByTestId("item-count").textContent).toBe("x2");
    expect(shell.callsTo("get_champion_builds")).toHaveLength(3);
    expect(consoleError).toHaveBeenCalled();
    consoleError.mockRestore();
  });

  it("draws descriptions from outside markup as text and formatting only", async () => {
    shell.script("get_champion_builds", { value: [] });
    detailBody = () => ({
      data: {
        Aatrox: {
          id: "Aatrox",
          passive: {
            name: "Pasiva",
            description:
              'Uno<br><b onclick="x()">dos</b><img src=x onerror="window.__hit=1"><script>window.__hit=2</script><magicDamage>tres</magicDamage><a href="javascript:x()">cuatro</a>',
            image: { full: "Aatrox_P.png" },
          },
          spells: [],
        },
      },
    });
    select(266);
    const { container } = show(newClient());
    const description = await screen.findByTestId("ability-description");
    expect(description.innerHTML).toBe("Uno<br><b>dos</b>trescuatro");
    expect(container.querySelector("script, a, [onclick], [onerror]")).toBeNull();
    expect((window as unknown as { __hit?: number }).__hit).toBeUndefined();
    await screen.findByTestId("builds-unavailable");
  });
});
