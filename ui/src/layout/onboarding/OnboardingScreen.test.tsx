import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { toast } from "sonner";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeReply } from "../../../e2e/fake-shell.mjs";
import { createQueryClient } from "../../core/queryClient";
import { Toasts } from "../../components/Toasts";
import { appStore, type SummonerData } from "../../stores/appStore";
import { uiStore } from "../../stores/uiStore";
import { OnboardingScreen } from "./OnboardingScreen";

// When set, the summoner search waits for this reply instead of the script's.
let heldSearch: Promise<FakeReply> | null = null;
const shell = installFakeShell(window, undefined, (call: { name: string }) =>
  call.name === "get_summoner" && heldSearch ? heldSearch : undefined,
);

const vantrel: SummonerData = {
  puuid: "p-vantrel",
  game_name: "Vantrel",
  tag_line: "LAN",
  profile_icon_id: 4568,
  summoner_level: 321,
};

beforeAll(async () => {
  await i18next.use(initReactI18next).init({ lng: "es", fallbackLng: "es", resources: {} });
});
beforeEach(() => {
  toast.dismiss();
  heldSearch = null;
  shell.reset();
  appStore.setState(appStore.getInitialState(), true);
  uiStore.setState(uiStore.getInitialState(), true);
});
afterEach(() => vi.restoreAllMocks());

function show() {
  render(
    <QueryClientProvider client={createQueryClient()}>
      <Toasts />
      <OnboardingScreen />
    </QueryClientProvider>,
  );
  return screen.getByPlaceholderText("onboarding.placeholder");
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 20)));

async function searchFor(text: string) {
  const field = show();
  fireEvent.change(field, { target: { value: text } });
  fireEvent.keyDown(field, { key: "Enter" });
  await settle();
  return field;
}

describe("account search", () => {
  it("sends exactly region, gameName and tagLine and keeps the answer", async () => {
    shell.script("get_summoner", { value: vantrel });
    await searchFor("  Vantrel #LAN#x ");
    expect(await screen.findByText("¡Bienvenido, Vantrel!")).toBeTruthy();
    expect(shell.callsTo("get_summoner").map((c) => c.args)).toEqual([
      { region: "la1", gameName: "Vantrel ", tagLine: "LAN" },
    ]);
    await waitFor(() =>
      expect(appStore.getState()).toMatchObject({ summonerData: vantrel, selectedRegion: "la1" }),
    );
  });

  it.each([
    ["null", null],
    ["an empty record", {}],
    ["a record without puuid", { game_name: "x" }],
  ])("treats %s as not found", async (_, answer) => {
    shell.script("get_summoner", { value: answer });
    const field = await searchFor("Nadie#LAN");
    expect(
      await screen.findByText("No se encontró el invocador. Verifica el nombre y tag."),
    ).toBeTruthy();
    expect(appStore.getState().summonerData).toBeNull();
    expect((field as HTMLInputElement).value).toBe("Nadie#LAN");
  });

  it("shows a rejection as text, never as markup", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const text = 'Backend error: 502 <img src=x onerror="alert(1)">';
    shell.script("get_summoner", { error: text });
    await searchFor("Vantrel#LAN");
    expect(await screen.findByText(`Error: ${text}`)).toBeTruthy();
    expect(document.querySelector("img[src=x]")).toBeNull();
    expect(errors.mock.calls).toContainEqual(["Error al buscar invocador:", text]);
  });

  it.each([
    ["Vantrel", "onboarding.errors.missingTag"],
    ["#LAN", "onboarding.errors.invalid"],
    ["   ", "onboarding.errors.invalid"],
  ])("a format error for %j asks nothing and clears on typing", async (text, key) => {
    const field = await searchFor(text);
    expect(screen.getByRole("alert").textContent).toBe(key);
    expect(shell.callsTo("get_summoner")).toHaveLength(0);
    fireEvent.change(field, { target: { value: text + "x" } });
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("disables the field while a search runs", async () => {
    shell.script("get_summoner", { hold: true });
    const field = await searchFor("Vantrel#LAN");
    await waitFor(() => expect((field as HTMLInputElement).disabled).toBe(true));
    expect(screen.getByRole("status").textContent).toContain("onboarding.searching");
    fireEvent.keyDown(field, { key: "Enter" });
    expect(shell.callsTo("get_summoner")).toHaveLength(1);
  });
});

describe("recent accounts", () => {
  it("choosing one asks nothing and moves it to the front", async () => {
    const other = { ...vantrel, puuid: "p-other", game_name: "Ирина", tag_line: "RU1" };
    appStore.getState().setSummonerData(vantrel, "la1");
    appStore.getState().setSummonerData(other, "ru");
    appStore.getState().clearSummoner();
    show();
    const buttons = screen.getAllByRole("button").filter((b) => b.textContent?.includes("#"));
    expect(buttons.map((b) => b.textContent)).toEqual(["Ирина#RU1ru", "Vantrel#LANla1"]);
    fireEvent.click(buttons[1]);
    expect(shell.callsTo("get_summoner")).toHaveLength(0);
    expect(appStore.getState().selectedRegion).toBe("la1");
    expect(appStore.getState().recentAccounts.map((r) => r.data.puuid)).toEqual([
      "p-vantrel",
      "p-other",
    ]);
  });

  it("one chosen while a search runs gives way to the account the search then finds", async () => {
    const other = { ...vantrel, puuid: "p-other", game_name: "Ирина", tag_line: "RU1" };
    appStore.getState().setSummonerData(other, "ru");
    appStore.getState().clearSummoner();
    let answer: (reply: FakeReply) => void = () => undefined;
    heldSearch = new Promise((resolve) => (answer = resolve));
    await searchFor("Vantrel#LAN");
    await waitFor(() => expect(shell.callsTo("get_summoner")).toHaveLength(1));

    const recent = screen.getAllByRole("button").find((b) => b.textContent?.includes("Ирина#RU1"));
    expect(recent).toBeTruthy();
    fireEvent.click(recent!);
    expect(appStore.getState()).toMatchObject({ summonerData: other, selectedRegion: "ru" });

    answer({ value: vantrel });
    await waitFor(
      () =>
        expect(appStore.getState()).toMatchObject({ summonerData: vantrel, selectedRegion: "la1" }),
      { timeout: 30_000 },
    );
    expect(shell.callsTo("get_summoner")).toHaveLength(1);
  });
});

describe("corner controls", () => {
  it("the language switch stores the language and activates it", async () => {
    show();
    fireEvent.click(screen.getByRole("button", { name: "en" }));
    expect(uiStore.getState().language).toBe("en");
    expect(i18next.language).toBe("en");
    await act(() => i18next.changeLanguage("es"));
  });

  it("the exit button closes the window", async () => {
    show();
    fireEvent.click(screen.getByRole("button", { name: /onboarding.exit/ }));
    await waitFor(() => expect(shell.callsTo("window:close")).toHaveLength(1));
  });
});
