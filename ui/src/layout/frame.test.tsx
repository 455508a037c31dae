import { QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { beforeAll, beforeEach, describe, expect, it } from "vitest";
import { installFakeShell } from "../../e2e/fake-shell.mjs";
import { createQueryClient } from "../core/queryClient";
import i18n from "../i18n";
import { appStore, type SummonerData } from "../stores/appStore";
import { shownDialogName, uiStore } from "../stores/uiStore";
import { MainLayout } from "./MainLayout";
import type { ModalViews } from "./modalView";
import { SeasonSplitSelector } from "./SeasonSplitSelector";
import { Sidebar } from "./Sidebar";
import { TitleBar } from "./TitleBar";
import { routes } from "./routes";

const shell = installFakeShell(window);
const settle = (ms = 20) => act(() => new Promise<void>((resolve) => setTimeout(resolve, ms)));
const YEAR = new Date().getFullYear();

const account: SummonerData = {
  puuid: "p-1",
  game_name: "Vantrel",
  tag_line: "KR1",
  profile_icon_id: 4568,
  summoner_level: 321,
};

// Radix's select asks the element for pointer capture and scrolling, which jsdom lacks.
beforeAll(() => {
  Element.prototype.hasPointerCapture ??= () => false;
  Element.prototype.releasePointerCapture ??= () => undefined;
  Element.prototype.scrollIntoView ??= () => undefined;
});
beforeEach(async () => {
  await i18n.changeLanguage("es");
  shell.reset();
  shell.script("window:is_maximized", { value: false });
  appStore.setState(appStore.getInitialState(), true);
  uiStore.setState(uiStore.getInitialState(), true);
  appStore.getState().setSummonerData(account, "la1");
});

function Where() {
  return <output data-testid="path">{useLocation().pathname}</output>;
}

const modalViews: ModalViews = {
  settings: { view: () => <p>vista de configuración</p>, panel: "" },
};

function renderFrame(
  path: string = routes.home.path,
  element = <MainLayout modalViews={modalViews} />,
) {
  return render(
    <QueryClientProvider client={createQueryClient()}>
      <MemoryRouter initialEntries={[path]}>
        <Where />
        <Routes>
          <Route element={element}>
            <Route path="*" element={<p>vista</p>} />
          </Route>
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

describe("TitleBar", () => {
  it("follows the window's maximised state, also after a resize made by the system", async () => {
    renderFrame(routes.home.path, <TitleBar />);
    await settle();
    const middle = screen.getByTitle("Maximizar");
    expect(shell.callsTo("window:is_maximized")).toHaveLength(1);

    shell.script("window:is_maximized", { value: true });
    expect(shell.emit("window:resized", { width: 1920, height: 1080 })).toBe(true);
    await settle();
    expect(middle.title).toBe("Restaurar");
    expect(middle.dataset.maximized).toBe("true");
  });

  it.each([
    ["Minimizar", "window:minimize"],
    ["Maximizar", "window:toggle_maximize"],
    ["Cerrar", "window:close"],
  ])("%s asks the window for %s and does not start a drag", async (title, operation) => {
    renderFrame(routes.home.path, <TitleBar />);
    await settle();
    const button = screen.getByTitle(title);
    fireEvent.mouseDown(button);
    fireEvent.click(button);
    await settle();
    expect(shell.callsTo(operation)).toHaveLength(1);
    expect(shell.callsTo("window:start_dragging")).toHaveLength(0);
  });

  it("a primary press on the bar drags the window; another button does not", () => {
    renderFrame(routes.home.path, <TitleBar />);
    const bar = screen.getByTestId("title-bar");
    fireEvent.mouseDown(bar, { button: 2 });
    expect(shell.callsTo("window:start_dragging")).toHaveLength(0);
    fireEvent.mouseDown(bar, { button: 0 });
    expect(shell.callsTo("window:start_dragging")).toHaveLength(1);
  });

  it("keeps its state when a window operation fails, and stops listening when it unmounts", async () => {
    shell.script("window:is_maximized", { value: true });
    const view = renderFrame(routes.home.path, <TitleBar />);
    await settle();
    expect(screen.getByTitle("Restaurar")).toBeTruthy();

    shell.script("window:is_maximized", { error: "window gone" });
    shell.script("window:toggle_maximize", { error: "window gone" });
    fireEvent.click(screen.getByTitle("Restaurar"));
    shell.emit("window:resized", { width: 800, height: 600 });
    await settle();
    expect(screen.getByTitle("Restaurar")).toBeTruthy();

    expect(shell.isListening("window:resized")).toBe(true);
    view.unmount();
    await settle();
    expect(shell.isListening("window:resized")).toBe(false);
  });
});

describe("Sidebar", () => {
  it("expanded: labels, account name, region and rank; settings and logout act", () => {
    uiStore.getState().setUserRankTier("GOLD");
    renderFrame(routes.home.path, <Sidebar />);
    const sidebar = screen.getByTestId("sidebar");
    for (const label of ["Inicio", "Análisis", "Campeones", "Historial", "Partida en vivo"]) {
      expect(within(sidebar).getByText(label)).toBeTruthy();
    }
    const profile = screen.getByTestId("profile");
    expect(within(profile).getByText("Vantrel")).toBeTruthy();
    expect(within(profile).getByText("#KR1")).toBeTruthy();
    expect(within(profile).getByText("#LAN")).toBeTruthy();
    expect(within(profile).getByText("GOLD")).toBeTruthy();
    expect(profile.querySelector("img")!.getAttribute("src")).toMatch(
      /\/cdn\/[^/]+\/img\/profileicon\/4568\.png$/,
    );

    fireEvent.click(screen.getByText("Configuración"));
    expect(shownDialogName(uiStore.getState())).toBe("settings");
    fireEvent.click(screen.getByText("Salir"));
    expect(appStore.getState().summonerData).toBeNull();
    expect(appStore.getState().recentAccounts).toHaveLength(1);
  });

  it("without a rank shows Sin rango", () => {
    renderFrame(routes.home.path, <Sidebar />);
    expect(within(screen.getByTestId("profile")).getByText("Sin rango")).toBeTruthy();
  });

  it("collapsed: icons stay, labels, name, region and rank go, the Riot ID becomes the icon's title", async () => {
    uiStore.getState().setUserRankTier("GOLD");
    renderFrame(routes.home.path, <Sidebar />);
    fireEvent.click(screen.getByTestId("sidebar-toggle"));
    expect(uiStore.getState().sidebarCollapsed).toBe(true);
    await settle(400);
    const sidebar = screen.getByTestId("sidebar");
    expect(sidebar.dataset.collapsed).toBe("true");
    expect(within(sidebar).queryByText("Historial")).toBeNull();
    expect(within(sidebar).getAllByRole("link")).toHaveLength(5);
    expect(within(sidebar).getByRole("link", { name: "Historial" })).toBeTruthy();
    for (const text of ["Vantrel", "#KR1", "#LAN", "GOLD", "ANALYTICS"]) {
      expect(within(sidebar).queryByText(text)).toBeNull();
    }
    expect(within(sidebar).getByTitle("Vantrel#KR1")).toBeTruthy();
    expect(within(sidebar).getByRole("button", { name: "Configuración" })).toBeTruthy();
    expect(within(sidebar).getByRole("button", { name: "Salir" })).toBeTruthy();
    expect(screen.getByTestId("season-tile").title).toBe("Temporada / Split");
  });

  it.each([
    [routes.home.path, "Inicio"],
    [routes.history.path, "Historial"],
    [routes.live.path, "Partida en vivo"],
    [routes.analytics.path, "Análisis"],
  ])("on %s only the %s entry is active", (path, label) => {
    renderFrame(path, <Sidebar />);
    const active = screen
      .getAllByRole("link")
      .filter((link) => link.getAttribute("aria-current") === "page");
    expect(active.map((link) => link.getAttribute("aria-label"))).toEqual([label]);
    expect(within(active[0]).getByTestId("active-entry-bar")).toBeTruthy();
  });

  it("shows a name with markup as text", () => {
    appStore
      .getState()
      .setSummonerData(
        { ...account, game_name: '<img src=x onerror="alert(1)">', tag_line: "<b>x</b>" },
        "constructor",
      );
    renderFrame(routes.home.path, <Sidebar />);
    const profile = screen.getByTestId("profile");
    expect(within(profile).getByText('<img src=x onerror="alert(1)">')).toBeTruthy();
    expect(within(profile).getByText("#<b>x</b>")).toBeTruthy();
    expect(within(profile).getByText("constructor")).toBeTruthy();
    expect(profile.querySelectorAll("img")).toHaveLength(1);
    expect(profile.querySelector("b")).toBeNull();
  });
});

describe("SeasonSplitSelector", () => {
  const trigger = (name: string) => screen.getByRole("combobox", { name });
  async function choose(selectName: string, option: string) {
    fireEvent.keyDown(trigger(selectName), { key: "Enter" });
    await settle();
    const item = screen.getByRole("option", { name: option });
    fireEvent.keyDown(item, { key: "Enter" });
    await settle();
  }
  const optionState = async (selectName: string, option: string) => {
    fireEvent.keyDown(trigger(selectName), { key: "Enter" });
    await settle();
    const disabled =
      screen.getByRole("option", { name: option }).getAttribute("aria-disabled") === "true";
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    await settle();
    return disabled;
  };
  const selection = () => [appStore.getState().selectedYear, appStore.getState().selectedSplit];

  it("offers Auto with the current year, the current year and the year before", async () => {
    renderFrame(routes.home.path, <SeasonSplitSelector collapsed={false} />);
    expect(screen.getByText("Temporada / Split")).toBeTruthy();
    fireEvent.keyDown(trigger("Año"), { key: "Enter" });
    await settle();
    expect(screen.getAllByRole("option").map((option) => option.textContent)).toEqual([
      `Auto (${YEAR})`,
      String(YEAR),
      String(YEAR - 1),
    ]);
  });

  it("the year before disables the current split and moves it to 1; Auto then keeps 1", async () => {
    renderFrame(routes.home.path, <SeasonSplitSelector collapsed={false} />);
    await choose("Año", String(YEAR - 1));
    expect(selection()).toEqual([YEAR - 1, 1]);
    expect(trigger("Split").textContent).toBe("Split 1");
    expect(await optionState("Split", "Split Actual")).toBe(true);

    await choose("Año", `Auto (${YEAR})`);
    expect(selection()).toEqual([0, 1]);
    expect(await optionState("Split", "Split Actual")).toBe(false);
    await choose("Split", "Split Actual");
    expect(selection()).toEqual([0, 0]);
  });

  it("choosing a split keeps the chosen year", async () => {
    appStore.getState().setSelectedSplit(YEAR, 0);
    renderFrame(routes.home.path, <SeasonSplitSelector collapsed={false} />);
    await choose("Split", "Split 3");
    expect(selection()).toEqual([YEAR, 3]);
    await choose("Año", String(YEAR - 1));
    expect(selection()).toEqual([YEAR - 1, 3]);
  });

  it.each([
    [YEAR - 1, 0, [YEAR - 1, 1]],
    [YEAR - 5, 0, [YEAR - 5, 1]],
    [YEAR, 0, [YEAR, 0]],
    [0, 0, [0, 0]],
    [YEAR - 1, 2, [YEAR - 1, 2]],
  ])("a stored selection (%i, %i) becomes %j", (year, split, expected) => {
    appStore.getState().setSelectedSplit(year, split);
    renderFrame(routes.home.path, <SeasonSplitSelector collapsed />);
    expect(selection()).toEqual(expected);
  });
});

describe("MainLayout", () => {
  const path = () => screen.getByTestId("path").textContent;

  it("a GameStart phase while a dialog shows over the history goes live and keeps the dialog", async () => {
    renderFrame(routes.history.path);
    await settle();
    act(() => uiStore.getState().openDialog({ name: "settings" }));
    expect(screen.getByText("vista de configuración")).toBeTruthy();
    act(() => void shell.emit("lcu:gameflow-phase", "GameStart"));
    expect(path()).toBe(routes.live.path);
    expect(shownDialogName(uiStore.getState())).toBe("settings");
    expect(screen.getByText("vista de configuración")).toBeTruthy();
  });

  it.each([
    ["ChampSelect", routes.live.path],
    ["InProgress", routes.live.path],
    ["Reconnect", routes.live.path],
    ["Lobby", routes.champions.path],
    ["None", routes.champions.path],
    ["EndOfGame", routes.champions.path],
    ["constructor", routes.champions.path],
    [null, routes.champions.path],
  ])("phase %j leads to %s", async (phase, expected) => {
    renderFrame(routes.champions.path);
    await settle();
    act(() => void shell.emit("lcu:gameflow-phase", phase));
    expect(path()).toBe(expected);
  });

  it("shows the onboarding screen only without an account, and stops listening when it unmounts", async () => {
    appStore.getState().clearSummoner();
    const view = renderFrame(routes.home.path);
    await settle();
    expect(screen.getByTestId("onboarding")).toBeTruthy();
    // What the screen covers is there, but neither drawn nor reachable by the keyboard.
    const titleBar = screen.getByTestId("title-bar");
    const main = screen.getByRole("main", { hidden: true });
    expect(main.textContent).toBe("vista");
    for (const covered of [titleBar, main]) {
      const wrapper = covered.closest("[inert]");
      expect(wrapper?.classList.contains("invisible")).toBe(true);
    }
    expect(shell.isListening("lcu:gameflow-phase")).toBe(true);

    act(() => appStore.getState().setSummonerData(account, "la1"));
    await settle();
    expect(titleBar.closest("[inert]")).toBeNull();
    expect(main.closest(".invisible")).toBeNull();
    view.unmount();
    await settle();
    expect(shell.isListening("lcu:gameflow-phase")).toBe(false);
  });
});
