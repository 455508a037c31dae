import i18next from "i18next";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { UI_STORAGE_KEY, uiDefaults, uiStore } from "./uiStore";
import { regionTag, regions } from "./regions";

beforeAll(async () => {
  await i18next.init({ lng: "es", fallbackLng: "es", resources: {} });
});

beforeEach(() => {
  uiStore.setState(uiStore.getInitialState(), true);
  localStorage.clear();
});

const ui = () => uiStore.getState();
const match = { id: "LA1_1" };

describe("uiStore dialog views", () => {
  it("goBack from the timeline opened over a match detail returns to the detail", () => {
    ui().openMatchDetail(match);
    ui().openMatchTimeline(match, "puuid-1");
    expect(ui().navigationStack).toEqual(["matchDetail", "matchTimeline"]);
    expect(ui().selectedMatchTimelinePuuid).toBe("puuid-1");
    ui().goBack();
    expect([ui().activeView, ui().navigationStack]).toEqual(["matchDetail", ["matchDetail"]]);
    ui().goBack();
    expect([ui().activeView, ui().navigationStack]).toEqual(["none", []]);
    expect(ui().selectedMatch).toBe(match); // selections stay until closeAllModals
  });

  it.each([
    ["openChampionDetail", "championDetail", "selectedChampion"],
    ["openMatchDetail", "matchDetail", "selectedMatch"],
    ["openCombatRating", "combatRating", "selectedRankedSummary"],
    ["openReleaseNotes", "releaseNotes", "releaseNotes"],
  ] as const)("%s opens %s and sets %s", (action, view, field) => {
    const value = action === "openReleaseNotes" ? "notas" : { id: "x", key: "1", name: "x" };
    (ui()[action] as (v: unknown) => void)(value);
    expect(ui().activeView).toBe(view);
    expect(ui()[field]).toBe(value);
  });

  it("openMatchTimeline without a player sets none", () => {
    ui().setMatchTimelinePuuid("old");
    ui().openMatchTimeline(match);
    expect(ui().selectedMatchTimelinePuuid).toBeNull();
  });

  it("closeAllModals empties the stack and the selections", () => {
    ui().openChampionDetail({ id: "Ahri", key: "103", name: "Ahri" });
    ui().openSettings();
    ui().closeAllModals();
    expect(ui()).toMatchObject({
      activeView: "none",
      navigationStack: [],
      selectedChampion: null,
      selectedMatch: null,
      selectedMatchTimelinePuuid: null,
      selectedRankedSummary: null,
    });
  });

  it("never saves the dialog state", () => {
    ui().openSettings();
    ui().toggleSidebar();
    const saved = JSON.parse(localStorage.getItem(UI_STORAGE_KEY)!);
    expect(saved.version).toBe(0);
    expect(Object.keys(saved.state).sort()).toEqual(
      [
        "language",
        "lastSeenReleaseVersion",
        "overlayEditShortcut",
        "overlayShortcut",
        "releaseNotes",
        "releaseNotesVersion",
        "resolution",
        "sidebarCollapsed",
      ].sort(),
    );
    expect(saved.state.sidebarCollapsed).toBe(true);
  });
});

describe("uiStore language", () => {
  it("setLanguage activates the language and stores it", () => {
    ui().setLanguage("en");
    expect(i18next.language).toBe("en");
    expect(JSON.parse(localStorage.getItem(UI_STORAGE_KEY)!).state.language).toBe("en");
  });

  it("a restored language becomes active", async () => {
    await i18next.changeLanguage("es");
    localStorage.setItem(UI_STORAGE_KEY, JSON.stringify({ state: { language: "en" }, version: 0 }));
    await uiStore.persist.rehydrate();
    expect(ui().language).toBe("en");
    expect(i18next.language).toBe("en");
  });

  it.each([
    ["an unknown language", { language: "constructor" }, { language: "es" }],
    ["a collapsed flag that is text", { sidebarCollapsed: "yes" }, { sidebarCollapsed: false }],
    ["a shortcut that is no text", { overlayShortcut: 5 }, { overlayShortcut: "CommandOrControl+Space" }],
  ])("restores the default for %s", async (_, damaged, expected) => {
    await i18next.changeLanguage("es");
    localStorage.setItem(UI_STORAGE_KEY, JSON.stringify({ state: damaged, version: 0 }));
    await uiStore.persist.rehydrate();
    expect(ui()).toMatchObject(expected);
    expect(i18next.language).toBe("es");
  });

  it("keeps the defaults for a corrupt record", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => undefined);
    localStorage.setItem(UI_STORAGE_KEY, "]]");
    await uiStore.persist.rehydrate();
    errors.mockRestore();
    expect(ui()).toMatchObject({ language: "es", resolution: "1280x800" });
  });
});

// A page build may run this store's module before the rest of the entry: restoring must still
// find the translations set up, or the saved settings are dropped and then overwritten.
describe("uiStore loaded before anything else", () => {
  afterEach(() => {
    vi.doUnmock("i18next");
    vi.resetModules();
  });

  it("restores every saved setting and the saved language", async () => {
    const { default: library, createInstance } = await vi.importActual<typeof import("i18next")>("i18next");
    const fresh = createInstance();
    vi.doMock("i18next", () => ({ ...library, default: fresh, createInstance }));
    vi.resetModules();
    const saved = { ...uiDefaults, sidebarCollapsed: true, language: "en", resolution: "1920x1080" };
    localStorage.setItem(UI_STORAGE_KEY, JSON.stringify({ state: saved, version: 0 }));

    const { uiStore: loneStore } = await import("./uiStore");

    expect(loneStore.getState()).toMatchObject(saved);
    expect(fresh.isInitialized).toBe(true);
    expect(fresh.language).toBe("en");
    expect(JSON.parse(localStorage.getItem(UI_STORAGE_KEY)!).state).toEqual(saved);
  });
});

describe("regionTag", () => {
  it.each([
    ["la1", "#LAN"],
    ["oc1", "#OCE"],
    ["ru", "#RU"],
    ["ph2", "ph2"],
    ["constructor", "constructor"],
    ["__proto__", "__proto__"],
    ["", ""],
  ])("%j gives %j", (value, tag) => expect(regionTag(value)).toBe(tag));

  it("offers eleven regions with la1 sixth", () => {
    expect(regions.map((r) => r.value)).toEqual([
      "br1", "eun1", "euw1", "jp1", "kr", "la1", "la2", "na1", "oc1", "tr1", "ru",
    ]);
  });
});
