import type { ReactNode } from "react";
import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell } from "../../e2e/fake-shell.mjs";
import { serveOutside } from "../../fixtures/static-data/index.mjs";
import { createQueryClient } from "../core/queryClient";
import { appStore } from "../stores/appStore";
import { uiStore } from "../stores/uiStore";
import { ownEntry } from "../static-data/documents";
import { useChampionsData, useItemsData } from "./staticData";
import { useSoloQueueEmblem } from "../static-data/soloQueueEmblem";

const shell = installFakeShell(window);
let requested: string[] = [];

beforeAll(async () => {
  await i18next.use(initReactI18next).init({ lng: "es", fallbackLng: "es", resources: {} });
});
beforeEach(async () => {
  shell.reset();
  requested = [];
  appStore.setState(appStore.getInitialState(), true);
  uiStore.setState(uiStore.getInitialState(), true);
  await i18next.changeLanguage("es");
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string) => {
      requested.push(url);
      const answer = serveOutside(url);
      return new Response(answer.body as BodyInit, {
        status: answer.status,
        headers: { "Content-Type": answer.type },
      });
    }),
  );
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function wrapper({ children }: { children: ReactNode }) {
  const client = createQueryClient();
  client.setDefaultOptions({ queries: { ...client.getDefaultOptions().queries, retry: false } });
  return <QueryClientProvider client={client}>{children}</QueryClientProvider>;
}

describe("shared static-data documents", () => {
  it("follow the interface language and the stored version", async () => {
    appStore.getState().setDataDragonVersion("15.24.1");
    const { result } = renderHook(() => useChampionsData(), { wrapper });
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(ownEntry(result.current.data, "Nunu")?.name).toBe("Nunu y Willump");

    await act(() => i18next.changeLanguage("en"));
    await waitFor(() => expect(ownEntry(result.current.data, "Nunu")?.name).toBe("Nunu & Willump"));
    expect(requested).toEqual([
      "https://ddragon.leagueoflegends.com/cdn/15.24.1/data/es_MX/champion.json",
      "https://ddragon.leagueoflegends.com/cdn/15.24.1/data/en_US/champion.json",
    ]);
  });

  it("fail with their own text when the service refuses", async () => {
    appStore.setState({ dataDragonVersion: "1.1.1" });
    const { result } = renderHook(() => useItemsData(), { wrapper });
    await waitFor(() => expect(result.current.isError).toBe(true));
    expect(result.current.error?.message).toBe("Failed to fetch items data");
  });
});

describe("useSoloQueueEmblem", () => {
  const leagues = [
    { queue_type: "RANKED_FLEX_SR", tier: "SILVER" },
    { queue_type: "RANKED_SOLO_5x5", tier: "GOLD" },
  ];

  it("stores the solo-queue tier and loads the local emblem through the local-file scheme", async () => {
    shell.script("get_emblem_path", {
      match: { tier: "GOLD" },
      value: "/home/u/.local/share/com.velmarra.quillmere/ranked-emblem/emblem-gold.png",
    });
    const { result } = renderHook(() => useSoloQueueEmblem(leagues), { wrapper });
    await waitFor(() => expect(result.current.emblemUrl).toBeDefined());
    expect(uiStore.getState().userRankTier).toBe("GOLD");
    expect(result.current.soloQueue).toBe(leagues[1]);
    expect(result.current.emblemUrl).toBe(
      "quillmere-file://localhost/%2Fhome%2Fu%2F.local%2Fshare%2Fcom.velmarra.quillmere%2Franked-emblem%2Femblem-gold.png",
    );
    expect(shell.callsTo("get_emblem_path").map((c) => c.args)).toEqual([{ tier: "GOLD" }]);
  });

  it("falls back to the mirror's emblem when there is no local one", async () => {
    const log = vi.spyOn(console, "log").mockImplementation(() => undefined);
    shell.script("get_emblem_path", { error: "El emblema para GOLD no existe localmente" });
    const { result } = renderHook(() => useSoloQueueEmblem(leagues), { wrapper });
    await waitFor(() => expect(result.current.emblemUrl).toBeDefined());
    expect(result.current.emblemUrl).toBe(
      "https://raw.communitydragon.org/14.10/plugins/rcp-fe-lol-static-assets/global/default/images/ranked-emblem/emblem-gold.png",
    );
    expect(log.mock.calls[0]).toEqual([
      "No se encontró el emblema local, usando remoto:",
      "El emblema para GOLD no existe localmente",
    ]);
  });

  it.each([
    ["an answer with only a flex league", [{ queue_type: "RANKED_FLEX_SR", tier: "GOLD" }], null],
    ["an answer without leagues", [], null],
    ["an empty solo tier", [{ queue_type: "RANKED_SOLO_5x5", tier: "" }], null],
    ["an UNRANKED solo entry", [{ queue_type: "RANKED_SOLO_5x5", tier: "UNRANKED" }], null],
    ["a solo tier naming no tier", [{ queue_type: "RANKED_SOLO_5x5", tier: "<b>WOOD</b>" }], null],
    [
      "a solo tier in another letter case",
      [{ queue_type: "RANKED_SOLO_5x5", tier: " emerald " }],
      "EMERALD",
    ],
    ["no answer yet", undefined, "DIAMOND"],
  ])("%s leaves the stored tier %j", async (_name, answer, tier) => {
    uiStore.getState().setUserRankTier("DIAMOND");
    renderHook(() => useSoloQueueEmblem(answer), { wrapper });
    await waitFor(() => expect(uiStore.getState().userRankTier).toBe(tier));
    // The effect has run by now: a rerender with the same answer changes nothing more.
    await act(() => Promise.resolve());
    expect(uiStore.getState().userRankTier).toBe(tier);
  });

  it("drops the tier when another account, or none, is chosen", () => {
    const account = (puuid: string) => ({
      puuid,
      game_name: "A",
      tag_line: "LAN",
      profile_icon_id: 1,
      summoner_level: 30,
    });
    appStore.getState().setSummonerData(account("p1"), "la1");
    uiStore.getState().setUserRankTier("GOLD");
    appStore.getState().setSelectedSplit(2026, 2);
    expect(uiStore.getState().userRankTier).toBe("GOLD");
    appStore.getState().setSummonerData(account("p2"), "la1");
    expect(uiStore.getState().userRankTier).toBeNull();
    uiStore.getState().setUserRankTier("SILVER");
    appStore.getState().setSummonerData(account("p2"), "euw1");
    expect(uiStore.getState().userRankTier).toBeNull();
    uiStore.getState().setUserRankTier("SILVER");
    appStore.getState().clearSummoner();
    expect(uiStore.getState().userRankTier).toBeNull();
  });

  it("asks nothing without a solo-queue league", async () => {
    const { result } = renderHook(
      () => useSoloQueueEmblem([{ queue_type: "RANKED_FLEX_SR", tier: "GOLD" }]),
      { wrapper },
    );
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(result.current).toEqual({
      soloQueue: undefined,
      emblemUrl: undefined,
      userRankTier: null,
    });
    expect(shell.callsTo("get_emblem_path")).toHaveLength(0);
  });
});
