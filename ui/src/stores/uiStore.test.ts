import i18next from "i18next";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { RankedSummary, TopChampionStats } from "../core/records/season";
import {
  dialogOf,
  shownDialog,
  shownDialogName,
  UI_STORAGE_KEY,
  uiDefaults,
  uiStore,
  type DialogView,
} from "./uiStore";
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
  const champion = { champion_id: 103, champion_name: "Ahri" } as TopChampionStats;
  const summary = { avg_kda: 3 } as RankedSummary;

  it("goBack from the timeline opened over a match detail returns to the detail", () => {
    ui().openDialog({ name: "matchDetail", match });
    ui().openDialog({ name: "matchTimeline", match, puuid: "puuid-1" });
    expect(ui().navigationStack.map((view) => view.name)).toEqual(["matchDetail", "matchTimeline"]);
    expect(dialogOf(ui(), "matchTimeline")?.puuid).toBe("puuid-1");
    ui().goBack();
    expect([shownDialogName(ui()), shownDialog(ui())]).toEqual([
      "matchDetail",
      { name: "matchDetail", match },
    ]);
    ui().goBack();
    expect([shownDialogName(ui()), ui().navigationStack]).toEqual(["none", []]);
    ui().goBack();
    expect(ui().navigationStack).toEqual([]);
  });

  it.each<DialogView>([
    { name: "championDetail", champion },
    { name: "matchDetail", match },
    { name: "matchTimeline", match, puuid: null },
    { name: "combatRating", summary },
    { name: "releaseNotes" },
    { name: "settings" },
  ])("opening $name shows it with what it was opened with", (view) => {
    ui().openDialog(view);
    expect(shownDialog(ui())).toBe(view);
    expect(dialogOf(ui(), view.name)).toBe(view);
  });

  it("keeps each view's own payload down the stack", () => {
    const other = { id: "LA1_2" };
    ui().openDialog({ name: "matchDetail", match });
    ui().openDialog({ name: "scoringHelp" });
    ui().openDialog({ name: "matchDetail", match: other });
    expect(dialogOf(ui(), "matchDetail")?.match).toBe(other);
    ui().goBack();
    expect(dialogOf(ui(), "matchDetail")?.match).toBe(match);
    expect(dialogOf(ui(), "combatRating")).toBeUndefined();
  });

  it("sets the followed player only on a shown timeline", () => {
    ui().openDialog({ name: "matchTimeline", match, puuid: null });
    ui().setMatchTimelinePuuid("puuid-2");
    expect(shownDialog(ui())).toEqual({ name: "matchTimeline", match, puuid: "puuid-2" });
    ui().openDialog({ name: "scoringHelp" });
    ui().setMatchTimelinePuuid("puuid-3");
    expect(dialogOf(ui(), "matchTimeline")?.puuid).toBe("puuid-2");
    expect(ui().navigationStack).toHaveLength(2);
  });

  it("closeAllModals empties the stack and keeps the release notes", () => {
    ui().setReleaseNotes("notas", "0.1.4");
    ui().openDialog({ name: "championDetail", champion });
    ui().openDialog({ name: "releaseNotes" });
    ui().closeAllModals();
    expect([shownDialogName(ui()), ui().navigationStack, ui().releaseNotes]).toEqual([
      "none",
      [],
      "notas",
    ]);
  });

  it("never saves the dialog state", () => {
    ui().openDialog({ name: "settings" });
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
    [
      "a shortcut that is no text",
      { overlayShortcut: 5 },
      { overlayShortcut: "CommandOrControl+Space" },
    ],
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
    const { default: library, createInstance } =
      await vi.importActual<typeof import("i18next")>("i18next");
    const fresh = createInstance();
    vi.doMock("i18next", () => ({ ...library, default: fresh, createInstance }));
    vi.resetModules();
    const saved = {
      ...uiDefaults,
      sidebarCollapsed: true,
      language: "en",
      resolution: "1920x1080",
    };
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
      "br1",
      "eun1",
      "euw1",
      "jp1",
      "kr",
      "la1",
      "la2",
      "na1",
      "oc1",
      "tr1",
      "ru",
    ]);
  });
});
